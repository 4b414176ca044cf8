#!/usr/bin/python3
"""Draws the cross-promotion pictures of the maker's seven other games into assets/textures:
for each game a banner strip, three icons, a native card and an interstitial poster. Needs PIL (python3-pil); CI does not run it, the
PNGs are committed.

    /usr/bin/python3 scripts/gen_ads_art.py
"""
import math
import os

from PIL import Image, ImageDraw, ImageFont

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
OUT = os.path.join(ROOT, "assets", "textures")
FONTS = "/usr/share/fonts/truetype/dejavu/"
SS = 2  # drawn this many times larger, then scaled down for smooth edges
WHITE = (255, 255, 255, 255)
INK = (20, 24, 36, 255)

# name, tagline, background, accent, motif
GAMES = [
    ("trelvox", "TRELVOX RALLY", "Drift through the desert", (196, 46, 40), (255, 206, 60), "car"),
    ("pasquill", "PASQUILL", "A puzzle a day", (108, 62, 190), (255, 140, 200), "blocks"),
    ("lumbrant", "LUMBRANT LOGGER", "Haul timber up the hills", (44, 122, 66), (240, 196, 120), "trees"),
    ("kestivo", "KESTIVO KITCHEN", "Cook for the whole town", (232, 120, 34), (255, 244, 214), "pan"),
    ("dravenko", "DRAVENKO SKIES", "Fly the mountain mail", (30, 70, 140), (140, 210, 255), "plane"),
    ("bexamir", "BEXAMIR", "Build a base on Mars", (22, 20, 48), (255, 120, 80), "planet"),
    ("yondrel", "YONDREL FARM", "Grow, harvest, deliver", (92, 150, 40), (255, 220, 70), "sun"),
]


def font(size, bold=True):
    return ImageFont.truetype(FONTS + ("DejaVuSans-Bold.ttf" if bold else "DejaVuSans.ttf"), size * SS)


def canvas(w, h, color):
    return Image.new("RGBA", (w * SS, h * SS), tuple(color[:3]) + (255,))


def save(img, name, w, h):
    small = img.resize((w, h), Image.LANCZOS)
    # Flat pictures: a palette keeps the files small.
    small = small.convert("RGB").quantize(colors=48, method=Image.Quantize.MEDIANCUT)
    small.save(os.path.join(OUT, name + ".png"), optimize=True)


def shade(c, k):
    return tuple(max(0, min(255, int(v * k))) for v in c[:3]) + (255,)


# ---- motifs, drawn in the box (x, y, size) ---------------------------------------------------

def motif(d, kind, x, y, s, accent, back):
    a = accent + (255,) if len(accent) == 3 else accent
    dark = shade(back, 0.55)
    if kind == "car":
        d.rounded_rectangle([x + 0.08 * s, y + 0.45 * s, x + 0.92 * s, y + 0.72 * s], 0.08 * s, fill=a)
        d.polygon([(x + 0.28 * s, y + 0.46 * s), (x + 0.38 * s, y + 0.28 * s), (x + 0.66 * s, y + 0.28 * s),
                   (x + 0.78 * s, y + 0.46 * s)], fill=a)
        d.polygon([(x + 0.36 * s, y + 0.45 * s), (x + 0.42 * s, y + 0.33 * s), (x + 0.62 * s, y + 0.33 * s),
                   (x + 0.7 * s, y + 0.45 * s)], fill=dark)
        for cx in (0.28, 0.72):
            d.ellipse([x + (cx - 0.1) * s, y + 0.62 * s, x + (cx + 0.1) * s, y + 0.82 * s], fill=INK)
            d.ellipse([x + (cx - 0.04) * s, y + 0.68 * s, x + (cx + 0.04) * s, y + 0.76 * s], fill=WHITE)
    elif kind == "blocks":
        colours = [a, WHITE, shade(accent, 0.7), (255, 214, 80, 255)]
        for i in range(3):
            for j in range(3):
                c = colours[(i * 2 + j) % 4]
                d.rounded_rectangle([x + (0.12 + 0.26 * i) * s, y + (0.12 + 0.26 * j) * s,
                                     x + (0.34 + 0.26 * i) * s, y + (0.34 + 0.26 * j) * s], 0.04 * s, fill=c)
    elif kind == "trees":
        for cx, h in ((0.3, 0.7), (0.55, 0.85), (0.78, 0.62)):
            d.polygon([(x + cx * s, y + (0.9 - h) * s), (x + (cx - 0.16) * s, y + 0.78 * s),
                       (x + (cx + 0.16) * s, y + 0.78 * s)], fill=shade(back, 0.6))
            d.rectangle([x + (cx - 0.03) * s, y + 0.78 * s, x + (cx + 0.03) * s, y + 0.9 * s], fill=a)
        d.rounded_rectangle([x + 0.1 * s, y + 0.84 * s, x + 0.9 * s, y + 0.92 * s], 0.03 * s, fill=a)
    elif kind == "pan":
        d.ellipse([x + 0.14 * s, y + 0.3 * s, x + 0.7 * s, y + 0.86 * s], fill=INK)
        d.ellipse([x + 0.2 * s, y + 0.36 * s, x + 0.64 * s, y + 0.8 * s], fill=shade((90, 90, 100), 1))
        d.ellipse([x + 0.32 * s, y + 0.48 * s, x + 0.52 * s, y + 0.68 * s], fill=(255, 210, 60, 255))
        d.rounded_rectangle([x + 0.66 * s, y + 0.52 * s, x + 0.94 * s, y + 0.62 * s], 0.04 * s, fill=INK)
        for k in range(3):
            cx = 0.3 + 0.12 * k
            d.arc([x + (cx - 0.05) * s, y + 0.08 * s, x + (cx + 0.05) * s, y + 0.28 * s], 200, 340,
                  fill=a, width=max(2, int(0.03 * s)))
    elif kind == "plane":
        d.polygon([(x + 0.1 * s, y + 0.52 * s), (x + 0.86 * s, y + 0.42 * s), (x + 0.92 * s, y + 0.48 * s),
                   (x + 0.16 * s, y + 0.6 * s)], fill=a)
        d.polygon([(x + 0.42 * s, y + 0.48 * s), (x + 0.62 * s, y + 0.18 * s), (x + 0.7 * s, y + 0.2 * s),
                   (x + 0.58 * s, y + 0.48 * s)], fill=WHITE)
        d.polygon([(x + 0.4 * s, y + 0.54 * s), (x + 0.5 * s, y + 0.82 * s), (x + 0.58 * s, y + 0.8 * s),
                   (x + 0.54 * s, y + 0.52 * s)], fill=WHITE)
        d.polygon([(x + 0.12 * s, y + 0.54 * s), (x + 0.1 * s, y + 0.36 * s), (x + 0.2 * s, y + 0.5 * s)], fill=a)
    elif kind == "planet":
        for k in range(14):
            px = x + ((k * 37) % 100) / 100 * s
            py = y + ((k * 61) % 100) / 100 * s
            d.ellipse([px - 0.01 * s, py - 0.01 * s, px + 0.01 * s, py + 0.01 * s], fill=WHITE)
        d.ellipse([x + 0.24 * s, y + 0.24 * s, x + 0.76 * s, y + 0.76 * s], fill=a)
        d.ellipse([x + 0.36 * s, y + 0.34 * s, x + 0.48 * s, y + 0.46 * s], fill=shade(accent, 0.75))
        d.arc([x + 0.06 * s, y + 0.4 * s, x + 0.94 * s, y + 0.64 * s], 0, 180, fill=WHITE,
              width=max(2, int(0.03 * s)))
    elif kind == "sun":
        d.rectangle([x, y + 0.62 * s, x + s, y + s], fill=shade(back, 0.7))
        for k in range(4):
            d.rectangle([x, y + (0.68 + 0.08 * k) * s, x + s, y + (0.7 + 0.08 * k) * s], fill=shade(back, 1.25))
        cx, cy, r = x + 0.5 * s, y + 0.38 * s, 0.16 * s
        for k in range(12):
            t = k * math.pi / 6
            d.line([(cx + math.cos(t) * r * 1.3, cy + math.sin(t) * r * 1.3),
                    (cx + math.cos(t) * r * 1.8, cy + math.sin(t) * r * 1.8)], fill=a, width=max(2, int(0.03 * s)))
        d.ellipse([cx - r, cy - r, cx + r, cy + r], fill=a)


def pill(d, x, y, w, h, text, size, back, ink):
    d.rounded_rectangle([x, y, x + w, y + h], h / 2, fill=back)
    f = font(size)
    tw = d.textlength(text, font=f)
    d.text((x + (w - tw) / 2, y + h / 2), text, font=f, fill=ink, anchor="lm")


def banner(key, title, tagline, back, accent, kind):
    w, h = 512, 80
    img = canvas(w, h, back)
    d = ImageDraw.Draw(img)
    d.rectangle([0, 0, 84 * SS, h * SS], fill=shade(back, 0.75))
    motif(d, kind, 6 * SS, 6 * SS, 68 * SS, accent, back)
    d.text((98 * SS, 30 * SS), title, font=font(22), fill=WHITE, anchor="lm")
    d.text((98 * SS, 56 * SS), tagline, font=font(14, False), fill=shade(accent + (255,), 1), anchor="lm")
    pill(d, 396 * SS, 22 * SS, 100 * SS, 36 * SS, "PLAY", 16, accent + (255,), INK)
    save(img, "promo_%s_banner" % key, w, h)


def icons(key, back, accent, kind):
    for n, (k1, k2) in enumerate(((1.0, 0.7), (0.8, 1.0), (1.2, 0.9)), start=1):
        s = 80
        img = canvas(s, s, shade(back, k1))
        d = ImageDraw.Draw(img)
        motif(d, kind, 6 * SS, 6 * SS, 68 * SS, shade(accent + (255,), k2)[:3], back)
        save(img, "promo_%s_icon%d" % (key, n), s, s)


def native(key, title, tagline, back, accent, kind):
    w, h = 480, 400
    img = canvas(w, h, back)
    d = ImageDraw.Draw(img)
    d.rectangle([0, 250 * SS, w * SS, h * SS], fill=WHITE)
    motif(d, kind, 140 * SS, 20 * SS, 210 * SS, accent, back)
    d.text((24 * SS, 285 * SS), title, font=font(28), fill=INK, anchor="lm")
    d.text((24 * SS, 318 * SS), tagline, font=font(18, False), fill=shade(back, 0.9), anchor="lm")
    pill(d, 24 * SS, 342 * SS, 200 * SS, 44 * SS, "INSTALL", 20, back + (255,), WHITE)
    d.text((w * SS - 24 * SS, 364 * SS), "FREE", font=font(20), fill=shade(back, 0.9), anchor="rm")
    save(img, "promo_%s_native" % key, w, h)


def poster(key, title, tagline, back, accent, kind):
    w, h = 768, 432
    img = canvas(w, h, back)
    d = ImageDraw.Draw(img)
    d.ellipse([420 * SS, -80 * SS, 900 * SS, 400 * SS], fill=shade(back, 1.2))
    motif(d, kind, 490 * SS, 80 * SS, 250 * SS, accent, back)
    d.text((48 * SS, 120 * SS), title, font=font(38), fill=WHITE, anchor="lm")
    d.text((48 * SS, 176 * SS), tagline, font=font(24, False), fill=accent + (255,), anchor="lm")
    d.text((48 * SS, 230 * SS), "A new game from the makers of Coachline", font=font(18, False),
           fill=(255, 255, 255, 210), anchor="lm")
    pill(d, 48 * SS, 300 * SS, 260 * SS, 64 * SS, "PLAY FREE", 26, accent + (255,), INK)
    save(img, "promo_%s_interstitial" % key, w, h)


def main():
    for key, title, tagline, back, accent, kind in GAMES:
        banner(key, title, tagline, back, accent, kind)
        icons(key, back, accent, kind)
        native(key, title, tagline, back, accent, kind)
        poster(key, title, tagline, back, accent, kind)


if __name__ == "__main__":
    main()
