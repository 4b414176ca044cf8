#!/usr/bin/env python3
"""Builds the menu content: the "MainMenu" scene (the garage set, the main buttons and every
panel), the garage's bus models (the play scene's buses without their driving parts), the
sliced UI sprites and the garage's materials.

    python3 scripts/gen_menu.py           # writes every file
    python3 scripts/gen_menu.py --check   # exit 1 if a written file differs from this script

Each panel is one function below; a panel that is filled later gets its widgets there. Edit
this script, never the generated JSON. The pictures come from scripts/gen_menu_art.py.
"""
import copy
import json
import math
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import gen_gameplay as g  # noqa: E402  (the shared builders: obj, inst, box, rt, binding, ...)
from gen_gameplay import FULL, CENTER, obj, inst, box, rt, binding, prefab_doc  # noqa: E402

ROOT = g.ROOT

# ---------------------------------------------------------------------------------------------
# The garage's vehicles: the play scene's four buses in the same order. The first is owned from
# the start; the others cost what a few levels pay (docs/menu.md).

GARAGE = [
    # name, price, speed, power, brakes, seats (0..1 for the bars)
    ("CITY HOPPER", 0, 0.55, 0.45, 0.6, 0.5),
    ("METRO LINER", 1500, 0.7, 0.6, 0.65, 0.65),
    ("COUNTRY CRUISER", 3000, 0.8, 0.78, 0.72, 0.8),
    ("GRAND TOURER", 5000, 0.92, 0.95, 0.85, 1.0),
]
STAND = (0.0, 3.0, 0.0)  # where the garage places the shown model
BUS_YAW = 50.0  # the front turned toward the menu's camera and the buttons


def look(pos, at):
    """Euler degrees [pitch, yaw, 0] of a camera at `pos` looking at `at` (+z forward, pitch down)."""
    dx, dy, dz = (at[k] - pos[k] for k in range(3))
    yaw = math.degrees(math.atan2(dx, dz)) % 360
    pitch = -math.degrees(math.atan2(dy, math.hypot(dx, dz)))
    return [round(pitch, 2), round(yaw, 2), 0]

# ---------------------------------------------------------------------------------------------
# Look

NAVY = (0.07, 0.1, 0.2, 1)
WHITE = (1, 1, 1, 1)
SOFT = (0.78, 0.84, 0.95, 1)
GOLD = (1.0, 0.78, 0.16, 1)
GREEN = (0.2, 0.78, 0.33, 1)
ORANGE = (1.0, 0.6, 0.12, 1)
BLUE = (0.2, 0.52, 0.98, 1)
PURPLE = (0.56, 0.38, 0.96, 1)
RED = (0.93, 0.27, 0.27, 1)
GREY = (0.42, 0.47, 0.58, 1)
SHADOW = (0, 0, 0.05, 0.55)
TOP_LEFT = ((0, 1), (0, 1))
TOP_RIGHT = ((1, 1), (1, 1))
TOP = ((0.5, 1), (0.5, 1))
BOTTOM = ((0.5, 0), (0.5, 0))
BOTTOM_RIGHT = ((1, 0), (1, 0))
LEFT = ((0, 0.5), (0, 0.5))
RIGHT = ((1, 0.5), (1, 0.5))
MENU = "@/MainMenuController"


def image(sprite, color=WHITE, sliced=False, raycast=True, **kw):
    c = {"type": "Image", "sprite": sprite, "color": list(color)}
    if sliced:
        c["imageType"] = "Sliced"
    if not raycast:
        c["raycastTarget"] = False
    c.update(kw)
    return c


def text(value, size, color=WHITE, align="MiddleCenter", bold=True, shadow=True, outline=False):
    c = {"type": "Text", "text": value, "fontSize": size, "color": list(color), "alignment": align,
         "bold": bold, "wrap": False}
    if shadow:
        c["shadowColor"] = list(SHADOW)
        c["shadowOffset"] = [0, -max(2, size // 12)]
    if outline:
        c["outlineColor"] = [0.05, 0.07, 0.16, 1]
        c["outlineWidth"] = max(2, size // 16)
    return c


def label(name, value, size, anchors=FULL, pos=(0, 0), sz=(0, 0), **kw):
    return obj(name, comps=[rt(anchors[0], anchors[1], pos, sz), text(value, size, **kw)])


def paragraph(name, value, size, anchors=FULL, pos=(0, 0), sz=(0, 0), color=SOFT):
    c = text(value, size, color=color, bold=False, shadow=False)
    c["wrap"] = True
    c["lineSpacing"] = 1.15
    return obj(name, comps=[rt(anchors[0], anchors[1], pos, sz), c])


def picture(name, sprite, anchors=CENTER, pos=(0, 0), size=(64, 64), color=WHITE, active=None, pivot=None,
            extra=None):
    return obj(name, active=active, comps=[rt(anchors[0], anchors[1], pos, size, pivot),
                                           image(sprite, color, raycast=False)] + (extra or []))


def menu_action(action):
    return binding(MENU, "MainMenuController", "GenericFunctionMainMenu", action)


def set_active(path, on):
    return binding(path, "GameObject", "SetActive", on)


def garage_call(operation):
    return binding("@/Garage/VehicleSelection", "VehicleSelectionController", operation)


def turntable(on):
    return binding("@/Garage/CameraRig", "RotateCamers", "SetEnabled", on)


def button(name, value, icon, anchors, pos, size, color, clicks, font=30, active=None, pivot=None,
           extra=None, children=None):
    """A rounded, shaded button tinted `color`, with an icon at its left and a label."""
    w, h = size
    kids = []
    if icon:
        s = min(h * 0.56, 56)
        kids.append(picture("Icon", "icon_" + icon, ((0, 0.5), (0, 0.5)), (h * 0.45 + 4, 0), (s, s)))
    if value:
        left = h * 0.8 if icon else 0
        kids.append(obj("Label", comps=[rt((0, 0), (1, 1), (left / 2, 2), (-left - 16, 0)), text(value, font)]))
    kids += children or []
    comps = [rt(anchors[0], anchors[1], pos, size, pivot), image("Button", color, sliced=True),
             {"type": "Button", "onClick": clicks, "pressedColor": [0.75, 0.75, 0.75, 1]}]
    return obj(name, active=active, comps=comps + (extra or []), children=kids)


def on_back(node):
    """Escape (a phone's back button), or a game controller's B, presses this button when it is
    the topmost uncovered one that carries the key: the way out of the panel in front."""
    node.setdefault("components", []).append({"type": "PressOnKey", "key": "Escape", "controllerButton": "B"})
    return node


def round_button(name, icon, anchors, pos, color, clicks, size=84, caption=None, active=None, extra=None,
                 icon_extra=None):
    kids = [picture("Icon", "icon_" + icon, CENTER, (0, 2), (size * 0.54, size * 0.54), extra=icon_extra)]
    if caption:
        kids.append(label("Caption", caption, 15, ((0.5, 0), (0.5, 0)), (0, -14), (160, 24), color=SOFT))
    comps = [rt(anchors[0], anchors[1], pos, (size, size)), image("Button", color, sliced=True),
             {"type": "Button", "onClick": clicks, "pressedColor": [0.75, 0.75, 0.75, 1]}]
    return obj(name, active=active, comps=comps + (extra or []), children=kids)


def coin_counter(name, text_name, anchors, pos, width=230, plus=None):
    kids = [picture("Coin", "icon_coin", LEFT, (4, 0), (58, 58), pivot=(0, 0.5)),
            obj(text_name, comps=[rt((0, 0), (1, 1), (20, 2), (-70, 0)), text("0", 30, color=GOLD)])]
    if plus:
        kids.append(plus)
    return obj(name, comps=[rt(anchors[0], anchors[1], pos, (width, 56), (1, 1)),
                            image("Bar", (1, 1, 1, 0.96), sliced=True, raycast=False)], children=kids)


def panel_box(name, size, children, title=None, close=None, pos=(0, 0), color=WHITE):
    kids = []
    if title:
        kids.append(obj("TitleBar", comps=[rt((0, 1), (1, 1), (0, -36), (-24, 62)), image("Bar", (0.85, 0.9, 1, 1), sliced=True, raycast=False)],
                        children=[label("Title", title, 34, outline=True)]))
    kids += children
    if close:
        kids.append(on_back(round_button("Close", "close", TOP_RIGHT, (-6, -6), RED, close, size=60)))
    return obj(name, comps=[rt(CENTER[0], CENTER[1], pos, size), image("Panel", color, sliced=True)], children=kids)


def modal(name, box_, active=False, dim=0.62, extra=None):
    """A full-screen dimmer that takes every press, with its dialog in the middle."""
    return obj(name, active=active, comps=[rt(*FULL), image("White", (0.01, 0.02, 0.06, dim))] + (extra or []),
               children=[box_])


# ---------------------------------------------------------------------------------------------
# Sprites and materials

def sprites():
    s = {}
    # The rounded skins are sliced: their corners keep their size whatever the widget's size.
    s["Panel"] = {"texture": "ui_panel", "border": [30, 30, 30, 30]}
    s["Button"] = {"texture": "ui_button", "border": [32, 32, 32, 32]}
    s["Bar"] = {"texture": "ui_bar", "border": [20, 20, 20, 20]}
    s["Rim"] = {"texture": "ui_rim", "border": [32, 32, 32, 32]}
    s["LevelWinter"] = {"texture": "level_winter", "border": [40, 40, 40, 40]}
    return {"assets/textures/%s.json" % k: v for k, v in s.items()}


def materials():
    m = {
        "GarageFloor": {"textures": {"_MainTex": {"texture": "garage_floor", "scale": [8, 8]}},
                        "colors": {"_Color": [0.5, 0.54, 0.6, 1]}},
        "GarageWall": {"colors": {"_Color": [0.2, 0.24, 0.33, 1]}},
        "GarageWallDark": {"colors": {"_Color": [0.12, 0.15, 0.22, 1]}},
        "GarageDoor": {"colors": {"_Color": [0.36, 0.42, 0.52, 1]}},
        "GarageLightStrip": {"shading": "Unlit", "colors": {"_Color": [0.85, 0.93, 1.0, 1]}},
        "GarageAccent": {"shading": "Unlit", "colors": {"_Color": [1.0, 0.62, 0.12, 1]}},
        "StandTop": {"colors": {"_Color": [0.16, 0.18, 0.24, 1]}},
        "StandRing": {"shading": "Unlit", "colors": {"_Color": [0.25, 0.62, 1.0, 1]}},
        "GarageShadow": {"shading": "Unlit", "blend": "Transparent",
                         "textures": {"_MainTex": {"texture": "soft_shadow"}},
                         "colors": {"_Color": [0, 0, 0, 0.75]}},
    }
    return {"assets/materials/%s.json" % k: v for k, v in m.items()}


# ---------------------------------------------------------------------------------------------
# The garage's bus models: the play scene's bus prefabs with only what is drawn

HIDDEN_PARTS = {"CargoHolder", "MapMarker", "CutScene", "Particles", "DoorTrigger", "PickCamera", "Seat",
                "DoorTarget", "SpotLeft", "SpotRight"}


def visual(node):
    """The node with only its mesh renderers; none when nothing below it is drawn."""
    if node.get("name") in HIDDEN_PARTS or node.get("active") is False:
        return None
    out = {k: v for k, v in node.items() if k not in ("components", "children", "tag", "layer")}
    comps = [c for c in node.get("components", []) if c.get("type") == "MeshRenderer"]
    kids = [k for k in (visual(c) for c in node.get("children", [])) if k]
    if comps:
        out["components"] = comps
    if kids:
        out["children"] = kids
    return out if comps or kids else None


def bus_models():
    files = {}
    for i in range(len(GARAGE)):
        with open(os.path.join(ROOT, "assets", "prefabs", "Bus%d.json" % i)) as f:
            bus = json.load(f)["objects"][0]
        model = visual(copy.deepcopy(bus))
        model["name"] = "BusModel%d" % i
        files["assets/prefabs/BusModel%d.json" % i] = prefab_doc(model)
    return files


# ---------------------------------------------------------------------------------------------
# The 3D garage

def garage_set():
    W, D, H = 40.0, 40.0, 14.0  # hall width, depth, height; the stand is in the middle
    y0 = STAND[1] - 0.3  # floor level: the stand's top is at the garage's stand height
    kids = [
        obj("Floor", [0, y0, 0], None, [W / 10, 1, D / 10], [g.mesh("Plane", "GarageFloor")]),
        box("BackWall", [0, y0 + H / 2, -D / 2], [W, H, 0.5], "GarageWall"),
        box("LeftWall", [-W / 2, y0 + H / 2, 0], [0.5, H, D], "GarageWall"),
        box("RightWall", [W / 2, y0 + H / 2, 0], [0.5, H, D], "GarageWall"),
        box("FrontWall", [0, y0 + H / 2, D / 2], [W, H, 0.5], "GarageWallDark"),
        box("Ceiling", [0, y0 + H, 0], [W, 0.3, D], "GarageWallDark"),
        # A cylinder is 2 high: half the scale is the height.
        box("Stand", [0, y0 + 0.15, 0], [11, 0.15, 11], "StandTop", m="Cylinder"),
        box("StandRing", [0, y0 + 0.12, 0], [11.6, 0.12, 11.6], "StandRing", m="Cylinder"),
        obj("BusShadow", [0, STAND[1] + 0.02, 0], [0, BUS_YAW, 0], [0.9, 1, 1.6], [g.mesh("Plane", "GarageShadow")]),
        box("Door", [0, y0 + 4.5, -D / 2 + 0.3], [16, 9, 0.2], "GarageDoor"),
    ]
    for k in range(8):  # the roller door's slats
        kids.append(box("Slat%d" % k, [0, y0 + 0.6 + k * 1.1, -D / 2 + 0.45], [15.6, 0.12, 0.1], "GarageWallDark"))
    for k, x in enumerate((-12, -4, 4, 12)):  # light strips in the ceiling
        kids.append(box("Strip%d" % k, [x, y0 + H - 0.2, 0], [0.6, 0.1, D - 4], "GarageLightStrip"))
    for k, x in enumerate((-W / 2 + 0.3, W / 2 - 0.3)):  # an accent line along the side walls
        kids.append(box("Accent%d" % k, [x, y0 + 2.2, 0], [0.1, 0.25, D], "GarageAccent"))
    kids.append(box("AccentBack", [0, y0 + 9.6, -D / 2 + 0.3], [W, 0.25, 0.1], "GarageAccent"))
    kids += [
        obj("KeyLight", [0, 20, 0], [50, 200, 0], comps=[
            {"type": "Light", "intensity": 1.0, "color": [1.0, 0.97, 0.92, 1.0]}]),
        obj("FillLight", [0, y0 + 9, 8], comps=[
            {"type": "Light", "lightType": "Point", "intensity": 1.1, "range": 30, "color": [0.7, 0.82, 1.0, 1.0]}]),
    ]
    # The shown bus first; browsing places each at the stand.
    models = [inst("BusModel%d" % i, "Bus%d" % i, [0, 0, 0], [0, BUS_YAW, 0], active=(i == 0))
              for i in range(len(GARAGE))]
    kids.append(obj("VehicleModels", list(STAND), children=models))
    kids.append(obj("OrbitPivot", [0, STAND[1] + 1.6, 0]))
    # The camera rig turns slowly around the stand; the anchors turn with it, so the garage
    # camera's flights between them and the turn add up.
    # The world is left-handed: looking toward -z, +x is on the screen's left.
    views = [("CamAnchor0", [5.0, 5.6, 13.5], [4.2, 4.0, 0]),  # the menu's view, the bus on the right
             ("CamAnchor1", [-15.0, 5.5, 3.0], [0, 4.0, 0]),  # side
             ("CamAnchor2", [11.0, 7.0, -12.0], [0, 4.0, 0]),  # rear quarter
             ("CamAnchor3", [-5.0, 4.4, 10.5], [0, 4.4, 0])]  # close to the front
    anchors = [(n, p, look(p, at)) for n, p, at in views]
    rig = [obj(n, p, r) for n, p, r in anchors]
    rig.insert(0, obj("Main Camera", anchors[0][1], anchors[0][2], tag="MainCamera", comps=[
        {"type": "Camera", "fieldOfView": 60, "farClipPlane": 120, "clearFlags": "SolidColor",
         "backgroundColor": [0.05, 0.07, 0.12, 1]},
        {"type": "StoreCamera", "targets": ["@/Garage/CameraRig/%s" % a[0] for a in anchors]}]))
    # It turns only while the garage panel is open, so that the main menu rests when idle.
    kids.append(obj("CameraRig", comps=[{"type": "RotateCamers", "VehicleModels": "@/Garage/VehicleModels",
                                         "cameraRotateSpeed": 2.5, "enabled": False}], children=rig))
    # Free look in the garage: an orbit camera that a drag turns and the wheel or a pinch moves.
    kids.append(obj("Camera-4-Orbit", [0, 8, 16], active=False, comps=[
        {"type": "Camera", "fieldOfView": 55, "farClipPlane": 120, "clearFlags": "SolidColor",
         "backgroundColor": [0.05, 0.07, 0.12, 1]},
        {"type": "CameraMove", "target": "@/Garage/OrbitPivot", "isGarage": True, "canDrag": True,
         "distance": 15, "minDistance": 9, "maxDistance": 22, "xSpeed": 12, "ySpeed": 6, "pinchSpeed": 0.6,
         "yMinLimit": 5, "yMaxLimit": 60, "newXValue": 200}]))
    kids.append(garage_controller())
    return obj("Garage", comps=[{"type": "DragCamera", "cm": "@/Garage/Camera-4-Orbit:CameraMove"}], children=kids)


def garage_controller():
    panel_path = "@/Canvas/StorePanel"
    return obj("VehicleSelection", comps=[{
        "type": "VehicleSelectionController",
        "TotalCoinsText": panel_path + "/TopBar/Coins/CoinsText:Text",
        "VehiclePriceText": panel_path + "/Bottom/Buy/Price/PriceText:Text",
        "BuyButton": panel_path + "/Bottom/Buy",
        "PlayButton": panel_path + "/Bottom/Play",
        "PriceText": panel_path + "/Bottom/Buy/Price",
        "MoneyIcon": panel_path + "/Bottom/Buy/Price/Coin",
        "BuyDlg": panel_path + "/BuyDlg",
        "CoinPanel": panel_path + "/CoinPanel",
        "Vehicles_List": [{"Vehicles": "@/Garage/VehicleModels/Bus%d" % i, "ID": i, "_VehiclePrice": v[1]}
                          for i, v in enumerate(GARAGE)],
        "VehicleModels": "@/Garage/VehicleModels",
        "VehicleValues": panel_path + "/Stats",
        "LastIndex": len(GARAGE),
        "VehicleID": 0,
        "VehiclesLockImage": panel_path + "/Lock",
        "MainMenuPannel": "@/Canvas/MenuPanel",
        "VehicleSelectionPannel": panel_path,
        "LevelSelectionPannel": "@/Canvas/LevelSelectionPanel",
    }])


# ---------------------------------------------------------------------------------------------
# The canvas: the main buttons and the panels

def top_bar_menu():
    plus = round_button("WatchVideo", "play", RIGHT, (22, 0), GREEN, [], size=46,
                        extra=[{"type": "WatchVideo", "RewadFunction": [menu_action("WatchVideo")]}])
    return [
        obj("Logo", comps=[rt(TOP_LEFT[0], TOP_LEFT[1], (40, -34), (520, 130), (0, 1))], children=[
            label("Title", "COACHLINE", 76, pos=(0, 20), color=GOLD, align="MiddleLeft", outline=True),
            label("Subtitle", "BUS DRIVING SIMULATOR", 24, anchors=((0, 0), (1, 0)), pos=(6, 8), sz=(0, 30),
                  color=SOFT, align="MiddleLeft")]),
        coin_counter("Coins", "CoinsText", TOP_RIGHT, (-150, -30), plus=plus),
        round_button("Settings", "gear", TOP_RIGHT, (-70, -58), GREY, [menu_action("Settings")], size=64),
    ]


def menu_panel():
    col = ((0, 0.5), (0, 0.5))
    main = [
        button("Play", "PLAY", "play", col, (230, 60), (380, 108), GREEN, [menu_action("LevelSelection")], font=44),
        button("Garage", "GARAGE", "garage", col, (230, -62), (380, 84), ORANGE,
               [menu_action("VehicleSelection"), turntable(True)], font=32),
        button("Shop", "SHOP", "cart", col, (230, -160), (380, 84), BLUE, [menu_action("Shop")], font=32),
    ]
    gift = picture("Gift", "icon_gift", LEFT, (44, 2), (50, 50), color=GOLD)
    main.append(obj("DailyReward", comps=[
        rt(col[0], col[1], (230, -254), (380, 70)), image("Button", PURPLE, sliced=True),
        {"type": "Button", "onClick": [menu_action("DailyReward")], "pressedColor": [0.75, 0.75, 0.75, 1]}],
        children=[gift, label("Label", "FREE  +200", 28, pos=(30, 2), sz=(-80, 0))]))
    corner = [("DailyRewards", "gift", "DAILY", ORANGE), ("Rateus", "star", "RATE", GOLD),
              ("MoreGame", "more", "MORE", BLUE), ("Share", "share", "SHARE", GREEN), ("Exit", "power", "EXIT", RED)]
    row = []
    for k, (action, icon, caption, color) in enumerate(corner):
        clicks = [menu_action(action)] if action != "Share" else [
            binding("@/Canvas/MenuPanel/Corner/Share", "SocialMedia_Sharing", "ShareOnAllAppsInstalled"),
            menu_action("Share")]
        extra = [{"type": "SocialMedia_Sharing", "name": "Drive the town's buses in Coachline!"}] \
            if action == "Share" else None
        row.append(round_button(action, icon, BOTTOM_RIGHT, (-70 - (len(corner) - 1 - k) * 104, 74), color, clicks,
                                size=80, caption=caption, extra=extra))
        if action == "Exit":
            on_back(row[-1])
    corner_row = obj("Corner", comps=[rt(*FULL)], children=row)
    return obj("MenuPanel", comps=[rt(*FULL)], children=top_bar_menu() + main + [corner_row])


def stat_bar(name, icon, value, y):
    return obj(name, comps=[rt((0, 1), (1, 1), (0, y), (-40, 44))], children=[
        picture("Icon", "icon_" + icon, LEFT, (22, 0), (34, 34), color=SOFT),
        label("Name", name.upper(), 18, anchors=((0, 0.5), (0, 0.5)), pos=(110, 0), sz=(110, 30), color=SOFT,
              align="MiddleLeft"),
        obj("Track", comps=[rt((0, 0.5), (1, 0.5), (92, 0), (-196, 16)), image("Button", (0.2, 0.25, 0.38, 1),
                                                                            sliced=True, raycast=False, borderScale=0.25)],
            children=[obj("Fill", comps=[rt((0, 0), (value, 1), (0, 0), (0, 0)),
                                         image("Button", GOLD, sliced=True, raycast=False, borderScale=0.25)])]),
    ])


def stats_panels():
    panels = []
    for i, (name, price, speed, power, brakes, seats) in enumerate(GARAGE):
        panels.append(obj("Bus%d" % i, active=(i == 0), comps=[rt(*FULL)], children=[
            label("Name", name, 30, anchors=((0, 1), (1, 1)), pos=(0, -34), sz=(-30, 44), color=GOLD),
            stat_bar("Speed", "gauge", speed, -92),
            stat_bar("Power", "bolt", power, -140),
            stat_bar("Brakes", "shield", brakes, -188),
            stat_bar("Seats", "seat", seats, -236)]))
    return obj("Stats", comps=[rt(LEFT[0], LEFT[1], (36, 20), (400, 270), (0, 0.5)),
                               image("Panel", (1, 1, 1, 0.94), sliced=True, raycast=False)], children=panels)


def buy_dialog():
    box_ = panel_box("Box", (560, 330), title="BUY THIS BUS?", children=[
        paragraph("Message", "Spend coins on this bus? It stays yours for good.", 24, ((0, 0.5), (1, 0.5)),
                  (0, 38), (-80, 70)),
        button("Yes", "BUY", "check", BOTTOM, (-125, 66), (220, 80), GREEN, [garage_call("OnBuyYes")]),
        on_back(button("No", "CANCEL", "close", BOTTOM, (125, 66), (220, 80), GREY,
                       [set_active("@/Canvas/StorePanel/BuyDlg", False)], font=26))])
    return modal("BuyDlg", box_)


def not_enough_dialog():
    close = [set_active("@/Canvas/StorePanel/CoinPanel", False), set_active("@/Canvas/StorePanel/BuyDlg", False)]
    box_ = panel_box("Box", (560, 330), title="NOT ENOUGH COINS", children=[
        picture("Coin", "icon_coin", CENTER, (0, 44), (84, 84)),
        paragraph("Message", "You need more coins than the price. Drive levels to earn them!", 22,
                  ((0, 0.5), (1, 0.5)), (0, -34), (-80, 60)),
        on_back(button("Ok", "OK", None, BOTTOM, (0, 64), (220, 80), BLUE, close))])
    return modal("CoinPanel", box_, dim=0.5)


def store_panel():
    back = on_back(round_button("Back", "back", TOP_LEFT, (72, -58), GREY, [garage_call("OnBack"), turntable(False)],
                                size=72))
    title = label("Title", "GARAGE", 54, TOP, (0, -58), (500, 80), color=GOLD, outline=True)
    top = obj("TopBar", comps=[rt(*FULL)], children=[back, title, coin_counter("Coins", "CoinsText", TOP_RIGHT,
                                                                                (-36, -30))])
    arrows = [round_button("Previous", "left", LEFT, (500, -10), (1, 1, 1, 0.9), [garage_call("Previous")], size=86,
                           icon_extra=None),
              round_button("Next", "right", RIGHT, (-80, -10), (1, 1, 1, 0.9), [garage_call("Next")], size=86)]
    for a in arrows:
        a["children"][0]["components"][1]["color"] = list(NAVY)
    lock = obj("Lock", active=False, comps=[rt(CENTER[0], CENTER[1], (180, 40), (150, 150))], children=[
        obj("Disc", comps=[rt(*FULL), image("Circle", (0.02, 0.03, 0.08, 0.6), raycast=False)]),
        picture("Icon", "icon_lock", CENTER, (0, 8), (84, 84), color=GOLD),
        label("Label", "LOCKED", 22, ((0.5, 0), (0.5, 0)), (0, 24), (150, 30), color=GOLD)])
    # The price goes with the buy button: both show only for a vehicle not yet owned.
    price = obj("Price", comps=[rt(LEFT[0], LEFT[1], (-20, 0), (250, 76), (1, 0.5)),
                                image("Bar", (1, 1, 1, 0.96), sliced=True)], children=[
        picture("Coin", "icon_coin", LEFT, (40, 0), (54, 54)),
        obj("PriceText", active=False, comps=[rt((0, 0), (1, 1), (26, 2), (-90, 0)), text("0", 36, color=GOLD)])])
    bottom = obj("Bottom", comps=[rt(BOTTOM[0], BOTTOM[1], (180, 0), (0, 0))], children=[
        button("Buy", "BUY", "cart", BOTTOM, (120, 70), (230, 90), ORANGE, [garage_call("OnBuy")], font=38,
               active=False, children=[price]),
        button("Play", "DRIVE", "play", BOTTOM, (0, 70), (320, 100), GREEN, [garage_call("OnPlay"), turntable(False)],
               font=42)])
    views = round_button("View", "camera", BOTTOM_RIGHT, (-70, 74), BLUE,
                         [binding("@/Garage/CameraRig/Main Camera", "StoreCamera", "Next")], size=80, caption="VIEW")
    free = round_button("FreeLook", "bus", BOTTOM_RIGHT, (-174, 74), PURPLE,
                        [set_active("@/Garage/CameraRig/Main Camera", False), set_active("@/Garage/Camera-4-Orbit", True),
                         set_active("@/Canvas/StorePanel/Bottom", False),
                         set_active("@/Canvas/StorePanel/FreeLookBar", True)], size=80, caption="360")
    free_bar = obj("FreeLookBar", active=False, comps=[rt(*FULL)], children=[
        label("Hint", "DRAG TO TURN  -  WHEEL OR PINCH TO ZOOM", 22, BOTTOM, (0, 180), (800, 34), color=SOFT),
        on_back(button("Done", "DONE", "check", BOTTOM, (0, 70), (240, 84), GREEN,
                       [set_active("@/Garage/Camera-4-Orbit", False), set_active("@/Garage/CameraRig/Main Camera", True),
                        set_active("@/Canvas/StorePanel/Bottom", True),
                        set_active("@/Canvas/StorePanel/FreeLookBar", False)], font=32))])
    return obj("StorePanel", active=False, comps=[rt(*FULL)], children=[
        top, stats_panels(), lock] + arrows + [bottom, views, free, free_bar, buy_dialog(), not_enough_dialog()])


def slider(name, y, label_text, icon):
    path = "@/Canvas/SeetingPanel/Box/%s" % name
    return obj(name, comps=[rt((0, 1), (1, 1), (0, y), (-60, 64))], children=[
        picture("Icon", "icon_" + icon, LEFT, (34, 0), (40, 40), color=SOFT),
        label("Name", label_text, 24, LEFT, (150, 0), (180, 40), color=WHITE, align="MiddleLeft"),
        obj("Slider", comps=[rt((0, 0.5), (1, 0.5), (130, 0), (-300, 22)),
                             image("Button", (0.2, 0.25, 0.38, 1), sliced=True, borderScale=0.35),
                             {"type": "Slider", "value": 1, "fillRect": path + "/Slider/Fill:RectTransform",
                              "handleRect": path + "/Slider/Handle:RectTransform"}], children=[
            obj("Fill", comps=[rt((0, 0), (1, 1)), image("Button", GOLD, sliced=True, raycast=False, borderScale=0.35)]),
            # The slider stretches the handle over its height: 22 + 18 makes it round.
            obj("Handle", comps=[rt((1, 0), (1, 1), (0, 0), (40, 18)), image("Circle", WHITE, raycast=False)])])])


def settings_panel():
    box_path = "@/Canvas/SeetingPanel/Box"
    sound = obj("Sound", comps=[rt((0, 1), (1, 1), (0, -108), (-60, 64))], children=[
        picture("Icon", "icon_music", LEFT, (34, 0), (40, 40), color=SOFT),
        label("Name", "SOUND", 24, LEFT, (150, 0), (180, 40), align="MiddleLeft"),
        # The face shows the state; a press switches to the other one.
        button("SoundOn", "ON", "sound_on", RIGHT, (-110, 0), (200, 62), GREEN, [menu_action("SoundOff")], font=26),
        button("SoundOff", "OFF", "sound_off", RIGHT, (-110, 0), (200, 62), GREY, [menu_action("SoundOn")], font=26,
               active=False)])
    controls = obj("Controls", comps=[rt((0, 1), (1, 1), (0, -348), (-60, 120))], children=[
        picture("Icon", "icon_wheel", LEFT, (34, 0), (40, 40), color=SOFT),
        label("Name", "STEERING", 24, LEFT, (150, 0), (180, 40), align="MiddleLeft"),
        obj("Buttons", comps=[rt(CENTER[0], CENTER[1], (-10, 0), (220, 112)), image("choice_buttons_on"),
                              {"type": "Button", "onClick": [binding(box_path + "/Controls", "MobileControllerSetting",
                                                                     "SetMobileController", 0)]}]),
        obj("Wheel", comps=[rt(CENTER[0], CENTER[1], (230, 0), (220, 112)), image("choice_wheel_off"),
                            {"type": "Button", "onClick": [binding(box_path + "/Controls", "MobileControllerSetting",
                                                                   "SetMobileController", 2)]}])])
    controls["components"].append({
        "type": "MobileControllerSetting",
        "mobileControll": [box_path + "/Controls/Buttons", box_path + "/Controls/Wheel"],
        "controllnewSpriteTouchScreen": "choice_buttons_on", "controlloldSpriteTouchScreen": "choice_buttons_off",
        "controllnewSpriteStreeing": "choice_wheel_on", "controlloldSpriteStreeing": "choice_wheel_off"})
    # The face shows the graphics choice; a press steps to the next one.
    quality = obj("Quality", comps=[rt((0, 1), (1, 1), (0, -460), (-60, 64)),
                                    {"type": "GraphicsQuality", "label": box_path + "/Quality/Choice/Label:Text"}],
                  children=[
        picture("Icon", "icon_camera", LEFT, (34, 0), (40, 40), color=SOFT),
        label("Name", "GRAPHICS", 24, LEFT, (150, 0), (180, 40), align="MiddleLeft"),
        button("Choice", "AUTO", "gauge", RIGHT, (-110, 0), (200, 62), BLUE,
               [binding(box_path + "/Quality", "GraphicsQuality", "NextQuality")], font=26)])
    privacy = button("Privacy", "PRIVACY", "shield", BOTTOM, (0, 52), (240, 60), GREY,
                     [set_active("@/Canvas/PPanel", True)], font=22)
    box_ = panel_box("Box", (760, 600), title="SETTINGS", close=[menu_action("SettingsOff")], children=[
        sound, slider("Music", -188, "MUSIC", "music"), slider("Effects", -262, "EFFECTS", "sound_on"), controls,
        quality, privacy])
    box_["components"].append({"type": "MusicControll", "_mixer": "MainMixer",
                               "_Musicslider": box_path + "/Music/Slider:Slider",
                               "_Sfxslider": box_path + "/Effects/Slider:Slider"})
    return modal("SeetingPanel", box_)


# Games of the maker shown on the way out (BannerRandom): a fixed list, not remote switches.
QUIT_PROMOTIONS = ["Kestivo", "Lumbrant", "Yondrel"]


def quit_promotion():
    """A promoted game's picture, another every 3 seconds; a press opens its store page."""
    ads = [{"NativeAD": "promo_%s_native" % game.lower(), "ADPackageName": "com.coachline.promo." + game.lower()}
           for game in QUIT_PROMOTIONS]
    badge = obj("Badge", comps=[rt((0, 1), (0, 1), (6, -6), (44, 26), (0, 1)),
                                image("Rounded", (1.0, 0.8, 0.2, 1), raycast=False)],
                children=[label("Text", "Ad", 16, color=(0.1, 0.1, 0.12, 1), shadow=False)])
    return obj("Promotion", comps=[
        rt(CENTER[0], CENTER[1], (0, 6), (300, 250)), image(ads[0]["NativeAD"]),
        {"type": "Button", "onClick": [binding("@/Canvas/QuitPanel/Box/Promotion", "BannerRandom", "RateLinks")]},
        {"type": "BannerRandom", "Ads": ads}], children=[badge])


def quit_panel():
    box_ = panel_box("Box", (600, 560), title="LEAVE THE GAME?", children=[
        paragraph("Message", "Your coins and buses are saved.", 24, ((0, 0.5), (1, 0.5)), (0, 165), (-80, 40)),
        quit_promotion(),
        button("Yes", "QUIT", "power", BOTTOM, (-125, 62), (220, 80), RED, [menu_action("ExitYes")]),
        on_back(button("No", "STAY", "play", BOTTOM, (125, 62), (220, 80), GREEN, [menu_action("ExitNo")]))])
    return modal("QuitPanel", box_)


def privacy_panel():
    box_ = panel_box("Box", (700, 420), title="PRIVACY", children=[
        paragraph("Message", "Coachline keeps your progress on this device. Advertisements and anonymous "
                  "usage statistics help us improve the game; you can review your choices at any time "
                  "in the settings.", 22, ((0, 0.5), (1, 0.5)), (0, 34), (-90, 170)),
        button("Accept", "ACCEPT", "check", BOTTOM, (0, 64), (260, 80), GREEN, [menu_action("PP")])])
    return modal("PPanel", box_, dim=0.7)


def reward_congrats():
    box_ = panel_box("Box", (520, 340), title="DAILY BONUS", children=[
        picture("Coin", "icon_coin", CENTER, (0, 40), (96, 96)),
        label("Amount", "+200 COINS", 40, ((0, 0.5), (1, 0.5)), (0, -40), (0, 50), color=GOLD, outline=True),
        on_back(button("Ok", "GREAT!", None, BOTTOM, (0, 60), (240, 80), GREEN,
                       [set_active("@/Canvas/RewardCongratsPannel", False)]))])
    return modal("RewardCongratsPannel", box_)


# ---------------------------------------------------------------------------------------------
# The mode and level selection

SELECTION = "@/Canvas/LevelSelectionPanel"
SUMMER_LEVELS = g.level_rule("kSummerLevels")
WINTER_LEVELS = g.level_rule("kWinterLevels")


def selection_call(operation, arg=None):
    return binding(SELECTION, "LevelSelection", operation, arg)


def page_title(title, icon, color):
    half = len(title) * 17  # about half the title's width at this size
    return obj("Title", comps=[rt(TOP[0], TOP[1], (0, -58), (720, 80))], children=[
        picture("Icon", "icon_" + icon, CENTER, (-half - 16, 0), (56, 56), color=color),
        label("Text", title, 50, pos=(32, 0), color=GOLD, outline=True)])


def mode_card(name, title, subtitle, art, color, x, mode, ribbon=None):
    """A card of the mode page. Child 0 is its highlight when chosen, child 1 a second marker
    (here the hint on the mode to begin with), both hidden by a press on any card."""
    marker = obj("Marker", active=ribbon is not None, comps=[
        rt(TOP_RIGHT[0], TOP_RIGHT[1], (-10, 8), (190, 44), (1, 0.5)), image("Button", GREEN, sliced=True, raycast=False,
                                                                            borderScale=0.6)],
        children=[label("Text", ribbon or "", 20)])
    go = obj("Go", comps=[rt(BOTTOM[0], BOTTOM[1], (0, 46), (210, 60)), image("Button", color, sliced=True, raycast=False)],
             children=[picture("Icon", "icon_play", LEFT, (36, 0), (30, 30)), label("Text", "PLAY", 28, pos=(16, 2))])
    return obj(name, comps=[rt(CENTER[0], CENTER[1], (x, -24), (330, 430)), image("Panel", WHITE, sliced=True),
                            {"type": "Button", "onClick": [selection_call("OnSelectModes", mode)],
                             "pressedColor": [0.8, 0.8, 0.8, 1]}],
               children=[
                   obj("Highlight", active=False, comps=[rt((0, 0), (1, 1), (0, 0), (26, 26)),
                                                        image("Rim", GOLD, sliced=True, raycast=False)]),
                   marker,
                   picture("Art", art, TOP, (0, -112), (294, 189)),
                   label("Title", title, 38, ((0, 0.5), (1, 0.5)), (0, -52), (0, 50), color=WHITE, outline=True),
                   label("Subtitle", subtitle, 18, ((0, 0.5), (1, 0.5)), (0, -92), (0, 30), color=SOFT, shadow=False),
                   go])


def mode_page():
    return obj("ModeSelection", comps=[rt(*FULL)], children=[
        page_title("SELECT MODE", "road", SOFT),
        mode_card("Summer", "SUMMER", "%d LEVELS: PASSENGERS, JOBS" % SUMMER_LEVELS, "card_summer", ORANGE, -370,
                  "Summer", ribbon="START HERE"),
        mode_card("Free", "FREE DRIVE", "THE WHOLE TOWN, NO RUSH", "card_free", GREEN, 0, "Free"),
        mode_card("Winter", "WINTER", "%d LEVELS AGAINST THE CLOCK" % WINTER_LEVELS, "card_winter", BLUE, 370, "Winter"),
        on_back(round_button("Back", "back", TOP_LEFT, (72, -58), GREY,
                             [selection_call("GenericFunctionLevelSelection", "Back")], size=72))])


SUMMER_FIRST_X = 260  # the first button's centre in the list's content: room for the start flag
SUMMER_STEP = 210
SUMMER_RISE = 42  # the trail goes up and down by this much
SUMMER_SIZE = 150


def summer_y(k):
    return SUMMER_RISE if k % 2 else -SUMMER_RISE


def summer_button(k):
    """Level k+1: locked face, child 0 the unlocked face, child 1 the path on to the next level."""
    number = k + 1
    dx, dy = SUMMER_STEP, summer_y(k + 1) - summer_y(k)
    length = math.hypot(dx, dy) - SUMMER_SIZE - 8
    path = obj("Path", rot=[0, 0, math.degrees(math.atan2(dy, dx))], active=number < SUMMER_LEVELS,
               comps=[rt(CENTER[0], CENTER[1], (dx / 2, dy / 2), (round(length, 1), 14)),
                      image("path_locked", raycast=False)])
    unlocked = obj("Unlocked", active=False, comps=[rt(*FULL), image("level_summer", raycast=False)], children=[
        label("Number", str(number), 62, pos=(0, 4), outline=True)])
    kids = [unlocked, path,
            label("Caption", "LEVEL %d" % number, 20, BOTTOM, (0, -22), (200, 30), color=SOFT, shadow=False)]
    if number == 1:
        kids.append(obj("Start", comps=[rt(CENTER[0], CENTER[1], (-150, 0), (120, 120))], children=[
            picture("Icon", "icon_flag", CENTER, (0, 18), (64, 64), color=GREEN),
            label("Text", "START", 24, BOTTOM, (0, 10), (160, 30), color=GREEN)]))
    if number == SUMMER_LEVELS:
        kids.append(obj("Finish", comps=[rt(CENTER[0], CENTER[1], (230, 0), (220, 160))], children=[
            picture("Icon", "icon_trophy", CENTER, (0, 24), (96, 96), color=GOLD),
            label("Text", "SUMMER CHAMPION", 22, BOTTOM, (0, 0), (260, 30), color=GOLD)]))
    return obj("Level%d" % number, comps=[
        rt((0, 0.5), (0, 0.5), (SUMMER_FIRST_X + k * SUMMER_STEP, summer_y(k)), (SUMMER_SIZE, SUMMER_SIZE)),
        image("level_locked"),
        {"type": "Button", "interactable": False, "pressedColor": [0.8, 0.8, 0.8, 1], "disabledColor": [1, 1, 1, 1]},
        {"type": "TweenAnimation", "animationType": "PunchScale", "punch": [0.12, 0.12, 0], "duration": 1.2,
         "vibrato": 3, "elasticity": 0.6, "loops": -1, "autoPlay": False}],
        children=kids)


def summer_page():
    page = SELECTION + "/SummerLevelsPannel"
    buttons = [summer_button(k) for k in range(SUMMER_LEVELS)]
    for k, b in enumerate(buttons):
        b["components"][2]["onClick"] = [selection_call("OnLevelSelectSummer", k + 1)]
    width = SUMMER_FIRST_X + (SUMMER_LEVELS - 1) * SUMMER_STEP + 400  # room for the trophy
    content = obj("Content", comps=[rt((0, 0), (0, 1), (0, 0), (width, 0), (0, 0.5))], children=buttons)
    return obj("SummerLevelsPannel", active=False, comps=[rt(*FULL)], children=[
        page_title("SUMMER LEVELS", "sun", GOLD),
        obj("Road", comps=[rt((0, 0.5), (1, 0.5), (0, -12), (-40, 380)), image("Panel", (1, 1, 1, 0.94), sliced=True,
                                                                               raycast=False)]),
        obj("List", comps=[rt((0, 0.5), (1, 0.5), (0, -12), (-60, 360)), image("White", (0, 0, 0, 0)),
                           {"type": "RectMask"},
                           {"type": "ScrollRect", "content": page + "/List/Content:RectTransform", "vertical": False},
                           {"type": "ScrollViewTargetElement", "scrollRect": page + "/List:ScrollRect",
                            "contentPanel": page + "/List/Content:RectTransform", "offset": 380}],
            children=[content]),
        label("Hint", "DRAG THE ROAD TO SEE EVERY LEVEL", 20, BOTTOM, (0, 60), (700, 30), color=SOFT, shadow=False),
        on_back(round_button("Back", "back", TOP_LEFT, (72, -58), GREY,
                             [selection_call("GenericFunctionLevelSelection", "BackMode")], size=72))])


def winter_button(k):
    """Winter level k+1: child 0 its lock, then its number and its countdown."""
    minutes, seconds = g.COUNTDOWN[k]
    lock = obj("Lock", comps=[rt(*FULL), image("Button", (0.05, 0.07, 0.16, 0.74), sliced=True, raycast=False)],
               children=[obj("Badge", comps=[rt(TOP_RIGHT[0], TOP_RIGHT[1], (-14, -14), (50, 50)),
                                             image("Circle", (0.1, 0.12, 0.22, 1), raycast=False)],
                             children=[picture("Icon", "icon_lock", CENTER, (0, 1), (30, 30), color=SOFT)])])
    col, row = k % 5, k // 5
    return obj("Level%d" % (k + 1), comps=[
        rt(CENTER[0], CENTER[1], (-440 + col * 220, 150 - row * 168), (184, 142)),
        image("LevelWinter", sliced=True),
        {"type": "Button", "onClick": [selection_call("OnLevelSelectWinter", k + 1)], "pressedColor": [0.8, 0.8, 0.8, 1]}],
        children=[lock, label("Number", str(k + 1), 54, pos=(0, 12), outline=True),
                  obj("Time", comps=[rt(BOTTOM[0], BOTTOM[1], (0, 26), (120, 30))], children=[
                      picture("Icon", "icon_snow", LEFT, (12, 0), (22, 22), color=WHITE),
                      label("Text", "%d:%02d" % (minutes, seconds), 20, pos=(12, 0), color=WHITE)])])


def winter_page():
    buttons = [winter_button(k) for k in range(WINTER_LEVELS)]
    return obj("WinterLevelsPannel", active=False, comps=[rt(*FULL)], children=buttons + [
        page_title("WINTER LEVELS", "snow", (0.75, 0.88, 1, 1)),
        label("Hint", "BEAT THE CLOCK TO OPEN THE NEXT LEVEL", 20, BOTTOM, (0, 44), (700, 30), color=SOFT,
              shadow=False),
        on_back(round_button("Back", "back", TOP_LEFT, (72, -58), GREY,
                             [selection_call("GenericFunctionLevelSelection", "BackMode")], size=72))])


def loading_panel(name, path):
    """The screen shown while the play scene loads: the logo, a bus on its way and the load's bar."""
    return obj(name, active=False, comps=[rt(*FULL), image("White", (0.03, 0.05, 0.12, 1))], children=[
        obj("Shade", comps=[rt((0, 0.55), (1, 1)), image("shade_top", (0.25, 0.4, 0.9, 0.5), raycast=False)]),
        label("Logo", "COACHLINE", 96, CENTER, (0, 170), (900, 120), color=GOLD, outline=True),
        picture("Bus", "pic_bus", CENTER, (0, 40), (240, 120), color=(1.0, 0.8, 0.2, 1)),
        label("Label", "LOADING...", 28, CENTER, (0, -50), (600, 40), color=SOFT),
        g.load_bar(path + "/Bar", pos=(0, -100)),
        paragraph("Tip", "Tip: brake before the bends, your passengers will thank you.", 22,
                  BOTTOM, (0, 70), (900, 40))])


def level_selection_panel():
    return obj("LevelSelectionPanel", active=False, comps=[
        rt(*FULL), image("White", (0.02, 0.03, 0.08, 0.72)),
        {"type": "LevelSelection", "MainMenuPannel": "@/Canvas/MenuPanel", "VehicleSelectionPannel": "@/Canvas/StorePanel",
         "LevelSelectionPannel": SELECTION,
         "ModeSelection": SELECTION + "/ModeSelection",
         "SummerLevelsPannel": SELECTION + "/SummerLevelsPannel",
         "SummerLevelsContant": SELECTION + "/SummerLevelsPannel/List/Content",
         "WinterLevelsPannel": SELECTION + "/WinterLevelsPannel",
         "Loading": SELECTION + "/LoadingPanel",
         "loading_Panel": SELECTION + "/LoadingPanel",
         "levelsCompletLineSprite": "path_done",
         "newtouchcontroll": "choice_buttons_on", "oldtouchcontroll": "choice_buttons_off",
         "newstreecontroll": "choice_wheel_on", "oldstreecontroll": "choice_wheel_off"}], children=[
        mode_page(), summer_page(), winter_page(), loading_panel("LoadingPanel", SELECTION + "/LoadingPanel")])


# ---------------------------------------------------------------------------------------------
# The daily reward

# Coins by day of the cycle, rising to the chest of day 7, with the picture and text of each.
DAILY = [(100, "reward_coins_1", "A few coins to start the week"),
         (150, "reward_coins_1", "Back again: a little more"),
         (200, "reward_coins_2", "Day three: a stack of coins"),
         (300, "reward_coins_2", "Halfway through the week"),
         (400, "reward_coins_3", "A heap for a loyal driver"),
         (500, "reward_coins_3", "One more day to the chest"),
         (1000, "reward_chest", "The week's treasure chest!")]
DAILY_PANEL = "@/Canvas/DailyRewardsPanel"
DAILY_POPUP = "@/Canvas/ClaimRewardPopup"


def day_card(k, coins, picture_name):
    """Day k+1: child 0 marks the next day to claim, child 1 a day already paid."""
    last = k == len(DAILY) - 1
    size = (420, 176) if last else (196, 176)
    x = -318 + (k % 4) * 212 if k < 4 else -318 + (k - 4) * 212
    if last:
        x = -318 + 2 * 212 + 106
    kids = [
        obj("Next", active=False, comps=[rt((0, 0), (1, 1), (0, 0), (20, 20)), image("Rim", GOLD, sliced=True,
                                                                                   raycast=False)]),
        obj("Claimed", active=False, comps=[rt(*FULL), image("Panel", (0.45, 0.95, 0.55, 1), sliced=True,
                                                             raycast=False)],
            children=[obj("Badge", comps=[rt(TOP_RIGHT[0], TOP_RIGHT[1], (-6, -6), (44, 44)),
                                          image("Circle", GREEN, raycast=False)],
                          children=[picture("Icon", "icon_check", CENTER, (0, 0), (28, 28))])]),
        label("Day", "DAY %d" % (k + 1), 22, ((0, 1), (1, 1)), (0, -22), (0, 30), color=SOFT),
        picture("Picture", picture_name, CENTER, (0, 4), (150, 115) if last else (110, 80)),
        obj("Amount", comps=[rt(BOTTOM[0], BOTTOM[1], (0, 22), (150, 34))], children=[
            picture("Coin", "icon_coin", LEFT, (16, 0), (26, 26)),
            label("Text", "{:,}".format(coins), 26, pos=(14, 0), color=GOLD)])]
    return obj("Day%d" % (k + 1), comps=[rt(CENTER[0], CENTER[1], (x, 88 - (k // 4) * 196), size),
                                         image("Panel", (0.72, 0.82, 1, 1), sliced=True, raycast=False)],
               children=kids)


def daily_rewards_panel():
    days = [day_card(k, coins, pic) for k, (coins, pic, _) in enumerate(DAILY)]
    claim = button("Claim", "Claim", "gift", BOTTOM, (0, 56), (300, 86), GREEN,
                   [binding("@/DailyReward", "DailyReward", "ClaimReward")], font=32)
    claim["children"][-1]["name"] = "ClaimText"
    # The daily-reward picture wobbles while the panel is open.
    wobble = picture("Gift", "icon_gift", TOP_LEFT, (58, -62), (74, 74), color=GOLD, extra=[
        {"type": "AnimationScript", "DailyrewardImg": DAILY_PANEL + "/Box/Gift:Image"}])
    hint = label("Hint", "COME BACK EVERY DAY - MISS A DAY AND IT STARTS AGAIN", 18, TOP, (0, -92), (860, 26),
                 color=SOFT, shadow=False)
    box_ = panel_box("Box", (980, 640), title="DAILY REWARDS", close=[menu_action("DailyRewardsOff")],
                     children=[hint] + days + [wobble, claim])
    return obj("DailyRewardsPanel", active=False, comps=[rt(*FULL), image("White", (0.01, 0.02, 0.06, 0.62))],
               children=[box_])


def claim_popup():
    """The pop-up of a claim: child 0 of Reward the day's picture, child 1 its text, child 2 the amount."""
    box_ = panel_box("Box", (540, 440), title="REWARD!", children=[
        obj("Reward", comps=[rt(*FULL)], children=[
            picture("Image", "reward_coins_1", CENTER, (0, 58), (150, 110)),
            label("Details", "", 24, ((0, 0), (1, 0)), (0, 180), (-40, 32), color=SOFT, shadow=False),
            label("Amount", "", 44, ((0, 0), (1, 0)), (0, 134), (0, 52), color=GOLD, outline=True)]),
        on_back(button("Ok", "GREAT!", "check", BOTTOM, (0, 60), (240, 76), GREEN,
                       [binding("@/DailyReward", "DailyReward", "CloseRewards")], font=28))])
    return modal("ClaimRewardPopup", box_)


def daily_reward():
    """The daily reward's rules, beside its panel: it lives on while the panel is closed, for the
    pop-up and the payout."""
    return obj("DailyReward", comps=[{
        "type": "DailyReward",
        "rewards": [{"coins": c, "sprite": pic, "dayDetails": text} for c, pic, text in DAILY],
        "maxStreakCount": len(DAILY),
        "dailyRewardPanel": DAILY_PANEL, "ClaimbtnText": DAILY_PANEL + "/Box/Claim/ClaimText:Text",
        "ClaimDailyRewardConfirmPanel": DAILY_POPUP, "ClaimRewardImg": DAILY_POPUP + "/Box/Reward",
        "dayCards": [DAILY_PANEL + "/Box/Day%d" % (k + 1) for k in range(len(DAILY))]}])


# ---------------------------------------------------------------------------------------------
# The coin shop

SHOP = "@/Canvas/ShopPanel"
# Val, title, what it gives, price, confirmation panel, picture
SHOP_OFFERS = [
    (1, "CITY PAIR", "City Hopper + Metro Liner", 5000, "confermationForTrucks", ("bus", [0, 1])),
    (2, "COACH PAIR", "Country Cruiser + Grand Tourer", 10000, "confermationForTrucks", ("bus", [2, 3])),
    (5, "WHOLE FLEET", "All four buses", 18000, "confermationForTrucks", ("bus", [0, 1, 2, 3])),
    (3, "LEVEL PACK", "10 Summer + 10 Winter levels", 10000, "confermationForLevels", ("levels", "card_summer")),
    (4, "WINTER PACK", "All %d Winter levels" % WINTER_LEVELS, 20000, "confermationForLevels", ("levels", "card_winter")),
    (6, "EVERY LEVEL", "All %d Summer + %d Winter" % (SUMMER_LEVELS, WINTER_LEVELS), 30000, "confermationForLevels",
     ("levels", "card_free")),
]
BUS_TINTS = [(1.0, 0.8, 0.2, 1), (0.35, 0.6, 1.0, 1), (0.4, 0.85, 0.45, 1), (1.0, 0.42, 0.38, 1)]  # as the garage's


def offer_picture(kind):
    if kind[0] == "bus":  # the garage's buses by their colours, overlapping
        buses = kind[1]
        step = 100 / max(len(buses) - 1, 1)
        return obj("Picture", comps=[rt(CENTER[0], CENTER[1], (0, 26), (260, 110))], children=[
            picture("Bus%d" % b, "pic_bus", CENTER, (-50 + j * step, 14 - j * 10), (150, 75), color=BUS_TINTS[b])
            for j, b in enumerate(buses)])
    return obj("Picture", comps=[rt(CENTER[0], CENTER[1], (0, 20), (200, 110))], children=[
        picture("Art", kind[1], CENTER, (0, 0), (160, 103))])


def price_tag(price):
    return obj("Price", comps=[rt(BOTTOM[0], BOTTOM[1], (0, 34), (200, 52)), image("Button", ORANGE, sliced=True,
                                                                               raycast=False)],
               children=[picture("Coin", "icon_coin", LEFT, (28, 0), (36, 36)),
                         label("Amount", "{:,}".format(price), 28, pos=(18, 2))])


def shop_offer(k, val, title, gives, price, confirm, kind):
    others = [o for o in SHOP_OFFERS if o[4] == confirm]
    # The offer opens its group's confirmation with this offer's question in it.
    clicks = [menu_action("ConformTruck" if confirm == "confermationForTrucks" else "ConformLevels")]
    clicks += [set_active("%s/%s/Box/Offer%d" % (SHOP, confirm, o[0]), o[0] == val) for o in others]
    tile = obj("Offer%d" % val, comps=[
        rt(CENTER[0], CENTER[1], (-310 + (k % 3) * 310, 108 - (k // 3) * 252), (290, 236)),
        image("Panel", (0.72, 0.82, 1, 1), sliced=True),
        {"type": "Button", "onClick": clicks, "pressedColor": [0.8, 0.8, 0.8, 1]}], children=[
        label("Title", title, 24, ((0, 1), (1, 1)), (0, -24), (0, 30), color=WHITE),
        offer_picture(kind),
        label("Gives", gives, 17, ((0, 0), (1, 0)), (0, 76), (-16, 24), color=SOFT, shadow=False),
        price_tag(price)])
    return tile


def confirmation(name, title):
    offers = []
    for val, offer_title, gives, price, confirm, kind in SHOP_OFFERS:
        if confirm != name:
            continue
        offers.append(obj("Offer%d" % val, active=False, comps=[rt(*FULL)], children=[
            paragraph("Message", "%s for %s coins?" % (gives, "{:,}".format(price)), 26, ((0, 0.5), (1, 0.5)),
                      (0, 36), (-80, 70), color=WHITE),
            button("Yes", "BUY", "cart", BOTTOM, (-125, 60), (220, 80), GREEN,
                   [binding(MENU, "MainMenuController", "UnlockShopsThings", val),
                    set_active("%s/%s" % (SHOP, name), False)])]))
    no = on_back(button("No", "CANCEL", "close", BOTTOM, (125, 60), (220, 80), GREY,
                        [set_active("%s/%s" % (SHOP, name), False)], font=26))
    return modal(name, panel_box("Box", (560, 330), title=title, children=offers + [no]))


def shop_result(name, title, icon, message, color):
    return modal(name, panel_box("Box", (560, 360), title=title, children=[
        picture("Icon", icon, CENTER, (0, 50), (90, 90), color=color),
        paragraph("Message", message, 22, ((0, 0.5), (1, 0.5)), (0, -30), (-80, 60)),
        on_back(button("Ok", "OK", None, BOTTOM, (0, 58), (200, 76), BLUE, [set_active("%s/%s" % (SHOP, name), False)]))]))


def shop_panel():
    offers = [shop_offer(k, *o) for k, o in enumerate(SHOP_OFFERS)]
    coins = obj("Coins", comps=[rt(TOP_LEFT[0], TOP_LEFT[1], (30, -36), (230, 52), (0, 0.5)),
                                image("Bar", WHITE, sliced=True, raycast=False)],
                children=[picture("Coin", "icon_coin", LEFT, (4, 0), (52, 52), pivot=(0, 0.5)),
                          obj("CoinsText", comps=[rt((0, 0), (1, 1), (20, 2), (-70, 0)), text("0", 28, color=GOLD)])])
    box_ = panel_box("Box", (1000, 640), title="COIN SHOP", close=[menu_action("ShopOff")],
                     children=[coins] + offers, pos=(0, -8))
    return obj("ShopPanel", active=False, comps=[rt(*FULL), image("White", (0.01, 0.02, 0.06, 0.62))], children=[
        box_, confirmation("confermationForTrucks", "BUY BUSES?"), confirmation("confermationForLevels", "UNLOCK LEVELS?"),
        shop_result("NotEnoughCoins", "NOT ENOUGH COINS", "icon_coin",
                    "Drive levels and claim your daily reward to earn more coins.", WHITE),
        shop_result("congratsPanel", "UNLOCKED!", "icon_check", "It is yours: enjoy the drive!", GREEN)])


def loading_overlay():
    return obj("Loading", active=False, comps=[rt(*FULL), image("White", (0.03, 0.05, 0.1, 1))],
               children=[label("Label", "LOADING...", 48, color=GOLD, outline=True)])


def canvas():
    return obj("Canvas", comps=[{"type": "Canvas", "referenceResolution": [1280, 720], "matchWidthOrHeight": 0.5}],
               children=[
                   obj("ShadeTop", comps=[rt((0, 0.72), (1, 1)), image("shade_top", raycast=False)]),
                   obj("ShadeBottom", comps=[rt((0, 0), (1, 0.3)), image("shade_bottom", raycast=False)]),
                   menu_panel(), store_panel(), level_selection_panel(), shop_panel(), daily_rewards_panel(),
                   claim_popup(), settings_panel(), quit_panel(), reward_congrats(), privacy_panel(),
                   loading_overlay()])


def controller():
    c = "@/Canvas/"
    return obj("MainMenuController", comps=[
        {"type": "MainMenuController", "Loading": c + "Loading", "MenuPanel": c + "MenuPanel", "PPanel": c + "PPanel",
         "LevelSelectionPanel": c + "LevelSelectionPanel", "QuitPanel": c + "QuitPanel",
         "StorePanel": c + "StorePanel", "ShopPanel": c + "ShopPanel",
         "NotEnoughCoins": c + "ShopPanel/NotEnoughCoins", "congratsPanel": c + "ShopPanel/congratsPanel",
         "confermationForTrucks": c + "ShopPanel/confermationForTrucks",
         "confermationForLevels": c + "ShopPanel/confermationForLevels",
         "RewardCongratsPannel": c + "RewardCongratsPannel", "SeetingPanel": c + "SeetingPanel",
         "DailyRewardsPanel": c + "DailyRewardsPanel",
         "VS": "@/Garage/VehicleSelection:VehicleSelectionController",
         "LS": c + "LevelSelectionPanel:LevelSelection",
         "SoundOnButton": c + "SeetingPanel/Box/Sound/SoundOn", "SoundOFFButton": c + "SeetingPanel/Box/Sound/SoundOff",
         "DailyRewardButton": c + "MenuPanel/DailyReward:Button", "DailyRewardBg": c + "MenuPanel/DailyReward:Image",
         "CoinsText": c + "MenuPanel/Coins/CoinsText:Text", "Garageobj": "@/Garage",
         "shopCoinsText": c + "ShopPanel/Box/Coins/CoinsText:Text"},
        # The saved sound choice once the run's sound manager is there.
        {"type": "OnEnableEvents", "delay": 0.1,
         "onEnabled": [binding(MENU, "MainMenuController", "SetGamePlaySound")]}])


def sound_manager():
    # This scene's music; the run's first sound manager plays it (a second one goes at once).
    return inst("SoundManager", "SoundManager", overrides=[
        {"path": "", "components": {"SoundManager": {"first_gameplay_sound": "menu_music"}}},
        {"path": "Music", "components": {"AudioSource": {"clip": "menu_music", "playOnAwake": False}}}])


def services():
    # The services chain (FirebaseInit once per run) and its handlers, which live for the run.
    return inst("Services", "Services")


def ads_controller():
    # The run's ads controller, there before the chain raises AdsInit; a later copy removes itself.
    return inst("AdsController", "AdsController")


# The advertisement widgets of the menu's panels (docs/ads.md): the full-screen panels
# hold the banner back while they are open.
AD_WIDGETS = {
    "StorePanel": [{"type": "OpenAppChecker"}],
    "LevelSelectionPanel": [{"type": "OpenAppChecker"}],
    "ShopPanel": [{"type": "OpenAppChecker"}],
    "DailyRewardsPanel": [{"type": "OpenAppChecker"}],
}


def with_ad_widgets(node):
    if node.get("name") in AD_WIDGETS:
        node.setdefault("components", []).extend(copy.deepcopy(AD_WIDGETS[node["name"]]))
    for child in node.get("children", []):
        with_ad_widgets(child)
    return node


def remaining_ads():
    # The banner at the top, between the title and the coins; the run's first menu also asks
    # for the rewarded advertisement and the medium rectangle.
    return obj("RequestRemainingAds", comps=[{"type": "RequestRemainingAds", "_bannerPos": "Top"}])


def main_menu():
    return {"objects": [controller(), sound_manager(), services(), ads_controller(), remaining_ads(), daily_reward(),
                        garage_set(), with_ad_widgets(canvas())]}


# ---------------------------------------------------------------------------------------------

def outputs():
    files = {"assets/scenes/MainMenu.json": main_menu()}
    files.update(bus_models())
    files.update(sprites())
    files.update(materials())
    return files


def main():
    return g.write_outputs(outputs(), "scripts/gen_menu.py")


if __name__ == "__main__":
    sys.exit(main())
