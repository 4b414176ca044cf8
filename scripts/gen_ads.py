#!/usr/bin/env python3
"""Builds the advertisement content: the resource template "AdsController" (the run's ads
controller with its consent step, its five unit controllers and the canvas of its curtains,
warning and update panels and cross-promotion panels) and the remote switches' asset
RemoteConfigAdsData with the promoted games' pictures.

    python3 scripts/gen_ads.py           # writes every file
    python3 scripts/gen_ads.py --check   # exit 1 if a written file differs from this script

Edit this script, never the generated JSON. The pictures come from scripts/gen_ads_art.py.
"""
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import gen_gameplay as g  # noqa: E402
import gen_menu as m  # noqa: E402  (the menu's look: buttons, dialogs, texts)
from gen_gameplay import FULL, CENTER, obj, rt, binding, prefab_doc  # noqa: E402
from gen_menu import (BLUE, GREEN, GREY, RED, WHITE, SOFT, TOP, TOP_RIGHT, BOTTOM, image, label,  # noqa: E402
                      paragraph, picture, button, round_button, panel_box, modal)

# The promoted games, in the order of their remote keys (RemoteConfigAdsKey_CP*).
GAMES = ["Trelvox", "Pasquill", "Lumbrant", "Kestivo", "Dravenko", "Bexamir", "Yondrel"]
CANVAS = "@/AdsCanvas/"
CURTAIN = (0.02, 0.03, 0.07, 0.9)
BADGE = (1.0, 0.8, 0.2, 1)


def store_id(game):
    return "com.coachline.promo." + game.lower()


def ad_badge(anchors=((0, 1), (0, 1)), pos=(6, -6)):
    return obj("Badge", comps=[rt(anchors[0], anchors[1], pos, (44, 26), (0, 1)), image("Rounded", BADGE, raycast=False)],
               children=[label("Text", "Ad", 16, color=(0.1, 0.1, 0.12, 1), shadow=False)])


def curtain(name, caption):
    """A curtain over the game while an advertisement is on its way; it takes every press."""
    return obj(name, active=False, comps=[rt(*FULL), image("White", CURTAIN)], children=[
        picture("Spinner", "icon_play", CENTER, (0, 40), (72, 72), color=(1, 1, 1, 0.85)),
        label("Text", caption, 34, CENTER, (0, -30), (700, 50))])


def cp_banner():
    """The cross-promotion banner at the top: the shown game's strip and three icons."""
    comps = [rt(TOP[0], TOP[1], (0, -6), (712, 92), (0.5, 1)), image("Rounded", (0.05, 0.07, 0.14, 0.92), sliced=True),
             {"type": "Button", "onClick": [binding(CANVAS + "CPBanner", "BannerCp", "GameOpenLink")]},
             {"type": "BannerCp", "remoteConfigAdsData": "RemoteConfigAdsData",
              "_TitleIcon": CANVAS + "CPBanner/Title:Image", "_Icon1": CANVAS + "CPBanner/Icon1:Image",
              "_Icon2": CANVAS + "CPBanner/Icon2:Image", "_Icon3": CANVAS + "CPBanner/Icon3:Image"}]
    kids = [picture("Title", "promo_trelvox_banner", ((0, 0.5), (0, 0.5)), (6, 0), (512, 80), pivot=(0, 0.5))]
    for i in range(3):
        kids.append(picture("Icon%d" % (i + 1), "promo_trelvox_icon%d" % (i + 1), ((0, 0.5), (0, 0.5)),
                            (526 + 62 * i, 0), (56, 56), pivot=(0, 0.5)))
    kids.append(ad_badge())
    return obj("CPBanner", active=False, comps=comps, children=kids)


def cp_native():
    """The cross-promotion native panel where the medium rectangle would be: bottom left."""
    comps = [rt((0, 0), (0, 0), (12, 12), (300, 250), (0, 0)), image("promo_trelvox_native"),
             {"type": "Button", "onClick": [binding(CANVAS + "CPNative", "BannerNativeCp", "RateLinks")]},
             {"type": "BannerNativeCp", "remoteConfigAdsData": "RemoteConfigAdsData", "bg": CANVAS + "CPNative:Image"}]
    return obj("CPNative", active=False, comps=comps, children=[ad_badge()])


def cp_interstitial():
    """The cross-promotion interstitial, opened with the game stopped; its close starts it again."""
    poster = obj("Poster", comps=[
        rt(CENTER[0], CENTER[1], (0, 0), (960, 540)), image("promo_trelvox_interstitial"),
        {"type": "Button", "onClick": [binding(CANVAS + "CPInterstitial", "InterstitialCPController", "RateLinks")]}],
        children=[ad_badge(pos=(12, -12))])
    close = round_button("Close", "close", TOP_RIGHT, (-40, -40), RED,
                         [binding(CANVAS + "CPInterstitial", "InterstitialCPController", "Close")], size=72)
    return obj("CPInterstitial", active=False, comps=[
        rt(*FULL), image("White", (0.01, 0.02, 0.06, 0.88)),
        {"type": "InterstitialCPController", "remoteConfigAdsData": "RemoteConfigAdsData",
         "Bg": CANVAS + "CPInterstitial/Poster:Image"}], children=[poster, close])


def internet_warning():
    box_ = panel_box("Box", (600, 340), title="NO INTERNET", children=[
        paragraph("Message", "Coachline needs a network connection. Check your Wi-Fi or mobile data and "
                  "try again.", 24, ((0, 0.5), (1, 0.5)), (0, 26), (-90, 110)),
        button("TryAgain", "TRY AGAIN", "play", BOTTOM, (0, 64), (280, 80), GREEN,
               [binding("@/", "AdsController", "TryAgain")])])
    return modal("InternetWarning", box_, dim=0.75)


def update_panel():
    box_ = panel_box("Box", (640, 360), title="UPDATE AVAILABLE", children=[
        paragraph("Message", "A newer version of Coachline is in the store.", 24, ((0, 0.5), (1, 0.5)), (0, 30),
                  (-90, 80)),
        button("Update", "UPDATE", "check", BOTTOM, (-140, 66), (240, 80), GREEN,
               [binding(CANVAS + "UpdatePanel", "VersionUpdater", "VersionUpdateLink")]),
        button("Later", "LATER", None, BOTTOM, (140, 66), (240, 80), GREY,
               [binding(CANVAS + "UpdatePanel", "VersionUpdater", "Status", False)])])
    return obj("UpdatePanel", comps=[rt(*FULL), {"type": "VersionUpdater", "remoteConfigAdsData": "RemoteConfigAdsData",
                                                 "_Pannel": CANVAS + "UpdatePanel/Dialog"}],
               children=[modal("Dialog", box_)])


def ads_canvas():
    # Over every scene canvas, under the platform's overlays (the advertisements themselves).
    return obj("AdsCanvas", comps=[{"type": "Canvas", "referenceResolution": [1280, 720], "matchWidthOrHeight": 0.5,
                                    "sortOrder": 500}],
               children=[cp_banner(), cp_native(), update_panel(), internet_warning(),
                         curtain("OpenAppLoading", "Loading..."), curtain("Loading", "Loading ad..."),
                         curtain("RewardedLoading", "Loading your reward video..."), cp_interstitial()])


def ads_controller():
    units = [("AppOpen", {"type": "AppOpenAdController"}),
             # No background behind the banners: at the desktop's density it would be half as large
             # again as the banner (its size is measured at 240 dots per inch).
             ("Banner", {"type": "BannerViewController", "_BannerPostions": "Top"}),
             ("Native", {"type": "NativeBannerViewController", "_BannerPostions": "BottomLeft"}),
             ("Interstitial", {"type": "InterstitialAdController"}),
             ("Rewarded", {"type": "RewardedAdController"})]
    controller = {
        "type": "AdsController", "consentController": "@/:ConsentController",
        "openAdController": "@/AppOpen:AppOpenAdController", "banner": "@/Banner:BannerViewController",
        "nativeBanner": "@/Native:NativeBannerViewController",
        "interstitial": "@/Interstitial:InterstitialAdController", "rewardedAd": "@/Rewarded:RewardedAdController",
        "_CPBannerAd": CANVAS + "CPBanner", "_CPNativeAd": CANVAS + "CPNative",
        "_CPInterstitalAd": CANVAS + "CPInterstitial", "_OpenAppLoadingScreen": CANVAS + "OpenAppLoading",
        "_LoadingScreen": CANVAS + "Loading", "_RewardedLoading": CANVAS + "RewardedLoading",
        "_InternetWarningPannel": CANVAS + "InternetWarning",
        "_UpdateVersionPannel": CANVAS + "UpdatePanel:VersionUpdater",
        "AdsInitAddedEvents": "AdsInit", "remoteConfigAdsData": "RemoteConfigAdsData",
        # Phones whose API 27 builds cannot hold the advertisements.
        "ExculdeDevicesList": ["SM-J250F", "SM-J260G", "Redmi Go", "Nokia 1"],
        "pingInterval": 5.0}
    return obj("AdsController", comps=[controller, {"type": "ConsentController"}],
               children=[obj(name, comps=[c]) for name, c in units] + [ads_canvas()])


def switches(kind_suffix, placement, on=True):
    """The switch list of one cross-promotion kind: the placement first, then each game's."""
    keys = [placement] + [game + ("_" if game == "Bexamir" and kind_suffix == "BannerCP" else "") + "_" + kind_suffix
                          for game in GAMES]
    return [{"remoteConfigAdsKey": k, "isUsed": on} for k in keys]


def remote_switches():
    # The campaign interstitial (on entering the garage, before a level) is off: the garage's Play
    # has its own interstitial.
    admob = [("OpenApp", True), ("Banner", True), ("BannerNative", True), ("Interstitial", True),
             ("Interstitial_Campaign", False), ("Rewarded", True)]
    banner_keys = [e["remoteConfigAdsKey"] for e in switches("BannerCP", "CP_Banner")][1:]
    return {
        "kind": "RemoteConfigAdsData",
        "admobAd": [{"remoteConfigAdsKey": k, "isUsed": on} for k, on in admob],
        # The asset's values hold until a fetch of this run succeeds, so also without network:
        # the cross-promotion is on as the fallback of the advertisements (the served document
        # turns the cross-promotion interstitial off while the advertisements work).
        "bannerCPAds": switches("BannerCP", "CP_Banner"),
        "nativeCPAds": switches("NativeCP", "CP_Native"),
        "interstitialCPAds": switches("InterstitialCP", "CP_Interstitial"),
        "isUpdateVersionUsed": 0.0,
        "isInternetWarningUsed": False,
        "bannerCpData": [{"remoteConfigAdsKey": key, "isUsed": True,
                          "Adbg": "promo_%s_banner" % game.lower(),
                          "Icon1": "promo_%s_icon1" % game.lower(), "Icon2": "promo_%s_icon2" % game.lower(),
                          "Icon3": "promo_%s_icon3" % game.lower(), "ADPackageName": store_id(game)}
                         for game, key in zip(GAMES, banner_keys)],
        "bannerNativeCpData": [{"remoteConfigAdsKey": game + "_NativeCP", "isUsed": True,
                                "NativeAD": "promo_%s_native" % game.lower(), "ADPackageName": store_id(game)}
                               for game in GAMES],
        "InterstitialCpData": [{"remoteConfigAdsKey": game + "_InterstitialCP", "isUsed": True,
                                "NativeAD": "promo_%s_interstitial" % game.lower(), "ADPackageName": store_id(game)}
                               for game in GAMES],
    }


def outputs():
    return {"assets/prefabs/AdsController.json": prefab_doc(ads_controller()),
            "assets/remote/RemoteConfigAdsData.json": remote_switches()}


def main():
    return g.write_outputs(outputs(), "scripts/gen_ads.py")


if __name__ == "__main__":
    sys.exit(main())
