#!/usr/bin/python3
"""Draws the menu's pictures into assets/textures: panel and button skins for sliced images and
white icons that the scene tints. Needs PIL (python3-pil); CI does not run it, the PNGs are
committed.

    /usr/bin/python3 scripts/gen_menu_art.py
"""
import math
import os

from PIL import Image, ImageDraw, ImageFilter

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
OUT = os.path.join(ROOT, "assets", "textures")
SS = 4  # drawn this many times larger, then scaled down for smooth edges
WHITE = (255, 255, 255, 255)


def canvas(w, h):
    return Image.new("RGBA", (w * SS, h * SS), (0, 0, 0, 0))


def save(img, name, w, h):
    img.resize((w, h), Image.LANCZOS).save(os.path.join(OUT, name + ".png"), optimize=True)


def lerp(a, b, t):
    return tuple(int(round(a[i] + (b[i] - a[i]) * t)) for i in range(len(a)))


def rounded_mask(w, h, r, inset=0):
    m = Image.new("L", (w, h), 0)
    ImageDraw.Draw(m).rounded_rectangle([inset, inset, w - 1 - inset, h - 1 - inset], r, fill=255)
    return m


def vertical_gradient(w, h, top, bottom):
    g = Image.new("RGBA", (w, h))
    d = ImageDraw.Draw(g)
    for y in range(h):
        d.line([(0, y), (w, y)], fill=lerp(top, bottom, y / max(h - 1, 1)))
    return g


def skin(name, size, radius, top, bottom, rim, rim_width, gloss=0):
    """A rounded rectangle with a vertical gradient, a rim and an optional gloss on top."""
    W = H = size * SS
    R = radius * SS
    out = Image.new("RGBA", (W, H), (0, 0, 0, 0))
    out.paste(vertical_gradient(W, H, rim, rim), (0, 0), rounded_mask(W, H, R))
    inner = rim_width * SS
    body = vertical_gradient(W, H, top, bottom)
    out.paste(body, (0, 0), rounded_mask(W, H, R - inner, inset=inner))
    if gloss:
        g = Image.new("RGBA", (W, H), (255, 255, 255, 0))
        gd = ImageDraw.Draw(g)
        gd.rounded_rectangle([inner * 2, inner * 2, W - inner * 2, H * 0.48], R * 0.8,
                             fill=(255, 255, 255, gloss))
        out = Image.alpha_composite(out, g)
    save(out, name, size, size)


def icon(name, draw, size=96, color=WHITE):
    img = canvas(size, size)
    d = ImageDraw.Draw(img)
    draw(d, size * SS, color)
    save(img, name, size, size)


def poly(d, pts, s, color):
    d.polygon([(x * s, y * s) for x, y in pts], fill=color)


# ---- icons, drawn on a unit square scaled by s -------------------------------------------------

def play(d, s, c):
    poly(d, [(0.3, 0.18), (0.3, 0.82), (0.84, 0.5)], s, c)


def arrow(d, s, c, left):
    pts = [(0.62, 0.14), (0.26, 0.5), (0.62, 0.86), (0.74, 0.74), (0.5, 0.5), (0.74, 0.26)]
    if not left:
        pts = [(1 - x, y) for x, y in pts]
    poly(d, pts, s, c)


def back(d, s, c):
    poly(d, [(0.14, 0.5), (0.46, 0.2), (0.46, 0.38), (0.86, 0.38), (0.86, 0.62), (0.46, 0.62), (0.46, 0.8)], s, c)


def garage(d, s, c):
    poly(d, [(0.08, 0.42), (0.5, 0.12), (0.92, 0.42), (0.92, 0.5), (0.5, 0.22), (0.08, 0.5)], s, c)
    d.rectangle([0.18 * s, 0.45 * s, 0.82 * s, 0.88 * s], fill=c)
    for k in range(3):
        y = (0.56 + 0.1 * k) * s
        d.rectangle([0.28 * s, y, 0.72 * s, y + 0.05 * s], fill=(0, 0, 0, 0))
    d.rectangle([0.28 * s, 0.56 * s, 0.72 * s, 0.88 * s], outline=(0, 0, 0, 0), width=int(0.0 * s) or 1)


def bus(d, s, c):
    d.rounded_rectangle([0.1 * s, 0.2 * s, 0.9 * s, 0.76 * s], 0.08 * s, fill=c)
    hole = (0, 0, 0, 0)
    d.rounded_rectangle([0.17 * s, 0.28 * s, 0.83 * s, 0.48 * s], 0.03 * s, fill=hole)
    d.ellipse([0.2 * s, 0.68 * s, 0.36 * s, 0.84 * s], fill=c)
    d.ellipse([0.64 * s, 0.68 * s, 0.8 * s, 0.84 * s], fill=c)
    d.ellipse([0.24 * s, 0.72 * s, 0.32 * s, 0.8 * s], fill=hole)
    d.ellipse([0.68 * s, 0.72 * s, 0.76 * s, 0.8 * s], fill=hole)


def cart(d, s, c):
    w = int(0.07 * s)
    d.line([(0.06 * s, 0.2 * s), (0.2 * s, 0.2 * s), (0.3 * s, 0.64 * s), (0.8 * s, 0.64 * s)], fill=c, width=w,
           joint="curve")
    poly(d, [(0.24, 0.3), (0.9, 0.3), (0.82, 0.56), (0.3, 0.56)], s, c)
    d.ellipse([0.3 * s, 0.72 * s, 0.44 * s, 0.86 * s], fill=c)
    d.ellipse([0.66 * s, 0.72 * s, 0.8 * s, 0.86 * s], fill=c)


def gift(d, s, c):
    hole = (0, 0, 0, 0)
    d.rectangle([0.16 * s, 0.44 * s, 0.84 * s, 0.88 * s], fill=c)
    d.rectangle([0.1 * s, 0.3 * s, 0.9 * s, 0.44 * s], fill=c)
    d.rectangle([0.45 * s, 0.3 * s, 0.55 * s, 0.88 * s], fill=hole)
    d.rectangle([0.16 * s, 0.44 * s, 0.84 * s, 0.49 * s], fill=hole)
    w = int(0.07 * s)
    d.arc([0.2 * s, 0.1 * s, 0.5 * s, 0.4 * s], 160, 360, fill=c, width=w)
    d.arc([0.5 * s, 0.1 * s, 0.8 * s, 0.4 * s], 180, 20, fill=c, width=w)


def gear(d, s, c):
    cx = cy = 0.5 * s
    teeth = 8
    pts = []
    for k in range(teeth * 4):
        a = math.pi * 2 * k / (teeth * 4)
        r = 0.44 if (k % 4) in (0, 1) else 0.33
        pts.append((cx + math.cos(a) * r * s, cy + math.sin(a) * r * s))
    d.polygon(pts, fill=c)
    d.ellipse([0.36 * s, 0.36 * s, 0.64 * s, 0.64 * s], fill=(0, 0, 0, 0))


def star(d, s, c):
    pts = []
    for k in range(10):
        a = -math.pi / 2 + math.pi * k / 5
        r = 0.44 if k % 2 == 0 else 0.19
        pts.append((0.5 * s + math.cos(a) * r * s, 0.53 * s + math.sin(a) * r * s))
    d.polygon(pts, fill=c)


def more(d, s, c):
    for x in (0.14, 0.56):
        for y in (0.14, 0.56):
            d.rounded_rectangle([x * s, y * s, (x + 0.3) * s, (y + 0.3) * s], 0.07 * s, fill=c)


def share(d, s, c):
    w = int(0.08 * s)
    p = [(0.72, 0.22), (0.28, 0.5), (0.72, 0.78)]
    d.line([(p[0][0] * s, p[0][1] * s), (p[1][0] * s, p[1][1] * s), (p[2][0] * s, p[2][1] * s)], fill=c, width=w)
    for x, y in p:
        d.ellipse([(x - 0.13) * s, (y - 0.13) * s, (x + 0.13) * s, (y + 0.13) * s], fill=c)


def power(d, s, c):
    w = int(0.1 * s)
    d.arc([0.16 * s, 0.18 * s, 0.84 * s, 0.86 * s], -60, 240, fill=c, width=w)
    d.rounded_rectangle([0.45 * s, 0.08 * s, 0.55 * s, 0.5 * s], 0.05 * s, fill=c)


def close(d, s, c):
    w = int(0.14 * s)
    d.line([(0.24 * s, 0.24 * s), (0.76 * s, 0.76 * s)], fill=c, width=w)
    d.line([(0.76 * s, 0.24 * s), (0.24 * s, 0.76 * s)], fill=c, width=w)


def check(d, s, c):
    d.line([(0.18 * s, 0.52 * s), (0.42 * s, 0.74 * s), (0.84 * s, 0.28 * s)], fill=c, width=int(0.14 * s),
           joint="curve")


def lock(d, s, c):
    d.arc([0.26 * s, 0.1 * s, 0.74 * s, 0.6 * s], 180, 360, fill=c, width=int(0.1 * s))
    d.rectangle([0.26 * s, 0.34 * s, 0.36 * s, 0.46 * s], fill=c)
    d.rectangle([0.64 * s, 0.34 * s, 0.74 * s, 0.46 * s], fill=c)
    d.rounded_rectangle([0.16 * s, 0.44 * s, 0.84 * s, 0.9 * s], 0.08 * s, fill=c)
    d.ellipse([0.44 * s, 0.56 * s, 0.56 * s, 0.68 * s], fill=(0, 0, 0, 0))
    d.rectangle([0.47 * s, 0.62 * s, 0.53 * s, 0.78 * s], fill=(0, 0, 0, 0))


def speaker(d, s, c, on):
    poly(d, [(0.1, 0.38), (0.28, 0.38), (0.5, 0.18), (0.5, 0.82), (0.28, 0.62), (0.1, 0.62)], s, c)
    w = int(0.07 * s)
    if on:
        d.arc([0.42 * s, 0.3 * s, 0.72 * s, 0.7 * s], -50, 50, fill=c, width=w)
        d.arc([0.42 * s, 0.16 * s, 0.9 * s, 0.84 * s], -50, 50, fill=c, width=w)
    else:
        d.line([(0.6 * s, 0.36 * s), (0.86 * s, 0.64 * s)], fill=c, width=w)
        d.line([(0.86 * s, 0.36 * s), (0.6 * s, 0.64 * s)], fill=c, width=w)


def music(d, s, c):
    d.ellipse([0.14 * s, 0.64 * s, 0.4 * s, 0.86 * s], fill=c)
    d.ellipse([0.56 * s, 0.56 * s, 0.82 * s, 0.78 * s], fill=c)
    d.rectangle([0.33 * s, 0.2 * s, 0.4 * s, 0.76 * s], fill=c)
    d.rectangle([0.75 * s, 0.12 * s, 0.82 * s, 0.68 * s], fill=c)
    poly(d, [(0.33, 0.2), (0.82, 0.12), (0.82, 0.26), (0.33, 0.34)], s, c)


def camera(d, s, c):
    d.rounded_rectangle([0.1 * s, 0.3 * s, 0.9 * s, 0.82 * s], 0.1 * s, fill=c)
    d.rectangle([0.36 * s, 0.2 * s, 0.64 * s, 0.32 * s], fill=c)
    d.ellipse([0.33 * s, 0.4 * s, 0.67 * s, 0.74 * s], fill=(0, 0, 0, 0))
    d.ellipse([0.41 * s, 0.48 * s, 0.59 * s, 0.66 * s], fill=c)


def wheel(d, s, c):
    w = int(0.09 * s)
    d.ellipse([0.1 * s, 0.1 * s, 0.9 * s, 0.9 * s], outline=c, width=w)
    d.ellipse([0.4 * s, 0.4 * s, 0.6 * s, 0.6 * s], fill=c)
    d.line([(0.14 * s, 0.5 * s), (0.86 * s, 0.5 * s)], fill=c, width=w)
    d.line([(0.5 * s, 0.5 * s), (0.5 * s, 0.86 * s)], fill=c, width=w)


def pedals(d, s, c):
    poly(d, [(0.3, 0.1), (0.5, 0.3), (0.1, 0.3)], s, c)
    poly(d, [(0.3, 0.9), (0.5, 0.7), (0.1, 0.7)], s, c)
    d.rounded_rectangle([0.6 * s, 0.14 * s, 0.9 * s, 0.86 * s], 0.06 * s, fill=c)


def gauge(d, s, c):
    w = int(0.09 * s)
    d.arc([0.1 * s, 0.16 * s, 0.9 * s, 0.96 * s], 160, 380, fill=c, width=w)
    d.line([(0.5 * s, 0.56 * s), (0.74 * s, 0.32 * s)], fill=c, width=w)
    d.ellipse([0.42 * s, 0.48 * s, 0.58 * s, 0.64 * s], fill=c)


def bolt(d, s, c):
    poly(d, [(0.58, 0.06), (0.2, 0.56), (0.46, 0.56), (0.38, 0.94), (0.8, 0.4), (0.54, 0.4)], s, c)


def shield(d, s, c):
    poly(d, [(0.5, 0.06), (0.86, 0.2), (0.8, 0.6), (0.5, 0.94), (0.2, 0.6), (0.14, 0.2)], s, c)


def seat(d, s, c):
    for k, x in enumerate((0.12, 0.58)):
        d.ellipse([x * s, 0.1 * s, (x + 0.3) * s, 0.4 * s], fill=c)
        d.pieslice([(x - 0.06) * s, 0.46 * s, (x + 0.36) * s, 1.1 * s], 180, 360, fill=c)


def coin(size=96):
    img = canvas(size, size)
    d = ImageDraw.Draw(img)
    s = size * SS
    d.ellipse([0.04 * s, 0.06 * s, 0.96 * s, 0.98 * s], fill=(184, 110, 10, 255))
    d.ellipse([0.04 * s, 0.02 * s, 0.96 * s, 0.94 * s], fill=(255, 196, 40, 255))
    d.ellipse([0.16 * s, 0.14 * s, 0.84 * s, 0.82 * s], fill=(244, 160, 20, 255))
    d.ellipse([0.2 * s, 0.18 * s, 0.8 * s, 0.78 * s], fill=(255, 208, 64, 255))
    star_pts = []
    for k in range(10):
        a = -math.pi / 2 + math.pi * k / 5
        r = 0.2 if k % 2 == 0 else 0.09
        star_pts.append((0.5 * s + math.cos(a) * r * s, 0.49 * s + math.sin(a) * r * s))
    d.polygon(star_pts, fill=(255, 240, 170, 255))
    d.arc([0.1 * s, 0.08 * s, 0.9 * s, 0.88 * s], 200, 250, fill=(255, 250, 220, 255), width=int(0.04 * s))
    save(img, "icon_coin", size, size)


def shadow_disc(size=128):
    """A soft dark ellipse for under the bus and behind round buttons."""
    img = Image.new("RGBA", (size, size), (0, 0, 0, 0))
    d = ImageDraw.Draw(img)
    d.ellipse([size * 0.1, size * 0.1, size * 0.9, size * 0.9], fill=(0, 0, 0, 200))
    img = img.filter(ImageFilter.GaussianBlur(size * 0.08))
    img.save(os.path.join(OUT, "soft_shadow.png"), optimize=True)


def shade(h=128):
    """Darkens toward an edge of the screen so that the bars and buttons read over the garage;
    a band at the top and one at the bottom cost less to blend than a full-screen vignette."""
    img = Image.new("RGBA", (4, h), (0, 0, 0, 0))
    px = img.load()
    for y in range(h):
        a = (1 - y / (h - 1)) ** 1.8
        for x in range(4):
            px[x, y] = (6, 10, 24, int(a * 190))
    img.save(os.path.join(OUT, "shade_top.png"), optimize=True)
    img.transpose(Image.FLIP_TOP_BOTTOM).save(os.path.join(OUT, "shade_bottom.png"), optimize=True)


def stripe_floor(size=256):
    """The garage floor: polished concrete tiles with joints."""
    img = Image.new("RGBA", (size, size), (120, 126, 136, 255))
    d = ImageDraw.Draw(img)
    for k in range(0, size, 64):
        d.line([(k, 0), (k, size)], fill=(92, 98, 108, 255), width=3)
        d.line([(0, k), (size, k)], fill=(92, 98, 108, 255), width=3)
    img = img.filter(ImageFilter.GaussianBlur(0.6))
    img.save(os.path.join(OUT, "garage_floor.png"), optimize=True)


def choice(name, draw_icon, label, selected, w=220, h=112):
    """A selector of the control-scheme row: its picture when chosen and when not."""
    from PIL import ImageFont
    W, H = w * SS, h * SS
    top, bottom, rim = ((96, 214, 110, 255), (38, 150, 70, 255), (200, 255, 200, 255)) if selected else \
        ((58, 70, 100, 255), (38, 48, 74, 255), (90, 110, 150, 255))
    out = Image.new("RGBA", (W, H), (0, 0, 0, 0))
    out.paste(vertical_gradient(W, H, rim, rim), (0, 0), rounded_mask(W, H, 26 * SS))
    out.paste(vertical_gradient(W, H, top, bottom), (0, 0), rounded_mask(W, H, 22 * SS, inset=4 * SS))
    ink = WHITE if selected else (190, 200, 225, 255)
    glyph = canvas(64, 64)
    draw_icon(ImageDraw.Draw(glyph), 64 * SS, ink)
    out.alpha_composite(glyph, (16 * SS, (H - 64 * SS) // 2))
    font = ImageFont.truetype("/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf", 22 * SS)
    d = ImageDraw.Draw(out)
    box = d.textbbox((0, 0), label, font=font)
    d.text((92 * SS, (H - (box[3] - box[1])) // 2 - box[1]), label, font=font, fill=ink)
    save(out, name, w, h)


def main():
    os.makedirs(OUT, exist_ok=True)
    skin("ui_panel", 96, 28, (30, 44, 78, 255), (18, 26, 50, 255), (86, 120, 190, 255), 3)
    skin("ui_button", 96, 30, (255, 255, 255, 255), (205, 205, 205, 255), (150, 150, 150, 255), 4, gloss=70)
    skin("ui_bar", 64, 18, (24, 32, 58, 235), (14, 20, 40, 235), (60, 84, 140, 235), 2)
    for name, fn in [("play", play), ("back", back), ("garage", garage), ("bus", bus), ("cart", cart),
                     ("gift", gift), ("gear", gear), ("star", star), ("more", more), ("share", share),
                     ("power", power), ("close", close), ("check", check), ("lock", lock), ("music", music),
                     ("camera", camera), ("wheel", wheel), ("pedals", pedals), ("gauge", gauge),
                     ("bolt", bolt), ("shield", shield), ("seat", seat)]:
        icon("icon_" + name, fn)
    icon("icon_left", lambda d, s, c: arrow(d, s, c, True))
    icon("icon_right", lambda d, s, c: arrow(d, s, c, False))
    icon("icon_sound_on", lambda d, s, c: speaker(d, s, c, True))
    icon("icon_sound_off", lambda d, s, c: speaker(d, s, c, False))
    for on in (True, False):
        suffix = "on" if on else "off"
        choice("choice_buttons_" + suffix, pedals, "BUTTONS", on)
        choice("choice_wheel_" + suffix, wheel, "WHEEL", on)
    coin()
    shadow_disc()
    shade()
    stripe_floor()


if __name__ == "__main__":
    main()
