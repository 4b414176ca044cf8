#!/usr/bin/python3
"""Draws the start-up pictures: the application icon (assets/textures/coachline.png, also the
installed desktop icon) and the splash picture (assets/textures/splash.png). Needs PIL
(python3-pil); CI does not run it, the PNGs are committed.

    /usr/bin/python3 scripts/gen_start_art.py
"""
import os

from PIL import Image, ImageDraw

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
SS = 4  # drawn this many times larger, then scaled down for smooth edges


def lerp(a, b, t):
    return tuple(int(round(a[i] + (b[i] - a[i]) * t)) for i in range(len(a)))


def gradient(w, h, stops):
    g = Image.new("RGBA", (w, h))
    d = ImageDraw.Draw(g)
    for y in range(h):
        t = y / max(1, h - 1)
        for (t0, c0), (t1, c1) in zip(stops, stops[1:]):
            if t0 <= t <= t1:
                d.line([(0, y), (w, y)], fill=lerp(c0, c1, (t - t0) / (t1 - t0)))
                break
    return g


def bus(d, x, y, s, body=(255, 176, 32, 255), stripe=(214, 64, 40, 255)):
    """A side view of a coach, `s` pixels per unit, its lower left corner at x, y."""
    def r(x0, y0, x1, y1, fill, rad=0.0):
        d.rounded_rectangle([x + x0 * s, y - y1 * s, x + x1 * s, y - y0 * s], rad * s, fill=fill)
    r(0, 0.6, 12, 4.6, body, 0.8)                  # body
    r(0, 1.4, 12, 1.9, stripe)                     # stripe
    r(10.9, 2.2, 11.8, 4.1, (40, 60, 86, 255), 0.3)  # windscreen
    for i in range(4):                             # side windows
        r(0.6 + i * 2.0, 2.4, 2.2 + i * 2.0, 4.0, (60, 96, 134, 255), 0.25)
    r(9.0, 0.9, 10.4, 3.9, (40, 60, 86, 255), 0.2)  # door
    r(11.6, 1.0, 12.05, 1.4, (255, 244, 200, 255), 0.1)  # headlight
    for cx in (2.4, 9.6):                          # wheels
        d.ellipse([x + (cx - 1.1) * s, y - 1.7 * s, x + (cx + 1.1) * s, y + 0.5 * s],
                  fill=(30, 30, 34, 255))
        d.ellipse([x + (cx - 0.5) * s, y - 1.1 * s, x + (cx + 0.5) * s, y - 0.1 * s],
                  fill=(180, 184, 190, 255))


def icon(size=256):
    w = size * SS
    img = Image.new("RGBA", (w, w), (0, 0, 0, 0))
    sky = gradient(w, w, [(0.0, (58, 142, 230, 255)), (1.0, (140, 210, 250, 255))])
    mask = Image.new("L", (w, w), 0)
    ImageDraw.Draw(mask).rounded_rectangle([0, 0, w - 1, w - 1], w * 0.2, fill=255)
    img.paste(sky, (0, 0), mask)
    d = ImageDraw.Draw(img)
    road = Image.new("L", (w, w), 0)
    ImageDraw.Draw(road).rectangle([0, int(w * 0.72), w, w], fill=255)
    road.paste(0, (0, 0), Image.eval(mask, lambda v: 255 - v))
    img.paste((54, 58, 66, 255), (0, 0), road)
    for i in range(4):
        x0 = int(w * (0.06 + i * 0.26))
        d.rectangle([x0, int(w * 0.84), x0 + int(w * 0.14), int(w * 0.865)], fill=(250, 250, 250, 255))
    bus(d, w * 0.08, w * 0.74, w * 0.07)
    img.resize((size, size), Image.LANCZOS).save(
        os.path.join(ROOT, "assets", "textures", "coachline.png"), optimize=True)


def splash(width=1280, height=720):
    w, h = width * SS, height * SS
    img = gradient(w, h, [(0.0, (34, 52, 110, 255)), (0.45, (236, 128, 84, 255)),
                          (0.62, (252, 200, 120, 255)), (1.0, (252, 200, 120, 255))])
    d = ImageDraw.Draw(img)
    d.ellipse([w * 0.62, h * 0.34, w * 0.78, h * 0.34 + w * 0.16], fill=(255, 226, 150, 255))
    # A town against the evening sky.
    x = 0
    heights = [0.18, 0.26, 0.14, 0.32, 0.22, 0.28, 0.16, 0.24, 0.3, 0.2, 0.26, 0.15, 0.22]
    for i, bh in enumerate(heights * 2):
        bw = w * (0.05 + 0.02 * (i % 3))
        d.rectangle([x, h * (0.62 - bh), x + bw, h * 0.63], fill=(58, 44, 78, 255))
        for wy in range(int(h * (0.62 - bh) + 30 * SS), int(h * 0.6), 28 * SS):
            for wx in range(int(x + 10 * SS), int(x + bw - 14 * SS), 22 * SS):
                if (wx // SS + wy // SS + i) % 3:
                    d.rectangle([wx, wy, wx + 8 * SS, wy + 10 * SS], fill=(255, 214, 120, 255))
        x += bw + w * 0.006
        if x > w:
            break
    d.rectangle([0, h * 0.63, w, h], fill=(62, 66, 76, 255))        # road
    d.rectangle([0, h * 0.63, w, h * 0.655], fill=(120, 124, 130, 255))  # kerb
    for i in range(9):
        x0 = w * (0.02 + i * 0.12)
        d.rectangle([x0, h * 0.8, x0 + w * 0.06, h * 0.815], fill=(240, 240, 230, 255))
    bus(d, w * 0.2, h * 0.76, w * 0.028)
    img.resize((width, height), Image.LANCZOS).convert("RGB").save(
        os.path.join(ROOT, "assets", "textures", "splash.png"), optimize=True)


if __name__ == "__main__":
    icon()
    splash()
