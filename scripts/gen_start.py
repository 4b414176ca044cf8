#!/usr/bin/env python3
"""Builds the start-up scenes: "PreSplash" (the game's name for three seconds; the run's
CoroutineRunner) and "Splash" (the splash picture, then the loading messages over a bar that
fills with the splash's own waits; the services, the ads controller and the runner are there
before the services chain starts). assets/scenes/start.txt names the first one.

    python3 scripts/gen_start.py           # writes every file
    python3 scripts/gen_start.py --check   # exit 1 if a written file differs from this script

Edit this script, never the generated JSON. The pictures come from scripts/gen_start_art.py.
"""
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import gen_gameplay as g  # noqa: E402
from gen_gameplay import FULL, CENTER, obj, inst, rt  # noqa: E402
from gen_menu import GOLD, NAVY, SOFT, WHITE, image, label  # noqa: E402

# The splash's waits after the warm-up: 0.5 s, 6 s and six messages of 3 s (game time).
SPLASH_SECONDS = 0.5 + 6 + 6 * 3
TITLE = "COACHLINE"
TAGLINE = "Drive the town's bus"


def canvas(children):
    return obj("Canvas", comps=[{"type": "Canvas", "referenceResolution": [1280, 720], "matchWidthOrHeight": 0.5}],
               children=children)


def bar(path, seconds, pos=(0, 70), width=560):
    """A bar that fills over `seconds` of game time from when it is shown."""
    return obj("Bar", comps=[rt((0.5, 0), (0.5, 0), pos, (width, 26)),
                             image("Rounded", (1, 1, 1, 0.16), sliced=True, raycast=False, borderScale=0.8),
                             {"type": "FillOverTime", "fill": path + "/Fill:Image", "seconds": seconds}],
               children=[obj("Fill", comps=[rt(FULL[0], FULL[1], (0, 0), (-8, -8)),
                                            image("Rounded", GOLD, sliced=True, raycast=False, borderScale=0.55,
                                                  fillMethod="Horizontal", fillAmount=0.0)])])


def title(pos=(0, -120)):
    return obj("Title", comps=[rt((0, 1), (1, 1), pos, (0, 130))], children=[
        label("Name", TITLE, 96, outline=True),
        label("Tagline", TAGLINE, 30, anchors=((0, 0), (1, 0)), pos=(0, -20), sz=(0, 40), color=SOFT)])


def runner():
    # The run's host of routines started by code without a behaviour (the web-view warm-up).
    return obj("CoroutineRunner", comps=[{"type": "CoroutineRunner"}])


def pre_splash():
    return {"objects": [
        obj("PreSplash", comps=[{"type": "PreSplash", "_SceneName": "Splash"}]),
        runner(),
        canvas([
            obj("Background", comps=[rt(*FULL), image("White", NAVY, raycast=False)]),
            obj("Logo", comps=[rt(CENTER[0], CENTER[1], (0, 60), (240, 240)), image("coachline", raycast=False)]),
            obj("Name", comps=[rt((0, 0.5), (1, 0.5), (0, -120), (0, 110))],
                children=[label("Text", TITLE, 84, outline=True)]),
            bar("@/Canvas/Bar", 3.0, pos=(0, 90), width=420)])]}


def splash():
    c = "@/Canvas/"
    return {"objects": [
        obj("SplashScreen", comps=[{"type": "SplashScreen", "_SceneName": "MainMenu",
                                    "_SplashScreen": c + "SplashPicture", "_Loading": c + "Loading",
                                    "_LoadingText": c + "Loading/Message:Text",
                                    "OnFirebaseAddedEvent": "FirebaseInit"}]),
        runner(),
        # The services chain's handlers and the ads controller, enabled before the chain starts;
        # both stay for the run.
        inst("Services", "Services"),
        inst("AdsController", "AdsController"),
        canvas([
            obj("SplashPicture", comps=[rt(*FULL), image("splash", raycast=False)], children=[title()]),
            # The loading messages over the same picture, darkened.
            obj("Loading", active=False, comps=[rt(*FULL), image("splash", raycast=False)], children=[
                obj("Shade", comps=[rt(*FULL), image("White", (0.02, 0.03, 0.08, 0.5), raycast=False)]),
                title(),
                label("Message", "", 34, anchors=((0, 0), (1, 0)), pos=(0, 130), sz=(0, 50), color=WHITE)]),
            bar("@/Canvas/Bar", SPLASH_SECONDS)])]}


def outputs():
    return {"assets/scenes/PreSplash.json": pre_splash(),
            "assets/scenes/Splash.json": splash(),
            "assets/scenes/start.txt": "PreSplash\n"}


def main():
    return g.write_outputs(outputs(), "scripts/gen_start.py")


if __name__ == "__main__":
    sys.exit(main())
