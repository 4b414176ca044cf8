#!/usr/bin/env python3
"""Builds the play content from tables: the bus and town prefabs, the mission prefabs, the test
track, the GamePlay scene (town + the 35 levels of scripts/levels.json) and docs/levels.md.

    python3 scripts/gen_gameplay.py           # writes every file
    python3 scripts/gen_gameplay.py --check   # exit 1 if a written file differs from the tables
    python3 scripts/gen_gameplay.py --out DIR # writes below DIR instead of the repository

Edit the tables here or in levels.json, never the generated JSON.
"""
import argparse
import json
import math
import os
import re
import sys

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))

# ---------------------------------------------------------------------------------------------
# Small builders

def obj(name, pos=None, rot=None, scale=None, comps=None, children=None, tag=None, active=None,
        layer=None):
    o = {"name": name}
    if tag is not None:
        o["tag"] = tag
    if layer is not None:
        o["layer"] = layer
    if active is not None:
        o["active"] = active
    if pos is not None:
        o["position"] = [round(v, 3) for v in pos]
    if rot is not None:
        o["rotation"] = [round(v, 3) for v in rot]
    if scale is not None:
        o["scale"] = [round(v, 3) for v in scale]
    if comps:
        o["components"] = comps
    if children:
        o["children"] = children
    return o


def inst(prefab, name=None, pos=None, rot=None, overrides=None, active=None, tag=None,
         comps=None, children=None):
    o = {"prefab": prefab}
    if name:
        o["name"] = name
    if tag is not None:
        o["tag"] = tag
    if active is not None:
        o["active"] = active
    if pos is not None:
        o["position"] = [round(v, 3) for v in pos]
    if rot is not None:
        o["rotation"] = [round(v, 3) for v in rot]
    if overrides:
        o["overrides"] = overrides
    if comps:
        o["components"] = comps
    if children:
        o["children"] = children
    return o


def mesh(m, mat):
    return {"type": "MeshRenderer", "mesh": m, "material": mat}


def box(name, pos, size, mat, collide=False, tag=None, rot=None, children=None, m="Box"):
    comps = [mesh(m, mat)]
    if collide:
        comps.append({"type": "BoxCollider"})
    return obj(name, pos, rot, size, comps, children, tag=tag)


def edge_walls(x0, x1, z0, z1, height=4.0, thick=2.0):
    """Unseen walls along the edge of the land, so that nothing drives off the world and falls."""
    cx, cz, w, d = (x0 + x1) / 2, (z0 + z1) / 2, x1 - x0, z1 - z0
    walls = [("EdgeSouth", [cx, height / 2, z0 + thick / 2], [w, height, thick]),
             ("EdgeNorth", [cx, height / 2, z1 - thick / 2], [w, height, thick]),
             ("EdgeWest", [x0 + thick / 2, height / 2, cz], [thick, height, d]),
             ("EdgeEast", [x1 - thick / 2, height / 2, cz], [thick, height, d])]
    return obj("Edge", children=[obj(n, pos, None, size, [{"type": "BoxCollider"}]) for n, pos, size in walls])


def cyl(name, pos, radius, height, mat, rot=None, collide=False):
    comps = [mesh("Cylinder", mat)]
    if collide:
        comps.append({"type": "CapsuleCollider", "radius": 0.5, "height": 2.0})
    return obj(name, pos, rot, [radius * 2, height / 2, radius * 2], comps)


def trigger(name, pos, size, tag, extra=None, visual=None, children=None, active=None, rot=None):
    comps = [{"type": "BoxCollider", "isTrigger": True, "size": size}]
    comps += extra or []
    kids = list(children or [])
    for c in extra or []:
        if c.get("type") == "MakeMapObject":
            kids.append(map_icon(c.pop("color", (1, 0.8, 0.1, 1))))
    if visual:
        kids.insert(0, box("Zone", [0, -size[1] / 2 + 0.06, 0], [size[0], 0.04, size[2]], visual))
    return obj(name, pos, rot, None, comps, kids, tag=tag, active=active)


def map_icon(color):
    # The look of this object's icon on the minimap; the map copies it.
    return obj("MapIcon", active=False, comps=[rt((0.5, 0.5), (0.5, 0.5), (0, 0), (22, 22)),
                                               {"type": "Image", "sprite": "Circle", "color": list(color)}])


def prefab_doc(root):
    return {"objects": [root]}


def yaw_vec(yaw):
    r = math.radians(yaw)
    return math.sin(r), math.cos(r)  # forward (x, z) for a heading; +z is yaw 0


# UI ---------------------------------------------------------------------------------------

def rt(amin, amax, pos=(0, 0), size=(0, 0), pivot=None):
    c = {"type": "RectTransform", "anchorMin": list(amin), "anchorMax": list(amax),
         "anchoredPosition": list(pos), "sizeDelta": list(size)}
    if pivot is not None:
        c["pivot"] = list(pivot)
    return c


FULL = ((0, 0), (1, 1))


def img(color, sprite="White", **kw):
    c = {"type": "Image", "sprite": sprite, "color": list(color)}
    c.update(kw)
    return c


def txt(text, size, color=(1, 1, 1, 1), align="MiddleCenter", bold=False):
    c = {"type": "Text", "text": text, "fontSize": size, "color": list(color), "alignment": align}
    if bold:
        c["bold"] = True
    return c


def label(name, text, size, anchors=FULL, pos=(0, 0), sz=(0, 0), color=(1, 1, 1, 1),
          align="MiddleCenter", bold=False, active=None):
    return obj(name, comps=[rt(anchors[0], anchors[1], pos, sz), txt(text, size, color, align, bold)],
               active=active)


def binding(target, component, operation, arg=None):
    b = {"target": target, "component": component, "operation": operation}
    if arg is not None:
        b["arg"] = arg
    return b


def button(name, text, anchors, pos, size, color, clicks, pivot=None, font=30, active=None,
           extra=None, children=None):
    comps = [rt(anchors[0], anchors[1], pos, size, pivot), img(color, "Rounded"),
             {"type": "Button", "onClick": clicks}]
    comps += extra or []
    kids = [label("Label", text, font, bold=True)] + list(children or [])
    return obj(name, comps=comps, children=kids, active=active)


def watch_video(rewards):
    return {"type": "WatchVideo", "RewadFunction": rewards}


# Escape (a phone's back button), or a game controller's Start, presses the topmost uncovered
# button that carries this: pause, and resume.
BACK_KEY = {"type": "PressOnKey", "key": "Escape", "controllerButton": "Start"}


def gc_button(name, text, action, anchors, pos, size, color, **kw):
    return button(name, text, anchors, pos, size, color,
                  [binding("@/GameController", "GameController", "GenericFuntctionGameController",
                           action)], **kw)


def panel(name, children, color=(0.03, 0.05, 0.1, 0.78), active=False, comps=None, anchors=FULL,
          pos=(0, 0), size=(0, 0)):
    c = [rt(anchors[0], anchors[1], pos, size), img(color)]
    c += comps or []
    return obj(name, comps=c, children=children, active=active)


CENTER = ((0.5, 0.5), (0.5, 0.5))


def load_bar(path, pos=(0, -90), width=560, fill=(1.0, 0.78, 0.16, 1)):
    """A loading screen's bar, filled by SceneLoadBar as the scene load goes on; `path` is the
    bar's own object path."""
    return obj("Bar", comps=[rt(CENTER[0], CENTER[1], pos, (width, 30)), img((0.08, 0.11, 0.2, 1), "Rounded"),
                             {"type": "SceneLoadBar", "fill": path + "/Fill:Image", "label": path + "/Percent:Text"}],
               children=[obj("Fill", comps=[rt(FULL[0], FULL[1], (0, 0), (-10, -10)),
                                            img(fill, fillMethod="Horizontal", raycastTarget=False)]),
                         label("Percent", "0%", 24, anchors=((1, 0), (1, 1)), pos=(56, 0), sz=(100, 0), bold=True)])


PANEL_BG = (0.03, 0.05, 0.1, 0.8)
GREEN = (0.15, 0.65, 0.3, 1)
BLUE = (0.15, 0.45, 0.85, 1)
RED = (0.8, 0.2, 0.15, 1)
ORANGE = (0.95, 0.55, 0.1, 1)
GREY = (0.3, 0.32, 0.36, 1)


# ---------------------------------------------------------------------------------------------
# Buses: the garage's four, lightest first

BUSES = [
    # length, mass kg, top km/h, torque Nm, body material, stripe
    {"length": 10.0, "mass": 9000, "top": 90, "torque": 1500, "body": "BusYellow", "stripe": "BusStripe"},
    {"length": 11.0, "mass": 11000, "top": 100, "torque": 1900, "body": "BusBlue", "stripe": "BusYellow"},
    {"length": 12.0, "mass": 13000, "top": 105, "torque": 2300, "body": "BusGreen", "stripe": "HurdleWhite"},
    {"length": 13.5, "mass": 15500, "top": 110, "torque": 2800, "body": "BusRed", "stripe": "HurdleWhite"},
]

CARGO = [  # the cargo holder's children, in the order the stands' tags select them
    ("wood", "Wood", "logs"), ("crate", "Crate", "box"), ("cement", "Cement", "box"),
    ("drum", "Drum", "cyl"), ("wheel", "Tyre", "wheel"), ("block", "Block", "box"),
    ("barrel", "Barrel", "cyl"),
]


CARGO_MATERIAL = {kind: mat for kind, mat, _ in CARGO}


def cargo_object(tag, mat, shape):
    kids = []
    if shape == "logs":
        for i in range(3):
            kids.append(cyl("Log%d" % i, [-0.5 + 0.5 * i, 0.25, 0], 0.22, 3.0, mat, rot=[90, 0, 0]))
    elif shape == "box":
        for i in range(2):
            kids.append(box("Load%d" % i, [0, 0.35, -0.9 + 1.8 * i], [1.6, 0.7, 1.5], mat))
    elif shape == "cyl":
        for i in range(3):
            kids.append(cyl("Load%d" % i, [-0.55 + 0.55 * i, 0.4, 0], 0.25, 0.8, mat))
    else:
        for i in range(2):
            kids.append(cyl("Load%d" % i, [0, 0.2, -0.7 + 1.4 * i], 0.45, 0.3, mat))
    # Tagged as the stacked load the unloading stand takes off: only the loaded one is active.
    return obj(tag.capitalize(), active=False, children=kids, tag="wooden")


def cargo_pile(name, mat, pos=None, yaw=0):
    """Cargo stacked on a pallet: at the loading stand before, at the unloading stand after."""
    return obj(name, pos, [0, yaw, 0] if yaw else None, children=[
        box("Pallet", [0, 0.1, 0], [2.5, 0.2, 2.5], "Wood"),
        box("Load", [0, 0.9, 0], [2.2, 1.4, 2.2], mat)])


def wheel(name, x, z, r):
    return obj(name, [x, r, z], children=[
        obj("Spin", comps=[{"type": "WheelRotation"}], children=[
            cyl("Tyre", [0, 0, 0], r, 0.36, "Tyre", rot=[0, 0, 90]),
            cyl("Hub", [0.19 if x > 0 else -0.19, 0, 0], r * 0.55, 0.04, "Hubcap", rot=[0, 0, 90]),
        ])])


def bus_prefab(i, b):
    L = b["length"]
    h = L / 2
    r = 0.5 if i < 2 else 0.55
    axle_f, axle_r = h - 1.7, -h + 2.2
    door_z = h - 1.1
    body = [
        box("Body", [0, 1.65, 0], [2.5, 2.3, L], b["body"]),
        box("Roof", [0, 2.85, 0], [2.3, 0.12, L - 0.4], "BusTrim"),
        box("Skirt", [0, 0.45, 0], [2.45, 0.3, L - 0.1], "BusTrim"),
        box("StripeLeft", [-1.255, 1.25, 0], [0.02, 0.18, L - 0.2], b["stripe"]),
        box("StripeRight", [1.255, 1.25, 0], [0.02, 0.18, L - 0.2], b["stripe"]),
        box("WindowsLeft", [-1.26, 2.15, -0.3], [0.02, 0.85, L - 1.8], "BusWindow"),
        box("WindowsRight", [1.26, 2.15, -0.9], [0.02, 0.85, L - 3.0], "BusWindow"),
        box("Windscreen", [0, 2.05, h + 0.005], [2.2, 1.15, 0.02], "BusWindow"),
        box("RearWindow", [0, 2.2, -h - 0.005], [2.0, 0.7, 0.02], "BusWindow"),
        box("FrontBumper", [0, 0.55, h + 0.05], [2.5, 0.35, 0.15], "BusTrim"),
        box("RearBumper", [0, 0.55, -h - 0.05], [2.5, 0.35, 0.15], "BusTrim"),
        box("DestinationSign", [0, 2.72, h + 0.01], [1.6, 0.22, 0.02], "HeadlightOn"),
    ]
    lights = [
        box("Headlights", [0, 0.95, h + 0.02], [2.2, 0.25, 0.05], "HeadlightOff"),
        box("BrakeLights", [0, 1.0, -h - 0.02], [2.2, 0.28, 0.05], "BrakeLightOff"),
        box("TurnLeft", [-1.1, 1.35, h + 0.02], [0.25, 0.15, 0.05], "TurnSignalOff"),
        box("TurnRight", [1.1, 1.35, h + 0.02], [0.25, 0.15, 0.05], "TurnSignalOff"),
        obj("SpotLeft", [-0.85, 0.95, h + 0.2], [6, 0, 0], comps=[
            {"type": "Light", "lightType": "Spot", "intensity": 0, "range": 24, "spotAngle": 50,
             "color": [1.0, 0.95, 0.8, 1.0]}]),
        obj("SpotRight", [0.85, 0.95, h + 0.2], [6, 0, 0], comps=[
            {"type": "Light", "lightType": "Spot", "intensity": 0, "range": 24, "spotAngle": 50,
             "color": [1.0, 0.95, 0.8, 1.0]}]),
    ]
    door = obj("DoorFrame", [1.26, 0, door_z + 0.55], comps=[{"type": "Animator", "controller": "BusDoor"}],
               children=[obj("Door", [0, 1.55, 0], children=[
                   box("Panel", [0, 0, -0.55], [0.03, 2.0, 1.1], "BusWindow")])])
    cargo = obj("CargoHolder", [0, 2.92, -0.5], children=[cargo_object(*c) for c in CARGO])
    wheels = [wheel("WheelFL", -1.2, axle_f, r), wheel("WheelFR", 1.2, axle_f, r),
              wheel("WheelRL", -1.2, axle_r, r), wheel("WheelRR", 1.2, axle_r, r)]
    helpers = [
        obj("Seat", [0.6, 1.2, door_z - 2.0]),
        obj("DoorTarget", [2.6, 0, door_z]),
        # Long and wide, so that a passenger walking up from the kerb meets it wherever in the
        # pickup zone the bus came to a halt.
        obj("DoorTrigger", [2.2, 1.0, door_z - 2.5], comps=[
            {"type": "BoxCollider", "isTrigger": True, "size": [2.4, 2.0, 6.0]},
            {"type": "PassengerEntering"}]),
        obj("PickCamera", [7.5, 3.2, door_z + 6.0], [15, -130, 0], active=False,
            comps=[{"type": "Camera", "fieldOfView": 50, "farClipPlane": 400, "depth": 1}]),
        # Stands for the player on the map; hidden while the opening cut scene runs.
        box("MapMarker", [0, 6, 0], [3.5, 0.2, L * 0.7], "MapMarker", rot=[0, 0, 0]),
        # The opening cut scene rides with the bus: a passenger walks up to the door and boards.
        obj("CutScene", children=[obj("Scene", active=False, children=[
            obj("CutCamera", [9.0, 3.2, door_z + 9.0], [12, -135, 0],
                comps=[{"type": "Camera", "fieldOfView": 50, "farClipPlane": 400, "depth": 2,
                        "cullingMask": MAIN_MASK}]),
            obj("Walker", [7.5, 0, door_z + 1.5], [0, -90, 0], comps=[
                {"type": "Animator", "controller": "PassengerCutScene"},
                {"type": "DoorHandler", "Doors": ["@/DoorFrame:Animator"] * 4, "LastPostion": ["@/Seat"] * 4},
                {"type": "MoveTowards", "TargetTemp": ["@/DoorTarget"] * 4, "speed": 2.2, "flag": True},
                {"type": "CapsuleCollider", "isTrigger": True, "radius": 0.35, "height": 1.8,
                 "center": [0, 0.9, 0]}], children=person("ShirtOrange"))])]),
        obj("Particles", [0, 3.5, 0], active=False, children=[
            box("Confetti%d" % k, [math.cos(k) * 1.5, 0.6 * (k % 3), math.sin(k) * 2.5],
                [0.3, 0.3, 0.3], ["BusYellow", "BusRed", "BusBlue", "BusGreen"][k % 4]) for k in range(8)]),
    ]
    helpers[4]["layer"] = MAP_LAYER
    root = obj("Bus%d" % i, tag="Player", comps=[
        {"type": "RigidBody", "mass": b["mass"], "drag": 0.05, "angularDrag": 0.5},
        {"type": "BoxCollider", "center": [0, 1.6, 0], "size": [2.5, 2.5, L]},
        {"type": "VehicleController", "topSpeedKmh": b["top"], "maxTorque": b["torque"],
         "centerOfMass": [0, 0.7, 0], "wheelNames": ["WheelFL", "WheelFR", "WheelRL", "WheelRR"],
         "wheelTemplate": {"radius": r, "suspensionRestLength": 0.3, "frictionSlip": 1.4}},
        {"type": "carlights", "brakelights": "@/BrakeLights:MeshRenderer", "brakelightON": "BrakeLight",
         "brakelightOFF": "BrakeLightOff", "headlights": "@/Headlights:MeshRenderer",
         "headlightsON": "HeadlightOn", "headlightsOFF": "HeadlightOff",
         "turnSignalLEFT": "@/TurnLeft:MeshRenderer", "turnSignalRIGHT": "@/TurnRight:MeshRenderer",
         "turnsignalON": "TurnSignalOn", "turnsignalOFF": "TurnSignalOff",
         "spotlightLEFT": "@/SpotLeft:Light", "spotlightRIGHT": "@/SpotRight:Light"},
        {"type": "FuelSystem", "maxFuel": 100},
        {"type": "HealthBarVehicles"},
        {"type": "MissionHandler", "Particles": "@/Particles", "Camera1": "@/PickCamera",
         "Camera2": "@/PickCamera"},
        {"type": "LevelFailedScript"},
    ], children=[cargo] + body + lights + [door] + wheels + helpers)
    return prefab_doc(root)


MAP_LAYER = 8
MAIN_MASK = -1 & ~(1 << MAP_LAYER)


# ---------------------------------------------------------------------------------------------
# Town prefabs

ROAD_W = 12.0
GRID = [-160, -80, 0, 80, 160]
HALF = 200.0
RIVER = (105.0, 135.0)  # x range of the river
SNOW_Z = 40.0           # the snowy district lies north of this


def town_prefabs():
    p = {}
    # A 10 m piece of two-lane road with pavements; segments are scaled along z by instances.
    p["RoadStraight"] = prefab_doc(obj("RoadStraight", children=[
        obj("Surface", [0, 0.01, 0], None, [1.2, 1, 1], [mesh("Plane", "Road")]),
        box("PavementLeft", [-7.5, 0.08, 0], [3, 0.16, 10], "Pavement"),
        box("PavementRight", [7.5, 0.08, 0], [3, 0.16, 10], "Pavement"),
    ]))
    p["RoadJunction"] = prefab_doc(obj("RoadJunction", children=[
        obj("Surface", [0, 0.012, 0], None, [1.2, 1, 1.2], [mesh("Plane", "Asphalt")]),
        box("CornerNE", [7.5, 0.08, 7.5], [3, 0.16, 3], "Pavement"),
        box("CornerNW", [-7.5, 0.08, 7.5], [3, 0.16, 3], "Pavement"),
        box("CornerSE", [7.5, 0.08, -7.5], [3, 0.16, 3], "Pavement"),
        box("CornerSW", [-7.5, 0.08, -7.5], [3, 0.16, 3], "Pavement"),
    ]))
    # Spans the river: a deck at road level on two piers, with railings the bus cannot cross.
    span = RIVER[1] - RIVER[0] + 8
    p["Bridge"] = prefab_doc(obj("Bridge", children=[
        box("Deck", [0, -0.25, 0], [ROAD_W + 2, 0.5, span], "Concrete", collide=True),
        obj("Surface", [0, 0.02, 0], None, [1.2, 1, span / 10], [mesh("Plane", "Road")]),
        box("RailLeft", [-(ROAD_W / 2 + 0.6), 0.6, 0], [0.3, 1.2, span], "Railing", collide=True),
        box("RailRight", [ROAD_W / 2 + 0.6, 0.6, 0], [0.3, 1.2, span], "Railing", collide=True),
        box("PierA", [0, -2.0, -span / 4], [ROAD_W, 3.5, 1.5], "Concrete"),
        box("PierB", [0, -2.0, span / 4], [ROAD_W, 3.5, 1.5], "Concrete"),
    ]))
    for name, mat, roof in (("BuildingHouse", "BuildingCream", "Roof"), ("BuildingShop", "BuildingRed", "Roof"),
                            ("BuildingOffice", "BuildingBlue", "BuildingGrey"),
                            ("BuildingSnowHouse", "BuildingCream", "SnowRoof")):
        tall = 14 if name == "BuildingOffice" else 7
        kids = [box("Walls", [0, tall / 2, 0], [14, tall, 12], mat, collide=True),
                box("Roof", [0, tall + 0.4, 0], [15, 0.8, 13], roof)]
        for f in range(1 if tall < 10 else 3):
            y = 2.5 + f * 4
            kids.append(box("WindowsFront%d" % f, [0, y, 6.02], [11, 1.4, 0.05], "WindowGlass"))
            kids.append(box("WindowsBack%d" % f, [0, y, -6.02], [11, 1.4, 0.05], "WindowGlass"))
        p[name] = prefab_doc(obj(name, children=kids))
    p["Tree"] = prefab_doc(obj("Tree", children=[
        cyl("Trunk", [0, 1.5, 0], 0.25, 3, "TreeTrunk", collide=True),
        box("Crown", [0, 4.2, 0], [3.2, 3.2, 3.2], "TreeLeaves", m="Sphere")]))
    p["PineSnow"] = prefab_doc(obj("PineSnow", children=[
        cyl("Trunk", [0, 1.0, 0], 0.25, 2, "TreeTrunk", collide=True),
        box("Lower", [0, 3.0, 0], [3.4, 2.5, 3.4], "PineLeaves", m="Sphere"),
        box("Upper", [0, 4.8, 0], [2.2, 2.4, 2.2], "SnowLeaves", m="Sphere")]))
    # One signal head per approach; the stop line sits across the approaching lane.
    p["TrafficSignal"] = prefab_doc(obj("TrafficSignal", comps=[
        {"type": "TrafficSignal", "lamp": "@/Head/Lamp:Light", "lampRenderer": "@/Head/LampFace:MeshRenderer",
         "stopLine": "@/StopLine", "stopLineHalfWidth": 3.5}], children=[
        cyl("Pole", [0, 2.2, 0], 0.12, 4.4, "Pole"),
        obj("Head", [0, 4.0, 0], children=[
            box("Housing", [0, 0, 0], [0.5, 1.2, 0.45], "SignalHousing"),
            box("LampFace", [0, 0, -0.25], [0.36, 0.36, 0.05], "SignalLamp"),
            obj("Lamp", [0, 0, -0.6], [0, 180, 0], comps=[
                {"type": "Light", "lightType": "Point", "intensity": 1.2, "range": 6}])]),
        obj("StopLine", [-5, 0.03, 0], children=[box("Paint", [0, 0, 0], [6, 0.02, 0.5], "HurdleWhite")]),
    ]))
    # A junction whose four approaches take turns (north-south, then east-west).
    sig = []
    for k, (nm, x, z, yaw) in enumerate((("SignalSouth", 8, -8, 0), ("SignalNorth", -8, 8, 180),
                                        ("SignalWest", -8, -8, 90), ("SignalEast", 8, 8, 270))):
        sig.append(inst("TrafficSignal", nm, [x, 0, z], [0, yaw, 0]))
    p["SignalJunction"] = prefab_doc(obj("SignalJunction", comps=[
        {"type": "TrafficLightGroup", "signals": ["@/SignalSouth:TrafficSignal", "@/SignalWest:TrafficSignal",
                                                  "@/SignalNorth:TrafficSignal", "@/SignalEast:TrafficSignal"],
         "greenTime": 25, "yellowTime": 5, "allRedTime": 1}], children=sig))
    for name, mat in (("AiCarYellow", "CarYellow"), ("AiCarWhite", "CarWhite"), ("AiCarPurple", "CarPurple")):
        p[name] = prefab_doc(obj(name, comps=[
            {"type": "RigidBody", "mass": 1200, "isKinematic": True},
            {"type": "BoxCollider", "center": [0, 0.8, 0], "size": [1.8, 1.4, 4.4]},
            {"type": "AiCar", "maxSpeed": 40, "followDistance": 6, "length": 4.5}], children=[
            box("Body", [0, 0.75, 0], [1.8, 0.8, 4.4], mat),
            box("Cabin", [0, 1.4, -0.3], [1.6, 0.6, 2.2], "BusWindow"),
            box("Lights", [0, 0.8, 2.21], [1.6, 0.15, 0.03], "HeadlightOn"),
            cyl("WheelFL", [-0.9, 0.35, 1.4], 0.35, 0.25, "Tyre", rot=[0, 0, 90]),
            cyl("WheelFR", [0.9, 0.35, 1.4], 0.35, 0.25, "Tyre", rot=[0, 0, 90]),
            cyl("WheelRL", [-0.9, 0.35, -1.4], 0.35, 0.25, "Tyre", rot=[0, 0, 90]),
            cyl("WheelRR", [0.9, 0.35, -1.4], 0.35, 0.25, "Tyre", rot=[0, 0, 90])]))
    p["BrakeZone"] = prefab_doc(obj("BrakeZone", comps=[
        {"type": "BoxCollider", "isTrigger": True, "size": [14, 4, 14]}, {"type": "BrakeZone", "targetSpeed": 18}]))
    # Town buildings of the missions: they stand in every level; the volumes come with the level.
    p["CarWashBuilding"] = prefab_doc(obj("CarWashBuilding", children=[
        box("WallLeft", [-5.5, 3, 0], [0.6, 6, 14], "BuildingGrey", collide=True),
        box("WallRight", [5.5, 3, 0], [0.6, 6, 14], "BuildingGrey", collide=True),
        box("Roof", [0, 6.3, 0], [11.6, 0.6, 14], "BuildingBlue"),
        box("Sign", [0, 7.3, 7.0], [6, 1.4, 0.2], "BusStripe"),
        obj("BrushesIdle", comps=[{"type": "Animator", "controller": "CarWash", "enabled": False}], children=[
            cyl("BrushL", [-4.6, 2.5, 0], 0.5, 4.5, "Brush"), cyl("BrushR", [4.6, 2.5, 0], 0.5, 4.5, "Brush")]),
        obj("BrushesSpinning", active=False, comps=[{"type": "Animator", "controller": "CarWash", "enabled": False}],
            children=[
            obj("BrushL", [-3.0, 2.5, 0], children=[cyl("Bristles", [0, 0, 0], 0.75, 4.5, "Brush"), box("Stripe", [0.7, 0, 0], [0.1, 4.4, 0.3], "HurdleWhite")]),
            obj("BrushR", [3.0, 2.5, 0], children=[cyl("Bristles", [0, 0, 0], 0.75, 4.5, "Brush"), box("Stripe", [0.7, 0, 0], [0.1, 4.4, 0.3], "HurdleWhite")])]),
    ]))
    p["OilShop"] = prefab_doc(obj("OilShop", children=[
        box("WallLeft", [-5.5, 3, 0], [0.6, 6, 12], "BuildingRed", collide=True),
        box("WallRight", [5.5, 3, 0], [0.6, 6, 12], "BuildingRed", collide=True),
        box("Roof", [0, 6.3, 0], [11.6, 0.6, 12], "Roof"),
        box("Sign", [0, 7.3, 6.0], [6, 1.4, 0.2], "OilYellow"),
        box("OilRackL", [-4.4, 1.0, 2], [1.2, 2.0, 4], "Drum"), box("OilRackR", [4.4, 1.0, -2], [1.2, 2.0, 4], "OilYellow"),
    ]))
    p["FuelStation"] = prefab_doc(obj("FuelStation", children=[
        box("Canopy", [0, 5.5, 0], [12, 0.5, 14], "HurdleWhite"),
        box("PillarA", [-5.5, 2.7, -6], [0.5, 5.5, 0.5], "BusStripe", collide=True),
        box("PillarB", [-5.5, 2.7, 6], [0.5, 5.5, 0.5], "BusStripe", collide=True),
        box("Kiosk", [9, 2, 0], [6, 4, 8], "BuildingCream", collide=True),
        box("Sign", [9, 4.5, 0], [6.2, 1.0, 8.2], "BusStripe"),
    ]))
    p["FuelPump"] = prefab_doc(obj("FuelPump", children=[
        box("Body", [0, 1.0, 0], [0.8, 2.0, 0.6], "PumpRed"),
        box("Display", [0.41, 1.5, 0], [0.02, 0.5, 0.4], "HeadlightOn"),
        cyl("Hose", [0.45, 0.8, 0.2], 0.05, 1.2, "Tyre")]))
    p["RepairShop"] = prefab_doc(obj("RepairShop", children=[
        box("Walls", [0, 3.5, 0], [10, 7, 16], "BuildingGrey", collide=True),
        box("GateFrame", [-5.02, 3, 0], [0.05, 5, 8], "SignalHousing"),
        box("Sign", [-5.1, 6.2, 0], [0.2, 1.0, 8], "HurdleOrange"),
        box("Roof", [0, 7.3, 0], [10.5, 0.6, 16.5], "Roof")]))
    p["BusStop"] = prefab_doc(obj("BusStop", children=[
        box("Shelter", [0, 2.4, -0.9], [0.1, 0.1, 0.1], "StopShelter"),
        box("Back", [0, 1.3, 1.0], [4, 2.4, 0.1], "WindowGlass"),
        box("Roof", [0, 2.55, 0.3], [4.4, 0.15, 1.8], "StopShelter"),
        box("Bench", [0, 0.45, 0.6], [3, 0.1, 0.5], "Wood"),
        cyl("SignPole", [2.4, 1.5, -0.5], 0.06, 3, "Pole"),
        box("SignFace", [2.4, 2.8, -0.5], [0.7, 0.7, 0.05], "SignFace")]))
    return p


# Mission prefabs -----------------------------------------------------------------------------

def person(shirt):
        return [
            box("Legs", [0, 0.45, 0], [0.42, 0.9, 0.28], "Trousers"),
            box("Torso", [0, 1.2, 0], [0.5, 0.65, 0.3], shirt),
            box("Head", [0, 1.72, 0], [0.34, 0.34, 0.34], "Skin", m="Sphere"),
            box("Hair", [0, 1.86, -0.03], [0.33, 0.14, 0.3], "Hair", m="Sphere"),
            box("ArmL", [-0.33, 1.15, 0], [0.14, 0.6, 0.14], shirt),
            box("ArmR", [0.33, 1.15, 0], [0.14, 0.6, 0.14], shirt)]


def mission_prefabs():
    p = {}
    # A waiting passenger walks straight ahead (towards the kerb, where the bus door stops) once
    # called; the walk target is its own child, so it holds wherever the level stands it. The
    # scene gives the door handler the buses' doors and seats.
    for name, shirt in (("PassengerA", "ShirtOrange"), ("PassengerB", "ShirtTeal")):
        p[name] = prefab_doc(obj(name, tag="Passanger", comps=[
            {"type": "Animator", "controller": "Passenger"},
            {"type": "DoorHandler"},
            {"type": "MoveTowards", "TargetTemp": ["@/WalkTarget"] * 4, "speed": 1.6},
            {"type": "CapsuleCollider", "radius": 0.35, "height": 1.8, "center": [0, 0.9, 0]},
        ], children=person(shirt) + [obj("WalkTarget", [0, 0, 4.2])]))

    def marker(mat, h=4.0):
        return [box("Beacon", [0, h / 2, 0], [0.6, h, 0.6], mat, m="Cylinder"),
                box("Ring", [0, 0.08, 0], [7, 0.05, 7], mat, m="Cylinder")]

    icon = "@./MapIcon:Image"
    p["PickupPoint"] = prefab_doc(trigger("PickupPoint", [0, 1.5, 0], [7, 3, 4], "Pickup",
                                          children=[inst("BusStop", "Stop", [7.5, -1.5, -3.1])],
                                          extra=[{"type": "MakeMapObject", "iconImage": icon, "color": (0.1, 0.9, 0.3, 1)}],
                                          visual="PickupZone"))
    p["EndPoint"] = prefab_doc(trigger("EndPoint", [0, 1.5, 0], [7, 3, 12], "EndPoint",
                                       extra=[{"type": "MakeMapObject", "iconImage": icon, "color": (1, 0.8, 0.1, 1)}],
                                       visual="EndZone", children=[inst("BusStop", "Stop", [7.5, -1.5, 0])]))
    p["EndPointFirst"] = prefab_doc(trigger("EndPointFirst", [0, 1.5, 0], [7, 3, 12], "EndPointFirst",
                                            extra=[{"type": "MakeMapObject", "iconImage": icon, "color": (1, 0.8, 0.1, 1)}],
                                            visual="EndZone", children=[inst("BusStop", "Stop", [7.5, -1.5, 0])]))
    p["CarWashPoint"] = prefab_doc(trigger("CarWashPoint", [0, 1.5, 0], [6, 3, 8], "EndPointCarWash",
                                           extra=[{"type": "MakeMapObject", "iconImage": icon, "color": (0.8, 0.3, 1, 1)}],
                                           visual="StationZone"))
    p["CheckPoint"] = prefab_doc(trigger("CheckPoint", [0, 1.5, 0], [10, 3, 6], "CheckPoint",
                                         extra=[{"type": "MakeMapObject", "iconImage": icon, "color": (0.2, 0.7, 1, 1)}],
                                         children=marker("CheckpointRing")))
    p["GasStationPoint"] = prefab_doc(trigger("GasStationPoint", [0, 1.5, 0], [7, 3, 10], "GasStation",
                                              extra=[{"type": "MakeMapObject", "iconImage": icon, "color": (0.8, 0.3, 1, 1)}],
                                              visual="StationZone"))
    p["ActivatePumpPoint"] = prefab_doc(trigger("ActivatePumpPoint", [0, 1.5, 0], [8, 3, 4], "ActivatePump"))
    p["RepairPoint"] = prefab_doc(trigger("RepairPoint", [0, 1.5, 0], [7, 3, 10], "RepairStation",
                                          extra=[{"type": "MakeMapObject", "iconImage": icon, "color": (0.8, 0.3, 1, 1)}],
                                          visual="StationZone"))
    p["FinishArch"] = prefab_doc(obj("FinishArch", children=[
        box("PostLeft", [-7.5, 3.5, 0], [0.8, 7, 0.8], "HurdleWhite", collide=True),
        box("PostRight", [7.5, 3.5, 0], [0.8, 7, 0.8], "HurdleWhite", collide=True),
        box("Banner", [0, 6.5, 0], [15.8, 1.4, 0.3], "FinishChecker"),
        trigger("FinishVolume", [0, 1.5, 0], [13, 3, 3], "Finish",
                extra=[{"type": "LevelCompleteScript"},
                       {"type": "MakeMapObject", "iconImage": icon, "color": (1, 1, 1, 1)}])]))
    p["Hurdle"] = prefab_doc(obj("Hurdle", tag="Hurdles", comps=[
        {"type": "BoxCollider", "center": [0, 0.5, 0], "size": [2.4, 1.0, 0.5]}], children=[
        box("Bar", [0, 0.8, 0], [2.4, 0.3, 0.2], "HurdleOrange"),
        box("Stripe", [0, 0.8, -0.11], [0.8, 0.3, 0.02], "HurdleWhite"),
        box("LegL", [-1.0, 0.4, 0], [0.15, 0.8, 0.4], "HurdleWhite"),
        box("LegR", [1.0, 0.4, 0], [0.15, 0.8, 0.4], "HurdleWhite")]))
    p["RoadFailed"] = prefab_doc(obj("RoadFailed", comps=[
        {"type": "BoxCollider", "center": [0, 0.6, 0], "size": [12, 1.2, 0.6]}], children=[
        box("Barrier", [0, 0.6, 0], [12, 1.2, 0.6], "BarrierRed"),
        box("Stripe", [0, 0.6, -0.31], [11.5, 0.3, 0.02], "HurdleWhite")]))
    p["TerrainMound"] = prefab_doc(obj("Terrain", comps=[
        {"type": "BoxCollider", "center": [0, 1.0, 0], "size": [10, 2.0, 14]}], children=[
        box("Rock", [0, 1.0, 0], [10, 2.0, 14], "Rock", m="Sphere")]))
    p["WaterPond"] = prefab_doc(obj("Water", comps=[
        {"type": "BoxCollider", "center": [0, 0.2, 0], "size": [12, 0.4, 12]}], children=[
        obj("Surface", [0, 0.41, 0], None, [1.2, 1, 1.2], [mesh("Plane", "Water"),
                                                          {"type": "WaterMover", "uvAnimationRate": [0.03, 0.05]}])]))
    # Cargo: the loading stand shows the way on, the unloading stand the parking place.
    for cargo, mat, _ in CARGO:
        p["LoadStand_" + cargo] = prefab_doc(obj("LoadStand_" + cargo, children=[
            trigger("Stand", [0, 1.5, 0], [7, 3, 12], cargo, visual="StationZone",
                    extra=[{"type": "OnStandtrigger"},
                           {"type": "MakeMapObject", "iconImage": icon, "color": (0.8, 0.3, 1, 1)}]),
            cargo_pile("Pile", mat, [9, 0, 0])]))
        p["UnloadStand_" + cargo] = prefab_doc(obj("UnloadStand_" + cargo, children=[
            trigger("Stand", [0, 1.5, 0], [7, 3, 12], cargo, visual="StationZone",
                    extra=[{"type": "OnEndStandTrigger"},
                           {"type": "MakeMapObject", "iconImage": icon, "color": (0.8, 0.3, 1, 1)}]),
            box("Dock", [9, 0.5, 0], [3, 1.0, 8], "Concrete", collide=True)]))
    # Route guide: a strip of scrolling arrows laid on the road, 10 m per unit of z scale.
    p["RouteArrows"] = prefab_doc(obj("RouteArrows", comps=[], children=[
        obj("Strip", [0, 0.06, 0], [0, -90, 0], [1.0, 1, 0.25],
            [mesh("Plane", "RouteArrows"), {"type": "ChangeOffsetSideArrows", "scrollSpeed": 0.6}])]))
    return p


# On-screen driving controls: pedals and arrow buttons, or a steering wheel, picked by the
# MobileControlLayout from the saved control scheme.
def drive_controls(name="Controls", extra_children=None):
    def pedal(nm, role, pos, size, color, text, anchors=((1, 0), (1, 0))):
        return obj(nm, comps=[rt(anchors[0], anchors[1], pos, size), img(color, "Rounded"),
                              {"type": "RaceButton", "role": role}],
                   children=[label("Label", text, 28, bold=True)])
    pedals = obj("Pedals", comps=[rt(*FULL)], children=[
        pedal("Accelerator", "Gas", (-90, 120), (130, 190), GREEN, "GAS"),
        pedal("Brake", "Brake", (-240, 100), (130, 150), RED, "BRAKE")])
    buttons = obj("Buttons", comps=[rt(*FULL)], children=[
        pedal("Left", "Left", (100, 100), (150, 150), (0.2, 0.25, 0.35, 0.85), "<", ((0, 0), (0, 0))),
        pedal("Right", "Right", (280, 100), (150, 150), (0.2, 0.25, 0.35, 0.85), ">", ((0, 0), (0, 0)))])
    wheel = obj("SteeringWheel", active=False, comps=[rt((0, 0), (0, 0), (170, 170), (260, 260)),
                                                      img((0.12, 0.12, 0.14, 0.85), "Circle"),
                                                      {"type": "SteeringWheelControl"}],
                children=[obj("Spoke", comps=[rt(CENTER[0], CENTER[1], (0, 0), (230, 26)),
                                              img((0.8, 0.8, 0.82, 1))])])
    kids = [pedals, buttons, wheel] + list(extra_children or [])
    return obj(name, comps=[rt(*FULL), {"type": "MobileControlLayout", "buttons": "@./Buttons",
                                        "steeringWheel": "@./SteeringWheel"}], children=kids)


def minimap(follow_height=120):
    icons = obj("IconTemplates", active=False, comps=[rt(*FULL)], children=[
        obj(n, comps=[rt(CENTER[0], CENTER[1], (0, 0), (s, s)), img(c, "Circle")])
        for n, c, s in (("Pickup", (0.1, 0.9, 0.3, 1), 22), ("Destination", (1, 0.8, 0.1, 1), 22),
                        ("Station", (0.8, 0.3, 1, 1), 22), ("Checkpoint", (0.2, 0.7, 1, 1), 18),
                        ("Finish", (1, 1, 1, 1), 24))])
    return obj("Minimap", comps=[rt((1, 1), (1, 1), (-20, -20), (240, 240), (1, 1)),
                                 {"type": "RawImage", "texture": "MinimapRT"},
                                 {"type": "MinimapController", "mapCamera": "@/MinimapCamera:Camera",
                                  "mapRect": "@/Canvas/Minimap:RectTransform",
                                  "iconLayer": "@/Canvas/Minimap/Icons:RectTransform"}],
               children=[obj("Frame", comps=[rt(*FULL, (0, 0), (8, 8)), img((0, 0, 0, 0.5), "Rounded",
                                                                              raycastTarget=False)]),
                         obj("Icons", comps=[rt(*FULL)]), icons,
                         obj("PlayerIcon", comps=[rt(CENTER[0], CENTER[1], (0, 0), (20, 28)),
                                                  img((1, 0.2, 0.2, 1), "Rounded")])])


def minimap_camera(active=True, pos=(0, 120, 0)):
    return obj("MinimapCamera", list(pos), [90, 0, 0], active=active, comps=[
        {"type": "Camera", "orthographic": True, "orthographicSize": 60, "farClipPlane": 300,
         "targetTexture": "MinimapRT", "clearFlags": "SolidColor",
         "backgroundColor": [0.25, 0.4, 0.25, 1], "depth": -1, "frameInterval": 2},
        {"type": "MiniMap", "Playericon": "@/Canvas/Minimap/PlayerIcon"}])


# ---------------------------------------------------------------------------------------------
# The town, built from the prefabs above

def road_pieces():
    """Straight segments between junctions, bridges where a road crosses the river."""
    out = []
    stops = GRID
    for gi, c in enumerate(GRID):
        # roads along z at x = c
        for a, b in zip(stops, stops[1:]):
            z0, z1 = a + ROAD_W / 2, b - ROAD_W / 2
            out.append(("z", c, z0, z1))
        out.append(("z", c, -HALF, stops[0] - ROAD_W / 2))
        out.append(("z", c, stops[-1] + ROAD_W / 2, HALF))
        # roads along x at z = c
        for a, b in zip(stops, stops[1:]):
            out.append(("x", c, a + ROAD_W / 2, b - ROAD_W / 2))
        out.append(("x", c, -HALF, stops[0] - ROAD_W / 2))
        out.append(("x", c, stops[-1] + ROAD_W / 2, HALF))
    return out


def town():
    kids = []
    # Ground: two land slabs either side of the river, the river bed, the water.
    def slab(name, x0, x1, z0, z1, mat):
        cx, cz = (x0 + x1) / 2, (z0 + z1) / 2
        return obj(name, [cx, -0.5, cz], None, [x1 - x0, 1, z1 - z0], [{"type": "BoxCollider"}])
    ground = [slab("LandWest", -HALF - 40, RIVER[0], -HALF - 40, HALF + 40, "GrassGround"),
              slab("LandEast", RIVER[1], HALF + 40, -HALF - 40, HALF + 40, "GrassGround"),
              obj("RiverBed", [(RIVER[0] + RIVER[1]) / 2, -4.5, 0], None,
                  [RIVER[1] - RIVER[0], 1, 2 * HALF + 80], [{"type": "BoxCollider"}, mesh("Box", "RiverBed")])]
    # Visible ground: grass in the south, snow in the north, cut at the river.
    def ground_plane(name, x0, x1, z0, z1, mat):
        return obj(name, [(x0 + x1) / 2, 0, (z0 + z1) / 2], None, [(x1 - x0) / 10, 1, (z1 - z0) / 10],
                   [mesh("Plane", mat)])
    for side, (x0, x1) in (("West", (-HALF - 40, RIVER[0])), ("East", (RIVER[1], HALF + 40))):
        ground.append(ground_plane("Grass" + side, x0, x1, -HALF - 40, SNOW_Z, "GrassGround"))
        ground.append(ground_plane("Snow" + side, x0, x1, SNOW_Z, HALF + 40, "SnowGround"))
    ground.append(obj("RiverBanks", children=[
        box("BankWest", [RIVER[0] - 0.5, -1.5, 0], [1, 3, 2 * HALF + 80], "RiverBed"),
        box("BankEast", [RIVER[1] + 0.5, -1.5, 0], [1, 3, 2 * HALF + 80], "RiverBed")]))
    ground.append(edge_walls(-HALF - 40, HALF + 40, -HALF - 40, HALF + 40))
    water = obj("River", [(RIVER[0] + RIVER[1]) / 2, -1.6, 0], children=[
        obj("Surface", [0, 0, 0], None, [(RIVER[1] - RIVER[0]) / 10, 1, (2 * HALF + 80) / 10],
            [mesh("Plane", "Water"), {"type": "WaterMover", "uvAnimationRate": [0.02, 0.06]}]),
        obj("WaterVolume", [0, -1.0, 0], comps=[
            {"type": "BoxCollider", "isTrigger": True, "size": [RIVER[1] - RIVER[0], 2.4, 2 * HALF + 80]},
            {"type": "WaterCollision"}])])
    # Scenery that stays put: the renderer merges it into a few meshes per material and cell.
    static = [{"type": "StaticBatching", "cellSize": 40}]
    kids.append(obj("Ground", comps=static, children=ground))
    kids.append(water)
    # Roads.
    roads = []
    for k, (axis, c, a, b) in enumerate(road_pieces()):
        length = b - a
        mid = (a + b) / 2
        if axis == "x" and a < RIVER[0] and b > RIVER[1]:
            # The segment that crosses the river: road up to the banks, a bridge over it.
            for part, (p0, p1) in enumerate(((a, RIVER[0] - 4), (RIVER[1] + 4, b))):
                roads.append(road_segment("x", c, p0, p1, "Road%d_%d" % (k, part)))
            roads.append(inst("Bridge", "Bridge_z%d" % c, [(RIVER[0] + RIVER[1]) / 2, 0, c], [0, 90, 0]))
            continue
        roads.append(road_segment(axis, c, a, b, "Road%d" % k))
    for x in GRID:
        for z in GRID:
            roads.append(inst("RoadJunction", "Junction_%d_%d" % (x, z), [x, 0, z]))
    kids.append(obj("Roads", comps=static, children=roads))
    # Blocks: buildings along the streets, trees on the verges.
    blocks = []
    edges = [-HALF] + GRID + [HALF]
    n = 0
    for xi in range(len(edges) - 1):
        for zi in range(len(edges) - 1):
            x0, x1 = edges[xi] + 10, edges[xi + 1] - 10
            z0, z1 = edges[zi] + 10, edges[zi + 1] - 10
            if x1 - x0 < 40 or z1 - z0 < 40:
                continue
            if x0 < RIVER[1] + 4 and x1 > RIVER[0] - 4:
                continue  # the river's strip
            cx, cz = (x0 + x1) / 2, (z0 + z1) / 2
            snow = cz > SNOW_Z
            reserved = any(abs(cx - rx) < 40 and abs(cz - rz) < 40 for rx, rz in RESERVED_BLOCKS)
            kinds = (["BuildingSnowHouse", "BuildingOffice"] if snow else
                     ["BuildingHouse", "BuildingShop", "BuildingOffice"])
            if not reserved:
                for j, (bx, bz, yaw) in enumerate(((x0 + 10, cz, 90), (x1 - 10, cz, 270),
                                                   (cx, z0 + 9, 0), (cx, z1 - 9, 180))):
                    blocks.append(inst(kinds[(n + j) % len(kinds)], "Building%d" % len(blocks), [bx, 0, bz],
                                       [0, yaw, 0]))
            tree = "PineSnow" if snow else "Tree"
            for tx, tz in ((x0 + 2, z0 + 2), (x1 - 2, z0 + 2), (x0 + 2, z1 - 2), (x1 - 2, z1 - 2)):
                blocks.append(inst(tree, "Tree%d" % len(blocks), [tx, 0, tz]))
            n += 1
    # Not the blocks: far away their trees draw with fewer triangles, which a merge would keep.
    kids.append(obj("Blocks", children=blocks))
    # Mission buildings of the town.
    kids.append(obj("Services", children=[
        # Both span the whole road; the bay is the lane named by CARWASH / OILSHOP.
        inst("CarWashBuilding", "CarWash", [CARWASH[0], 0, -80], [0, 90, 0]),
        inst("OilShop", "OilShop", [OILSHOP[0], 0, -80], [0, 90, 0]),
        inst("FuelStation", "FuelStation", [FUEL[0], 0, FUEL[1]]),
        inst("FuelPump", "Pump", [FUEL[0] - 6.5, 0, FUEL[1]], active=False),
        inst("RepairShop", "RepairShop", [REPAIR[0], 0, REPAIR[1]]),
    ]))
    # Traffic: two loops of cars round a block, lights at two junctions.
    traffic = [inst("SignalJunction", "Signals_0_m80", [0, 0, -80]),
               inst("SignalJunction", "Signals_0_80", [0, 0, 80])]
    for li, loop in enumerate(TRAFFIC_LOOPS):
        wp = obj("Loop%dWaypoints" % li, children=[obj("W%d" % k, [x, 0.2, z]) for k, (x, z) in enumerate(loop)])
        traffic.append(wp)
        for k, (x, z) in enumerate(loop):
            traffic.append(inst("BrakeZone", "Loop%dCorner%d" % (li, k), [x, 1.5, z]))
        for ci, prefab in enumerate(("AiCarYellow", "AiCarWhite")):
            start = (ci * 2) % len(loop)
            nxt = (start + 1) % len(loop)
            x, z = loop[start]
            nx, nz = loop[nxt]
            yaw = math.degrees(math.atan2(nx - x, nz - z))
            traffic.append(inst(prefab, "Loop%dCar%d" % (li, ci), [x, 0, z], [0, yaw, 0], overrides=[
                {"path": "", "components": {"AiCar": {
                    "waypoints": ["@/Env/Traffic/Loop%dWaypoints/W%d" % (li, w) for w in range(len(loop))],
                    "currentWaypoint": nxt}}}]))
    kids.append(obj("Traffic", children=traffic))
    # Sun.
    return obj("Env", children=kids)


def road_segment(axis, c, a, b, name):
    length = b - a
    mid = (a + b) / 2
    pos = [c, 0, mid] if axis == "z" else [mid, 0, c]
    rot = [0, 0, 0] if axis == "z" else [0, 90, 0]
    return inst("RoadStraight", name, pos, rot, overrides=[
        {"path": "Surface", "scale": [1.2, 1, length / 10]},
        {"path": "PavementLeft", "scale": [3, 0.16, length]},
        {"path": "PavementRight", "scale": [3, 0.16, length]}])


CARWASH = (40.0, -83.0)   # bay on the eastbound lane of the road z = -80
OILSHOP = (-40.0, -77.0)  # bay on the westbound lane of the road z = -80
FUEL = (-66.0, -40.0)     # forecourt east of the road x = -80
REPAIR = (14.0, -50.0)    # workshop east of the road x = 0
RESERVED_BLOCKS = [(-40, -40), (40, -40)]
TRAFFIC_LOOPS = [[(-77, -77), (-77, -3), (-3, -3), (-3, -77)],
                 [(3, 83), (3, 157), (77, 157), (77, 83)]]


# ---------------------------------------------------------------------------------------------
# Levels

def pose_obj(name, p, y=0.35):
    return obj(name, [p[0], y, p[1]], [0, p[2] if len(p) > 2 else 0, 0])


def place(prefab, p, name=None, y=0.0, active=None):
    return inst(prefab, name, [p[0], y, p[1]], [0, p[2] if len(p) > 2 else 0, 0], active=active)


def local(node, origin):
    if "position" in node:
        node["position"] = [round(node["position"][0] - origin[0], 3), node["position"][1],
                            round(node["position"][2] - origin[1], 3)]
    return node


def route_guide(name, route):
    strips = []
    for k, (a, b) in enumerate(zip(route, route[1:])):
        dx, dz = b[0] - a[0], b[1] - a[1]
        length = math.hypot(dx, dz)
        yaw = math.degrees(math.atan2(dx, dz))
        steps = max(1, int(length // 10))
        for s in range(steps):
            t = (s + 0.5) / steps
            strips.append(inst("RouteArrows", "Arrow%d_%d" % (k, s),
                               [a[0] + dx * t, 0, a[1] + dz * t], [0, yaw, 0]))
    return obj(name, active=False, children=strips)


# Hazards the game knows by their object's name ("RoadFailed", "Terrain", "Water"): they keep
# their prefab's root name, where other props get a numbered one.
NAMED_HAZARDS = {"RoadFailed", "TerrainMound", "WaterPond"}


def prop_name(prefab, k):
    return None if prefab in NAMED_HAZARDS else "%s%d" % (prefab, k)


def summer_level(lv):
    n = lv["level"]
    origin = lv.get("root", [0, 0])
    kids = [pose_obj("StartPoint", lv["start"]),
            pose_obj("Passenger1Pose", lv["passenger1"], 0.0),
            pose_obj("Passenger2Pose", lv.get("passenger2", lv["passenger1"]), 0.0)]
    markers = []
    for k, step in enumerate(lv.get("chain", [])):
        group = obj("Step%d_%s" % (k, step["name"]), active=(k == 0),
                    children=[place(it[0], it[1], it[0]) for it in step["items"]])
        kids.append(group)
        markers.append("@/LevelsMode/Level%d/%s" % (n, group["name"]))
    for k, it in enumerate(lv.get("props", [])):
        kids.append(place(it[0], it[1], prop_name(it[0], k)))
    cargo = lv.get("cargo")
    if cargo:
        dock = right(cargo["unload"], 9)  # the unloading stand's dock, where the load is stacked
        # The pickup's marker step shows the loading stand next; nothing else ever would.
        markers.append("@/LevelsMode/Level%d/Cargo/Loading" % n)
        base = "@/LevelsMode/Level%d/" % n
        kids.append(obj("Cargo", children=[
            obj("Loading", active=False, children=[place("LoadStand_" + cargo["kind"], cargo["load"], "LoadStand")]),
            obj("Unloading", active=False, children=[place("UnloadStand_" + cargo["kind"], cargo["unload"], "UnloadStand")]),
            obj("Parking", active=False, children=[place(it[0], it[1], it[0]) for it in cargo["park"]] +
                [cargo_pile("UnloadedPile", CARGO_MATERIAL[cargo["kind"]], dock[:1] + [1.0] + dock[1:2],
                            cargo["unload"][2])]),
        ]))
    kids = [local(k, origin) for k in kids]
    for k in kids:
        for c in k.get("children", []):
            local(c, (0, 0))
    level = obj("Level%d" % n, [origin[0], 0, origin[1]], active=False, comps=[
        {"type": "CheckPointsScript", "check_Points": markers}], children=kids)
    if cargo:
        base = "@/LevelsMode/Level%d/Cargo/" % n
        cg = level["children"][-1]
        cg["children"][0]["children"][0]["overrides"] = [{"path": "Stand", "components": {"OnStandtrigger": {
            "PickupPointData": base + "Loading", "EndPointData": base + "Unloading"}}}]
        cg["children"][1]["children"][0]["overrides"] = [{"path": "Stand", "components": {"OnEndStandTrigger": {
            "LevelsData": base + "Unloading", "ParkingData": base + "Parking"}}}]
    return level


WINTER_BANNER_SECONDS = 1.5


def winter_level(lv):
    n = lv["level"]
    kids = [pose_obj("StartPoint", lv["start"]),
            obj("StartHelper", active=False, comps=[
                {"type": "Canvas", "referenceResolution": [1280, 720], "matchWidthOrHeight": 0.5, "sortOrder": 5},
                # Shown 0.05 s into the level: the banner stays up briefly, then the bus goes.
                {"type": "OnEnableEvents", "delay": WINTER_BANNER_SECONDS, "onEnabled": [
                    binding("@/GameController", "GameController", "GenericFuntctionGameController", "Resume"),
                    binding("@/TimeLapMode/WinterLevel%d/StartHelper/Driver" % n, "DoorHandler",
                            "EndAnimation_CutScene")]}],
                children=[
                    obj("Driver", comps=[
                        {"type": "DoorHandler",
                         "Doors": ["@/Trucks/Bus%d/DoorFrame:Animator" % i for i in range(4)],
                         "LastPostion": ["@/Trucks/Bus%d/Seat" % i for i in range(4)]}]),
                    panel("Banner", [
                        label("Title", "Winter run %d: reach the finish before the clock runs out" % n, 30,
                              anchors=((0, 0.5), (1, 1)), bold=True),
                        label("Ready", "Get ready...", 40, anchors=((0, 0), (1, 0.5)), bold=True)],
                        active=True, anchors=CENTER, pos=(0, 40), size=(900, 260))])]
    kids.append(place("FinishArch", lv["finish"], "Finish"))
    for k, it in enumerate(lv.get("props", [])):
        kids.append(place(it[0], it[1], prop_name(it[0], k)))
    return obj("WinterLevel%d" % n, active=False, children=kids)


def level_roots(table):
    summer = [summer_level(lv) for lv in table["summer"]]
    winter = [winter_level(lv) for lv in table["winter"]]
    guides = [route_guide("Guide%d" % lv["level"], lv.get("route", [])) for lv in table["summer"]]
    free = obj("FreeMode", active=False, children=[pose_obj("StartPoint", table["free"]["start"])])
    return (obj("LevelsMode", active=False, children=summer),
            obj("TimeLapMode", active=False, children=winter), free,
            obj("TrackPathParents", children=guides))


# ---------------------------------------------------------------------------------------------
# The GamePlay scene

def gameplay(table):
    levels, winter, free, guides = level_roots(table)
    buses = obj("Trucks", children=[inst("Bus%d" % i, "Bus%d" % i, [3, 0.4, -150], active=False,
                                         overrides=bus_overrides(i)) for i in range(4)])
    passengers = obj("Passengers", children=[
        inst("PassengerA", "Passenger0", [0, 0, 0], active=False),
        inst("PassengerB", "Passenger1", [0, 0, 0], active=False)])
    gc = obj("GameController", comps=[
        {"type": "GameController",
         "Env": "@/Env", "LevelsMode": "@/LevelsMode", "TimeLapMode": "@/TimeLapMode", "FreeMode": "@/FreeMode",
         "TrackPathParents": "@/TrackPathParents",
         "Trucks": ["@/Trucks/Bus%d" % i for i in range(4)],
         "DriveCamera": "@/DriveCamera",
         "Pick_Camera": ["@/Trucks/Bus%d/PickCamera" % i for i in range(4)],
         "minimapCam": "@/MinimapCamera",
         "CutScenes": ["@/Trucks/Bus%d/CutScene" % i for i in range(4)],
         "Jeep_river": ["@/Trucks/Bus%d/MapMarker" % i for i in range(4)],
         "PausePannel": "@/Canvas/PausePannel", "CompletePannel": "@/Canvas/CompletePannel",
         "FailedPannel": "@/Canvas/FailedPannel", "MessagePannel": "@/Canvas/MessagePannel",
         "Message_Text": "@/Canvas/MessagePannel/Message_Text:Text", "CanvessTemp": "@/Canvas/CanvessTemp",
         "Loading": "@/Canvas/Loading", "LoadingPanel": "@/Canvas/LoadingPanel",
         "TruckLoadPannel": "@/Canvas/TruckLoadPannel", "InstructionPannel": "@/Canvas/InstructionPannel",
         "DamgeFillPannel": "@/Canvas/DamgeFillPannel", "FuelFillPannel": "@/Canvas/FuelFillPannel",
         "GearBoxRepair": "@/Canvas/GearBoxRepair", "Timers": "@/Canvas/Timers",
         "meterchange": "@/Canvas/CanvessTemp/MeterAlt", "FadeImage": "@/Canvas/FadeImage",
         "PassangerStatisfactionBar": "@/Canvas/SatisfactionBar",
         "Passanger_FillBar": "@/Canvas/SatisfactionBar/Back/Fill:Image",
         "CoinsTextCounter": "@/Canvas/CompletePannel/Box/CoinsCounter:Text",
         "TotalRewardText": "@/Canvas/CompletePannel/Box/Reward:Text",
         "ChangeMusicButton": "@/Canvas/CanvessTemp/Music:Button",
         "pump": "@/Env/Services/Pump",
         "Passangers": ["@/Passengers/Passenger0", "@/Passengers/Passenger1"],
         "CarWashAni": "@/Env/Services/CarWash/BrushesSpinning:Animator",
         "CarWashAni2": "@/Env/Services/CarWash/BrushesIdle:Animator",
         "TutorialButtons": ["@/Canvas/CanvessTemp/Controls/Pedals/Accelerator",
                             "@/Canvas/CanvessTemp/Controls/Pedals/Brake",
                             "@/Canvas/CanvessTemp/Controls/Buttons/Left",
                             "@/Canvas/CanvessTemp/Controls/Buttons/Right"],
         "MaskedImage": "@/Canvas/Tutorial/Highlight", "FullMaskedImage": "@/Canvas/Tutorial",
         "MusicGroup": ["music_1", "music_2"]},
        {"type": "TimeCounter", "enabled": False, "TimerText": "@/Canvas/Timers/Time:Text",
         "Minutes": 3, "Seconds": 0, "timeup": "@/Canvas/TimeUpPanel"}])
    cams = [obj("DriveCamera", [3, 5, -165], [15, 0, 0], tag="MainCamera", comps=[
                {"type": "Camera", "fieldOfView": 60, "farClipPlane": 600, "cullingMask": MAIN_MASK},
                {"type": "DrivingCamera", "target": "@/Trucks/Bus0:VehicleController"}]),
            minimap_camera(active=False)]
    sun = obj("Sun", [0, 50, 0], [50, 125, 0], comps=[
        {"type": "Light", "intensity": 1.05, "color": [1.0, 0.96, 0.88, 1.0]}])
    # The banner at the top, between the driving buttons and the minimap.
    ads = obj("RequestRemainingAds", comps=[{"type": "RequestRemainingAds", "_bannerPos": "Top"}])
    objects = [gc, sun] + cams + [town(), levels, winter, free, guides, buses, passengers,
                                  inst("SoundManager"), ads, gameplay_canvas()]
    return {"objects": objects}


def gameplay_canvas():
    gcb = gc_button
    kids = []
    # The driving overlay: controls, pause, camera view, meters.
    kids.append(obj("CanvessTemp", comps=[rt(*FULL)], children=[
        drive_controls(),
        # Leaving the window pauses the level as this button does.
        gcb("Pause", "II", "Pause", ((0, 1), (0, 1)), (60, -60), (80, 80), GREY,
            extra=[{"type": "PressOnFocusLoss"}, dict(BACK_KEY)]),
        button("View", "CAM", ((0, 1), (0, 1)), (160, -60), (100, 80), GREY,
               [binding("@/DriveCamera", "DrivingCamera", "switchView")], font=24),
        button("Meter", "GAUGE", ((0, 1), (0, 1)), (280, -60), (120, 80), GREY,
               [binding("@/GameController", "GameController", "changem")], font=22),
        button("Music", "MUSIC", ((0, 1), (0, 1)), (420, -60), (130, 80), GREY,
               [binding("@/GameController", "GameController", "ChangeMusic")], font=22),
        obj("Speed", comps=[rt((0.5, 0), (0.5, 0), (0, 60), (260, 90)), img((0, 0, 0, 0.55), "Rounded"),
                            {"type": "SpeedReadout", "camera": "@/DriveCamera:DrivingCamera",
                             "speedText": "@/Canvas/CanvessTemp/Speed/Value:Text",
                             "gearText": "@/Canvas/CanvessTemp/Speed/Gear:Text"}],
            children=[label("Value", "0 km/h", 40, anchors=((0, 0), (0.75, 1)), bold=True),
                      label("Gear", "1", 34, anchors=((0.75, 0), (1, 1)), color=(1, 0.85, 0.3, 1))]),
        obj("MeterAlt", active=False, comps=[rt((0.5, 0), (0.5, 0), (0, 170), (200, 200)),
                                             img((0, 0, 0, 0.55), "Circle")],
            children=[label("Caption", "RPM", 26)]),
    ]))
    # Vehicle condition: fuel, health, coins.
    kids.append(obj("Status", comps=[rt((0, 1), (0, 1), (20, -120), (330, 130), (0, 1)), img(PANEL_BG, "Rounded")],
                    children=[label("Fuel", "100%", 26, anchors=((0, 0.66), (1, 1)), pos=(15, 0), align="MiddleLeft"),
                              label("Coins", "0", 26, anchors=((0, 0.33), (1, 0.66)), pos=(15, 0), align="MiddleLeft",
                                    color=(1, 0.85, 0.3, 1)),
                              obj("HealthBack", comps=[rt((0, 0), (1, 0.33), (0, 0), (-30, -14)), img((0.2, 0.2, 0.22, 1))],
                                  children=[obj("Health", comps=[rt(*FULL), img((0.3, 0.85, 0.3, 1),
                                                                                  fillMethod="Horizontal", fillAmount=1)])])]))
    kids.append(minimap())
    kids.append(obj("SatisfactionBar", active=False, comps=[rt((0.5, 1), (0.5, 1), (0, -40), (360, 44)), img(PANEL_BG, "Rounded")],
                    children=[label("Caption", "Passenger", 20, anchors=((0, 0), (0.35, 1))),
                              obj("Back", comps=[rt((0.35, 0.2), (0.97, 0.8)), img((0.2, 0.2, 0.22, 1))], children=[
                                  obj("Fill", comps=[rt(*FULL), img((1, 0.8, 0.2, 1), fillMethod="Horizontal", fillAmount=1)])])]))
    kids.append(obj("Timers", active=False, comps=[rt((0.5, 1), (0.5, 1), (0, -100), (220, 70)), img(PANEL_BG, "Rounded")],
                    children=[label("Time", "3:00", 44, bold=True)]))
    kids.append(obj("MessagePannel", active=False, comps=[rt((0.1, 0.72), (0.9, 0.84)), img(PANEL_BG, "Rounded")],
                    children=[obj("Message_Text", comps=[rt(*FULL, (0, 0), (-30, 0)), txt("", 30, bold=True),
                                                         {"type": "Auto_Typing", "text1": "@/Canvas/MessagePannel/Message_Text:Text"}])]))
    # The tutorial dims the driving controls and sits under every panel: a pause, a station or
    # a level end opened while it shows is drawn over it and takes the presses.
    kids.append(obj("Tutorial", active=False, comps=[rt(*FULL), img((0, 0, 0, 0.45), raycastTarget=False)], children=[
        obj("Highlight", comps=[rt((1, 0), (1, 0), (-90, 120), (150, 210)), img((1, 1, 1, 0.25), "Rounded",
                                                                                raycastTarget=False)]),
        label("Hint", "Hold the pedal to drive. Tap NEXT to learn the next control.", 28,
              anchors=((0.1, 0.55), (0.9, 0.7)), bold=True),
        button("Next", "NEXT", CENTER, (0, 0), (200, 80), ORANGE,
               [binding("@/GameController", "GameController", "Tutorial_Handle")])]))
    kids.append(panel("TruckLoadPannel", [
        panel("LoadingPicture", [label("Text", "Loading cargo...", 36, bold=True)], (0.2, 0.45, 0.2, 0.9), True),
        panel("UnloadingPicture", [label("Text", "Unloading cargo...", 36, bold=True)], (0.45, 0.3, 0.15, 0.9), False)],
        (0, 0, 0, 0), anchors=CENTER, size=(560, 140)))
    kids.append(panel("InstructionPannel", [label("Text", "Follow the map to the next stand", 26)],
                      anchors=((0.5, 1), (0.5, 1)), pos=(0, -150), size=(560, 60)))
    for pname, title, op in (("FuelFillPannel", "Fuel station", "OnFuelFillStation"),
                             ("DamgeFillPannel", "Repair station", "OnDamgeFillStation")):
        kids.append(panel(pname, [
            label("Title", title, 34, anchors=((0, 0.6), (1, 1)), bold=True),
            button("Cash", "PAY COINS", ((0.25, 0.3), (0.25, 0.3)), (0, 0), (220, 80), ORANGE,
                   [binding("@/GameController", "GameController", op, "Cash")], font=26),
            # The free refill is the reward of a watched video, never of the press itself.
            button("ADS", "WATCH AD", ((0.75, 0.3), (0.75, 0.3)), (0, 0), (220, 80), BLUE, [],
                   extra=[watch_video([binding("@/GameController", "GameController", op, "ADS")])],
                   font=26)],
            anchors=((0.5, 0.5), (0.5, 0.5)), pos=(0, 80), size=(560, 230)))
    kids.append(panel("GearBoxRepair", [label("Text", "Repairing...", 32, bold=True)],
                      anchors=((0.5, 0), (0.5, 0)), pos=(0, 180), size=(300, 70)))
    kids.append(panel("TimeUpPanel", [
        label("Title", "Time is up!", 56, anchors=((0, 0.55), (1, 1)), bold=True),
        gc_button("Restart", "RESTART", "Restart", ((0.3, 0.3), (0.3, 0.3)), (0, 0), (240, 90), GREEN),
        gc_button("MainMenu", "MENU", "MainMenu", ((0.7, 0.3), (0.7, 0.3)), (0, 0), (240, 90), GREY)],
        anchors=CENTER, size=(640, 320)))
    kids.append(panel("FadeImage", [], (0, 0, 0, 0.55)))
    kids.append(panel("PausePannel", [
        label("Title", "Paused", 60, anchors=((0, 0.7), (1, 0.9)), bold=True),
        gc_button("Resume", "RESUME", "Resume", CENTER, (0, 60), (300, 90), GREEN, extra=[dict(BACK_KEY)]),
        gc_button("Restart", "RESTART", "Restart", CENTER, (0, -50), (300, 90), ORANGE),
        gc_button("MainMenu", "MENU", "MainMenu", CENTER, (0, -160), (300, 90), GREY)]))
    kids.append(panel("CompletePannel", [
        # The box pops up each time the panel opens; game time is stopped by then, so the
        # animator runs in real time.
        obj("Box", comps=[rt(CENTER[0], CENTER[1], (0, 0), (700, 480)), img((0.08, 0.12, 0.2, 0.95), "Rounded"),
                          {"type": "Animator", "controller": "CompletePanel", "unscaledTime": True},
                          {"type": "CompleteAnimation"},
                          {"type": "OnEnableEvents", "onEnabled": [
                              binding("@/Canvas/CompletePannel/Box", "CompleteAnimation", "Play_Animation")]}],
            children=[
                label("Title", "Level complete!", 54, anchors=((0, 0.78), (1, 1)), bold=True, color=(1, 0.85, 0.3, 1)),
                label("RewardCaption", "Reward", 28, anchors=((0, 0.62), (0.5, 0.76))),
                label("Reward", "0", 40, anchors=((0.5, 0.62), (1, 0.76)), bold=True),
                label("CoinsCaption", "Bonus", 28, anchors=((0, 0.48), (0.5, 0.62))),
                label("CoinsCounter", "0", 40, anchors=((0.5, 0.48), (1, 0.62)), bold=True),
                gc_button("Next", "NEXT", "Next", ((0.5, 0.28), (0.5, 0.28)), (0, 0), (260, 80), GREEN),
                gc_button("Restart", "RESTART", "Restart", ((0.18, 0.1), (0.18, 0.1)), (0, 0), (200, 64), ORANGE, font=24),
                gc_button("MainMenu", "MENU", "MainMenu", ((0.5, 0.1), (0.5, 0.1)), (0, 0), (200, 64), GREY, font=24),
                gc_button("RateUs", "RATE US", "RateUs", ((0.82, 0.1), (0.82, 0.1)), (0, 0), (200, 64), BLUE, font=24),
                # Doubled once per completion, and only after a watched video.
                button("Double", "2x", ((0.9, 0.28), (0.9, 0.28)), (0, 0), (100, 80), ORANGE, [],
                       extra=[{"type": "SingleUseControl"}, watch_video([
                           binding("@/GameController", "GameController", "Reward2x"),
                           binding("@/Canvas/CompletePannel/Box/Double", "SingleUseControl", "Spend")])]),
                button("Bonus", "+300", ((0.1, 0.28), (0.1, 0.28)), (0, 0), (110, 80), BLUE,
                       [binding("@/GameController", "GameController", "SetCompleteReward"),
                        binding("@/Canvas/CompletePannel/Box/Bonus", "SingleUseControl", "Spend")],
                       extra=[{"type": "SingleUseControl"}], font=24)])],
        comps=[{"type": "CompleteAnalytics"}]))
    kids.append(panel("FailedPannel", [
        label("Title", "Level failed", 60, anchors=((0, 0.65), (1, 0.85)), bold=True, color=(1, 0.4, 0.3, 1)),
        gc_button("Restart", "RESTART", "Restart", CENTER, (0, 0), (300, 90), GREEN),
        gc_button("MainMenu", "MENU", "MainMenu", CENTER, (0, -110), (300, 90), GREY)],
        comps=[{"type": "FailAnalytics"}]))
    kids.append(panel("Loading", [label("Text", "Loading...", 48, bold=True)], (0, 0, 0, 0.85)))
    kids.append(panel("LoadingPanel", [label("Text", "Loading...", 48, bold=True),
                                       load_bar("@/Canvas/LoadingPanel/Bar")], (0.02, 0.03, 0.06, 1)))
    return with_ad_widgets(obj("Canvas", comps=[{"type": "Canvas", "referenceResolution": [1280, 720],
                                                  "matchWidthOrHeight": 0.5}], children=kids))


# The advertisement widgets of the play scene's panels (docs/ads.md): the medium-rectangle
# banner (or the cross-promotion panel without advertisements) beside the paused game, an
# interstitial before it beside a failed level, an interstitial and then the cross-promotion
# banner at the top beside a countdown run out, no banner over the reward screen. (The station
# panels carry their rewarded button; a banner there would cover the driving buttons.)
AD_WIDGETS = {
    "PausePannel": [{"type": "NativeAdScript", "IsNative": True}],
    "FailedPannel": [{"type": "ShowAdsOnPannels", "IsNative": True, "IsCpBanner": False,
                      "_buttons": ["@/Canvas/FailedPannel/Restart:Button", "@/Canvas/FailedPannel/MainMenu:Button"]}],
    "TimeUpPanel": [{"type": "ShowAdsOnPannels", "IsNative": False, "IsCpBanner": True,
                     "_buttons": ["@/Canvas/TimeUpPanel/Restart:Button", "@/Canvas/TimeUpPanel/MainMenu:Button"]}],
    "CompletePannel": [{"type": "OpenAppChecker"}],
}


def with_ad_widgets(node):
    if node.get("name") in AD_WIDGETS:
        node.setdefault("components", []).extend(json.loads(json.dumps(AD_WIDGETS[node["name"]])))
    for child in node.get("children", []):
        with_ad_widgets(child)
    return node


def bus_overrides(i):
    return [{"path": "", "components": {
        "FuelSystem": {"FuelText": "@/Canvas/Status/Fuel:Text", "TotalCoinsText": "@/Canvas/Status/Coins:Text",
                       "RepairFill": "@/Canvas/Status/HealthBack/Health:Image",
                       "Race": "@/Canvas/CanvessTemp/Controls/Pedals/Accelerator:RaceButton"},
        "HealthBarVehicles": {"HealthBar": "@/Canvas/Status/HealthBack/Health:Image"}}}]


def passenger_overrides():
    return [{"path": "", "components": {"DoorHandler": {
        "Doors": ["@/Trucks/Bus%d/DoorFrame:Animator" % i for i in range(4)],
        "LastPostion": ["@/Trucks/Bus%d/Seat" % i for i in range(4)]}}}]


# ---------------------------------------------------------------------------------------------
# The test track: a loop of road, a ramp, water, lights and traffic, one bus

def test_track():
    kids = []
    loop = []
    # A rectangle of road 200 m by 120 m with junction pieces at the corners.
    xs, zs = (-60, 60), (-40, 120)
    for x in xs:
        loop.append(road_segment("z", x, zs[0] + 6, zs[1] - 6, "RoadX%d" % x))
    for z in zs:
        loop.append(road_segment("x", z, xs[0] + 6, xs[1] - 6, "RoadZ%d" % z))
    for x in xs:
        for z in zs:
            loop.append(inst("RoadJunction", "Corner_%d_%d" % (x, z), [x, 0, z]))
    kids.append(obj("Track", children=loop))
    kids.append(obj("Ground", [0, -0.5, 40], None, [600, 1, 600], [{"type": "BoxCollider"}]))
    kids.append(edge_walls(-300, 300, -260, 340))
    kids.append(obj("Grass", [0, 0, 40], None, [60, 1, 60], [mesh("Plane", "GrassGround")]))
    kids.append(obj("Ramp", [60, 0.9, 40], [-8, 0, 0], [10, 0.4, 14],
                    [mesh("Box", "Concrete"), {"type": "BoxCollider"}]))
    kids.append(obj("Pond", [0, 0.02, 40], children=[
        obj("Surface", [0, 0, 0], None, [6, 1, 8], [mesh("Plane", "Water"),
                                                    {"type": "WaterMover", "uvAnimationRate": [0.03, 0.06]}])]))
    kids.append(inst("SignalJunction", "Signals", [-60, 0, 120]))
    wps = [(-57, -37), (-57, 117), (57, 117), (57, -37)]
    kids.append(obj("Waypoints", children=[obj("W%d" % k, [x, 0.2, z]) for k, (x, z) in enumerate(wps)]))
    for k, (x, z) in enumerate(wps):
        kids.append(inst("BrakeZone", "Corner%d" % k, [x, 1.5, z]))
    for ci, (prefab, start) in enumerate((("AiCarYellow", 0), ("AiCarPurple", 2))):
        x, z = wps[start]
        nx, nz = wps[(start + 1) % 4]
        kids.append(inst(prefab, "Car%d" % ci, [x, 0, z], [0, math.degrees(math.atan2(nx - x, nz - z)), 0],
                         overrides=[{"path": "", "components": {"AiCar": {
                             "waypoints": ["@/World/Waypoints/W%d" % w for w in range(4)],
                             "currentWaypoint": (start + 1) % 4}}}]))
    for k in range(6):
        kids.append(inst("Tree", "Tree%d" % k, [-30 + 12 * k, 0, 10 + (k % 2) * 50]))
    kids.append(inst("BuildingShop", "Shop", [0, 0, -25], [0, 0, 0]))
    kids.append(inst("Bus0", "Bus0", [63, 0.4, 0]))
    objects = [
        obj("Sun", [0, 50, 0], [50, 125, 0], comps=[{"type": "Light", "intensity": 1.05,
                                                      "color": [1.0, 0.96, 0.88, 1.0]}]),
        obj("DriveCamera", [63, 5, -14], [15, 0, 0], tag="MainCamera", comps=[
            {"type": "Camera", "fieldOfView": 60, "farClipPlane": 600, "cullingMask": MAIN_MASK},
            {"type": "DrivingCamera", "target": "@/World/Bus0:VehicleController"}]),
        minimap_camera(True, (63, 120, 0)),
        obj("World", children=kids),
        obj("Canvas", comps=[{"type": "Canvas", "referenceResolution": [1280, 720], "matchWidthOrHeight": 0.5}],
            children=[
                drive_controls(),
                obj("Speed", comps=[rt((0.5, 0), (0.5, 0), (0, 60), (260, 90)), img((0, 0, 0, 0.55), "Rounded"),
                                    {"type": "SpeedReadout", "vehicle": "@/World/Bus0:VehicleController",
                                     "speedText": "@/Canvas/Speed/Value:Text", "gearText": "@/Canvas/Speed/Gear:Text"}],
                    children=[label("Value", "0 km/h", 40, anchors=((0, 0), (0.75, 1)), bold=True),
                              label("Gear", "1", 34, anchors=((0.75, 0), (1, 1)), color=(1, 0.85, 0.3, 1))]),
                minimap(),
                label("Title", "Test track", 30, anchors=((0, 1), (0, 1)), pos=(150, -40), sz=(280, 60),
                      bold=True),
            ]),
    ]
    objects[2]["components"][1]["player"] = "@/World/Bus0"
    return {"objects": objects}


# ---------------------------------------------------------------------------------------------
# The level table's own shorthand: stops and volumes at lane points with a heading

def fwd(p, d):
    fx, fz = yaw_vec(p[2])
    return [p[0] + fx * d, p[1] + fz * d, p[2]]


def right(p, d):
    fx, fz = yaw_vec(p[2])
    return [p[0] + fz * d, p[1] - fx * d, p[2]]


def stop_items(kind, p):
    """A stop at lane point p (the bus door stops there): the volume just ahead of it."""
    vol = fwd(p, 3.1)
    return [[kind, vol]]


def passenger_pose(p):
    q = right(p, 5.5)
    return [q[0], q[1], p[2] - 90]


def expand(table):
    """Turns the table's stops into volumes, poses and marker steps."""
    for lv in table["summer"]:
        chain = []
        stops = lv.get("stops", [])
        for k, st in enumerate(stops):
            kind, p = st[0], st[1]
            items = stop_items(kind, p)
            if kind == "PickupPoint":
                if "passenger1" not in lv:
                    lv["passenger1"] = passenger_pose(p)
                elif "passenger2" not in lv:
                    lv["passenger2"] = passenger_pose(p)
            chain.append({"name": kind, "items": items})
        # The drop-off and the second pickup show together, the drop-off first on the way.
        merged = []
        for st in chain:
            if merged and merged[-1]["name"] == "EndPointFirst" and st["name"] == "PickupPoint":
                merged[-1]["items"] += st["items"]
                merged[-1]["name"] = "DropAndPickup"
            else:
                merged.append(st)
        lv["chain"] = merged
        lv.setdefault("passenger1", passenger_pose(lv["start"]))
        if "cargo" in lv:
            c = lv["cargo"]
            c["load"] = fwd(c["load"], 6)
            c["unload"] = fwd(c["unload"], 6)
            c["park"] = stop_items("EndPoint", c["park"])
    return table


# ---------------------------------------------------------------------------------------------
# docs/levels.md

def levels_doc(table):
    lines = ["# Levels", "",
             "Generated by `scripts/gen_gameplay.py` from `scripts/levels.json`; edit the table, not this page.",
             "Positions are metres in the town (x east, z north). The town has roads every 80 m on both axes,",
             "a river (x 105 to 135) crossed by bridges, and a snowy district north of z = 40.", "",
             "## Summer", "",
             "| level | mission | start | volumes in order | markers | stands and stations | hazards | route guide |",
             "|---|---|---|---|---|---|---|---|"]
    for lv in table["summer"]:
        vols = []
        for st in lv["chain"]:
            for it in st["items"]:
                vols.append("%s (%d, %d)" % (it[0], it[1][0], it[1][1]))
        if lv.get("cargo"):
            c = lv["cargo"]
            vols.append("load %s (%d, %d)" % (c["kind"], c["load"][0], c["load"][1]))
            vols.append("unload (%d, %d)" % (c["unload"][0], c["unload"][1]))
            vols.append("EndPoint (%d, %d)" % (c["park"][0][1][0], c["park"][0][1][1]))
        props = lv.get("props", [])
        stations = [p for p in props if p[0] in ("GasStationPoint", "ActivatePumpPoint", "RepairPoint", "CarWashPoint")]
        hazards = [p for p in props if p[0] in ("Hurdle", "RoadFailed", "TerrainMound", "WaterPond")]
        for st in stations:
            vols.append("%s (%d, %d)" % (st[0], st[1][0], st[1][1]))
        stand = ("cargo: %s" % lv["cargo"]["kind"]) if lv.get("cargo") else ""
        stand_s = ", ".join(x for x in [stand] + sorted({s[0].replace("Point", "") for s in stations}) if x)
        hz = ", ".join("%s x%d" % (h, sum(1 for p in hazards if p[0] == h)) for h in sorted({p[0] for p in hazards}))
        cps = sum(len(st["items"]) for st in lv["chain"]) + (1 if lv.get("cargo") else 0)
        lines.append("| %d | %s | (%d, %d) | %s | %d | %s | %s | %s |" % (
            lv["level"], lv["mission"], lv["start"][0], lv["start"][1], "; ".join(vols) or "-", cps,
            stand_s or "-", hz or "river", "at start" if lv["mission"] in SHOWN_AT_START else "at pickup"))
    lines += ["", "## Winter", "",
              "Each Winter level starts with the bus held and a GO button; the countdown runs from the start.", "",
              "| level | countdown | start | finish | hazards |", "|---|---|---|---|---|"]
    for lv in table["winter"]:
        m, s = COUNTDOWN[lv["level"] - 1]
        hazards = lv.get("props", [])
        hz = ", ".join("%s x%d" % (h, sum(1 for p in hazards if p[0] == h)) for h in sorted({p[0] for p in hazards}))
        lines.append("| %d | %d:%02d | (%d, %d) | (%d, %d) | %s |" % (
            lv["level"], m, s, lv["start"][0], lv["start"][1], lv["finish"][0], lv["finish"][1], hz or "river"))
    lines += ["", "## Free mode", "", "Start at (%d, %d); no goal." % tuple(table["free"]["start"][:2]), ""]
    return "\n".join(lines)


SHOWN_AT_START = {"destination", "repair", "refuel", "car wash", "oil change"}
COUNTDOWN = [(3, 0), (3, 0), (4, 0), (4, 0), (4, 30), (4, 30), (4, 30), (5, 0), (5, 0), (5, 0), (5, 0),
             (5, 30), (5, 30), (6, 0), (6, 0)]


def level_rule(name):
    """An int constant of the game's level rules (src/state/level_rules.h), a number or another
    constant's name."""
    text = open(os.path.join(ROOT, "src", "state", "level_rules.h")).read()
    m = re.search(r"\b%s\s*=\s*(\w+)\s*;" % name, text)
    if not m:
        raise SystemExit("gen_gameplay: %s not found in src/state/level_rules.h" % name)
    value = m.group(1)
    return int(value) if value.isdigit() else level_rule(value)


def check_level_rules(table):
    """The level table and the countdown above against the game's own rules (state/level_rules.h)."""
    text = open(os.path.join(ROOT, "src", "state", "level_rules.h")).read()
    constant = level_rule

    rows = re.search(r"kWinterCountdown\[\]\s*=\s*\{(.*?)\};", text, re.S)
    if not rows:
        raise SystemExit("gen_gameplay: kWinterCountdown not found in src/state/level_rules.h")
    presets, first = [], 1
    for last, minutes, seconds in re.findall(r"\{\s*(\d+)\s*,\s*(\d+)\s*,\s*(\d+)\s*\}", rows.group(1)):
        presets += [(int(minutes), int(seconds))] * (int(last) - first + 1)
        first = int(last) + 1
    problems = []
    if len(table["summer"]) != constant("kSummerLastLevel"):
        problems.append("%d Summer levels, but kSummerLastLevel is %d" %
                        (len(table["summer"]), constant("kSummerLastLevel")))
    if len(table["winter"]) != constant("kFinishLastLevel"):
        problems.append("%d Winter levels, but a finish unlocks up to kFinishLastLevel %d" %
                        (len(table["winter"]), constant("kFinishLastLevel")))
    if constant("kWinterMissionLastLevel") > len(table["winter"]):
        problems.append("kWinterMissionLastLevel lies past the last Winter level")
    if presets != COUNTDOWN:
        problems.append("the countdown table differs from kWinterCountdown: %s" % presets)
    if len(COUNTDOWN) != len(table["winter"]):
        problems.append("%d countdown rows for %d Winter levels" % (len(COUNTDOWN), len(table["winter"])))
    if problems:
        raise SystemExit("gen_gameplay: the level table breaks the game's level rules "
                         "(src/state/level_rules.h): " + "; ".join(problems))


# ---------------------------------------------------------------------------------------------

def outputs():
    table = json.load(open(os.path.join(ROOT, "scripts", "levels.json")))
    check_level_rules(table)
    table = expand(table)
    files = {}
    for i, b in enumerate(BUSES):
        files["assets/prefabs/Bus%d.json" % i] = bus_prefab(i, b)
    for name, doc in list(town_prefabs().items()) + list(mission_prefabs().items()):
        files["assets/prefabs/%s.json" % name] = doc
    files["assets/scenes/TestTrack.json"] = test_track()
    scene = gameplay(table)
    for o in scene["objects"]:
        if o.get("name") == "Passengers":
            for p in o["children"]:
                p["overrides"] = passenger_overrides()
    files["assets/scenes/GamePlay.json"] = scene
    files["docs/levels.md"] = levels_doc(table)
    return files


def render(doc):
    if isinstance(doc, str):
        return doc
    return json.dumps(doc, indent=1) + "\n"


def write_outputs(files, script):
    """Writes the generated files, or with --check lists those that differ; the exit status."""
    ap = argparse.ArgumentParser(description=script)
    ap.add_argument("--check", action="store_true")
    ap.add_argument("--out", default=ROOT)
    args = ap.parse_args()
    stale = []
    for rel, doc in sorted(files.items()):
        text = render(doc)
        path = os.path.join(args.out, rel)
        if args.check:
            try:
                same = open(path).read() == text
            except OSError:
                same = False
            if not same:
                stale.append(rel)
            continue
        os.makedirs(os.path.dirname(path), exist_ok=True)
        with open(path, "w") as f:
            f.write(text)
    if stale:
        print("out of date (run %s): %s" % (script, ", ".join(stale)), file=sys.stderr)
        return 1
    return 0


def main():
    return write_outputs(outputs(), "scripts/gen_gameplay.py")


if __name__ == "__main__":
    sys.exit(main())
