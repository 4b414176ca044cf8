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


# ---- the selection, the daily reward and the shop ---------------------------------------------

def snowflake(d, s, c):
    w = int(0.07 * s)
    for k in range(3):
        a = math.pi * k / 3
        dx, dy = math.cos(a) * 0.4 * s, math.sin(a) * 0.4 * s
        d.line([(0.5 * s - dx, 0.5 * s - dy), (0.5 * s + dx, 0.5 * s + dy)], fill=c, width=w)
        for sign in (-1, 1):
            ex, ey = 0.5 * s + sign * dx * 0.62, 0.5 * s + sign * dy * 0.62
            for turn in (-0.9, 0.9):
                b = a + (0 if sign > 0 else math.pi) + turn
                d.line([(ex, ey), (ex + math.cos(b) * 0.14 * s, ey + math.sin(b) * 0.14 * s)], fill=c, width=w)


def sun(d, s, c):
    d.ellipse([0.28 * s, 0.28 * s, 0.72 * s, 0.72 * s], fill=c)
    w = int(0.07 * s)
    for k in range(8):
        a = math.pi * 2 * k / 8
        d.line([(0.5 * s + math.cos(a) * 0.32 * s, 0.5 * s + math.sin(a) * 0.32 * s),
                (0.5 * s + math.cos(a) * 0.45 * s, 0.5 * s + math.sin(a) * 0.45 * s)], fill=c, width=w)


def road(d, s, c):
    poly(d, [(0.36, 0.08), (0.64, 0.08), (0.92, 0.92), (0.08, 0.92)], s, c)
    hole = (0, 0, 0, 0)
    for y0, y1 in ((0.16, 0.3), (0.4, 0.56), (0.68, 0.86)):
        half0, half1 = 0.025 + y0 * 0.03, 0.025 + y1 * 0.03
        poly(d, [(0.5 - half0, y0), (0.5 + half0, y0), (0.5 + half1, y1), (0.5 - half1, y1)], s, hole)


def trophy(d, s, c):
    d.pieslice([0.24 * s, -0.1 * s, 0.76 * s, 0.62 * s], 0, 180, fill=c)
    w = int(0.06 * s)
    d.arc([0.08 * s, 0.16 * s, 0.34 * s, 0.44 * s], 90, 270, fill=c, width=w)
    d.arc([0.66 * s, 0.16 * s, 0.92 * s, 0.44 * s], 270, 90, fill=c, width=w)
    d.rectangle([0.45 * s, 0.5 * s, 0.55 * s, 0.72 * s], fill=c)
    d.rounded_rectangle([0.28 * s, 0.72 * s, 0.72 * s, 0.88 * s], 0.04 * s, fill=c)


def flag(d, s, c):
    d.rectangle([0.2 * s, 0.08 * s, 0.27 * s, 0.92 * s], fill=c)
    poly(d, [(0.27, 0.1), (0.86, 0.26), (0.27, 0.46)], s, c)


def rim(name="ui_rim", size=96, radius=30, width=7):
    """A rounded outline for highlights: sliced, tinted by the scene."""
    W = size * SS
    out = Image.new("RGBA", (W, W), (0, 0, 0, 0))
    ring = Image.new("L", (W, W), 0)
    ImageDraw.Draw(ring).rounded_rectangle([0, 0, W - 1, W - 1], radius * SS, fill=255)
    ImageDraw.Draw(ring).rounded_rectangle([width * SS, width * SS, W - 1 - width * SS, W - 1 - width * SS],
                                           (radius - width) * SS, fill=0)
    out.paste(Image.new("RGBA", (W, W), WHITE), (0, 0), ring)
    save(out, name, size, size)


def hills(d, W, H, colors, seed):
    """Rolling hills in layers from the back (first colour) to the front."""
    for k, col in enumerate(colors):
        base = H * (0.55 + 0.12 * k)
        pts = [(0, H)]
        for i in range(0, 41):
            x = W * i / 40
            y = base - H * 0.08 * math.sin(i * 0.35 + seed * (k + 1)) - H * 0.04 * math.sin(i * 0.9 + k)
            pts.append((x, y))
        pts.append((W, H))
        d.polygon(pts, fill=col)


def side_bus(d, x, y, w, body, stripe=(220, 60, 50, 255)):
    """A bus seen from the side, its front to the right, `w` wide, wheels resting on y."""
    h = w * 0.42
    top = y - h
    d.rounded_rectangle([x, top, x + w, y - w * 0.06], w * 0.05, fill=body)
    glass = (40, 64, 104, 255)
    for k in range(5):
        wx = x + w * (0.06 + 0.16 * k)
        d.rounded_rectangle([wx, top + h * 0.14, wx + w * 0.13, top + h * 0.48], w * 0.015, fill=glass)
    d.rounded_rectangle([x + w * 0.86, top + h * 0.14, x + w * 0.97, top + h * 0.62], w * 0.015, fill=glass)
    d.rectangle([x + w * 0.02, top + h * 0.6, x + w * 0.98, top + h * 0.68], fill=stripe)
    tyre, hub = (30, 32, 40, 255), (200, 204, 214, 255)
    for cx in (x + w * 0.2, x + w * 0.78):
        r = w * 0.085
        d.ellipse([cx - r, y - w * 0.06 - r, cx + r, y - w * 0.06 + r], fill=tyre)
        d.ellipse([cx - r * 0.45, y - w * 0.06 - r * 0.45, cx + r * 0.45, y - w * 0.06 + r * 0.45], fill=hub)


def mode_card(name, sky_top, sky_bottom, ground, draw_extra, w=280, h=180):
    """A mode card's picture: a sky, hills and what the mode is about, with rounded corners."""
    W, H = w * SS, h * SS
    img = vertical_gradient(W, H, sky_top, sky_bottom)
    d = ImageDraw.Draw(img)
    draw_extra(d, W, H, "back")
    hills(d, W, H, ground, seed=len(name))
    draw_extra(d, W, H, "front")
    out = Image.new("RGBA", (W, H), (0, 0, 0, 0))
    out.paste(img, (0, 0), rounded_mask(W, H, 22 * SS))
    save(out, name, w, h)


def summer_extra(d, W, H, layer):
    if layer == "back":
        d.ellipse([W * 0.72, H * 0.1, W * 0.9, H * 0.1 + W * 0.18], fill=(255, 226, 90, 255))
        for cx, cy, r in ((0.2, 0.22, 0.07), (0.28, 0.2, 0.09), (0.36, 0.23, 0.06)):
            d.ellipse([W * (cx - r), H * cy - W * r * 0.6, W * (cx + r), H * cy + W * r * 0.6],
                      fill=(255, 255, 255, 235))
    else:
        d.polygon([(0, H * 0.86), (W, H * 0.8), (W, H * 0.92), (0, H)], fill=(70, 74, 86, 255))
        side_bus(d, W * 0.3, H * 0.86, W * 0.4, (255, 198, 40, 255))


def free_extra(d, W, H, layer):
    if layer == "back":
        for k, (x, bw, bh) in enumerate(((0.08, 0.1, 0.34), (0.2, 0.08, 0.46), (0.3, 0.12, 0.3),
                                           (0.62, 0.1, 0.4), (0.74, 0.12, 0.52), (0.88, 0.09, 0.36))):
            col = (70 + 12 * (k % 3), 96 + 8 * (k % 2), 150, 255)
            d.rectangle([W * x, H * (0.62 - bh), W * (x + bw), H * 0.62], fill=col)
            for wy in range(int(bh * 10) - 1):
                d.rectangle([W * (x + bw * 0.25), H * (0.62 - bh + 0.04 + wy * 0.09),
                             W * (x + bw * 0.45), H * (0.62 - bh + 0.08 + wy * 0.09)], fill=(255, 230, 150, 255))
    else:
        d.polygon([(W * 0.42, H * 0.6), (W * 0.58, H * 0.6), (W * 0.9, H), (W * 0.1, H)], fill=(70, 74, 86, 255))
        for y0, y1 in ((0.64, 0.7), (0.76, 0.84), (0.9, 1.0)):
            d.polygon([(W * 0.495, H * y0), (W * 0.505, H * y0), (W * 0.51, H * y1), (W * 0.49, H * y1)],
                      fill=(255, 220, 80, 255))
        side_bus(d, W * 0.56, H * 0.9, W * 0.34, (90, 200, 110, 255), stripe=(255, 255, 255, 255))


def winter_extra(d, W, H, layer):
    if layer == "back":
        for k in range(26):
            x, y = (k * 37 % 100) / 100.0, (k * 53 % 60) / 100.0
            r = W * (0.006 + 0.004 * (k % 3))
            d.ellipse([W * x - r, H * y - r, W * x + r, H * y + r], fill=(255, 255, 255, 230))
    else:
        for x, sc in ((0.12, 1.0), (0.22, 0.8), (0.84, 1.1)):
            bx, by, th = W * x, H * 0.82, H * 0.5 * sc
            for k in range(3):
                ww = W * 0.09 * sc * (1 - k * 0.25)
                y0 = by - th * (0.35 + 0.25 * k)
                d.polygon([(bx - ww, y0 + th * 0.35), (bx + ww, y0 + th * 0.35), (bx, y0)], fill=(40, 110, 90, 255))
                d.polygon([(bx - ww * 0.5, y0 + th * 0.12), (bx + ww * 0.5, y0 + th * 0.12), (bx, y0)],
                          fill=(240, 248, 255, 255))
        d.polygon([(0, H * 0.88), (W, H * 0.82), (W, H * 0.93), (0, H)], fill=(96, 104, 122, 255))
        side_bus(d, W * 0.34, H * 0.88, W * 0.38, (80, 150, 255, 255), stripe=(255, 255, 255, 255))


def level_button(name, top, bottom, rim_col, glyph=None, size=150):
    """A level button's face: a rounded square with a soft gradient and, when locked, a lock."""
    W = size * SS
    out = Image.new("RGBA", (W, W), (0, 0, 0, 0))
    out.paste(vertical_gradient(W, W, rim_col, rim_col), (0, 0), rounded_mask(W, W, 36 * SS))
    out.paste(vertical_gradient(W, W, top, bottom), (0, 0), rounded_mask(W, W, 31 * SS, inset=6 * SS))
    g = Image.new("RGBA", (W, W), (255, 255, 255, 0))
    ImageDraw.Draw(g).rounded_rectangle([12 * SS, 12 * SS, W - 12 * SS, W * 0.46], 24 * SS, fill=(255, 255, 255, 56))
    out = Image.alpha_composite(out, g)
    if glyph:
        mark = canvas(64, 64)
        glyph(ImageDraw.Draw(mark), 64 * SS, (150, 160, 185, 255))
        out.alpha_composite(mark, ((W - 64 * SS) // 2, (W - 64 * SS) // 2))
    save(out, name, size, size)


def dotted(name, color, w=64, h=14, dots=4):
    """The path between two level buttons: a row of dots."""
    img = canvas(w, h)
    d = ImageDraw.Draw(img)
    r = h * SS * 0.36
    for k in range(dots):
        cx = (k + 0.5) * w * SS / dots
        d.ellipse([cx - r, h * SS / 2 - r, cx + r, h * SS / 2 + r], fill=color)
    save(img, name, w, h)


def coin_pile(name, count, w=150, h=110):
    """A day's reward picture: a few coins, a stack, a heap."""
    img = canvas(w, h)
    d = ImageDraw.Draw(img)
    s = SS
    rows = {1: [(0, 3)], 2: [(0, 4), (1, 3)], 3: [(0, 5), (1, 4), (2, 3)]}[count]
    widest = max(n for _, n in rows)
    cw = min(36, (w - 12) // widest) * s
    ch = cw * 0.39
    for row, n in rows:
        y = (h - 18 - row * 22) * s
        x0 = (w * s - n * cw) / 2
        for k in range(n):
            x = x0 + k * cw
            for layer in range(2 + row):
                yy = y - layer * 6 * s
                d.ellipse([x, yy - ch, x + cw - 2 * s, yy + ch], fill=(184, 110, 10, 255))
                d.ellipse([x, yy - ch - 4 * s, x + cw - 2 * s, yy + ch - 4 * s], fill=(255, 200, 48, 255))
                d.ellipse([x + 7 * s, yy - ch + 1 * s, x + cw - 9 * s, yy + ch - 9 * s], fill=(255, 226, 120, 255))
    save(img, name, w, h)


def chest(name="reward_chest", w=170, h=130):
    """Day 7: an open chest heaped with coins."""
    img = canvas(w, h)
    d = ImageDraw.Draw(img)
    s = SS
    wood, dark, gold = (150, 84, 40, 255), (104, 54, 24, 255), (255, 204, 60, 255)
    # The lid stands open behind the heap.
    d.polygon([(26 * s, 58 * s), (34 * s, 8 * s), ((w - 34) * s, 8 * s), ((w - 26) * s, 58 * s)], fill=dark)
    d.polygon([(34 * s, 52 * s), (40 * s, 16 * s), ((w - 40) * s, 16 * s), ((w - 34) * s, 52 * s)], fill=wood)
    for x in (46, w - 58):
        d.polygon([(x * s, 56 * s), ((x + 2) * s, 10 * s), ((x + 12) * s, 10 * s), ((x + 12) * s, 56 * s)], fill=gold)
    for row, (n, y) in enumerate(((6, 62), (5, 52), (3, 42))):  # the heap over the rim
        for k in range(n):
            cx = (w / 2 + (k - (n - 1) / 2) * 18) * s
            d.ellipse([cx - 14 * s, (y - 8) * s, cx + 14 * s, (y + 8) * s], fill=(204, 130, 14, 255))
            d.ellipse([cx - 14 * s, (y - 11) * s, cx + 14 * s, (y + 5) * s], fill=(255, 200, 48, 255))
            d.ellipse([cx - 8 * s, (y - 8) * s, cx + 8 * s, (y + 1) * s], fill=(255, 232, 140, 255))
    d.rounded_rectangle([18 * s, 62 * s, (w - 18) * s, (h - 6) * s], 10 * s, fill=wood)
    d.rectangle([18 * s, 62 * s, (w - 18) * s, 74 * s], fill=dark)
    for x in (40, w - 52):
        d.rectangle([x * s, 62 * s, (x + 12) * s, (h - 6) * s], fill=gold)
    d.rounded_rectangle([(w / 2 - 14) * s, 70 * s, (w / 2 + 14) * s, 98 * s], 5 * s, fill=gold)
    d.ellipse([(w / 2 - 5) * s, 78 * s, (w / 2 + 5) * s, 88 * s], fill=dark)
    save(img, name, w, h)


def bus_picture(name="pic_bus", w=200, h=100):
    """A bus from the side in white and greys, for the shop to tint."""
    img = canvas(w, h)
    d = ImageDraw.Draw(img)
    side_bus(d, 6 * SS, (h - 4) * SS, (w - 12) * SS, (255, 255, 255, 255), stripe=(170, 176, 190, 255))
    save(img, name, w, h)


def selection_art():
    rim()
    mode_card("card_summer", (96, 190, 255, 255), (190, 232, 255, 255),
              [(120, 200, 110, 255), (86, 176, 84, 255), (60, 150, 70, 255)], summer_extra)
    mode_card("card_free", (40, 60, 120, 255), (250, 150, 110, 255),
              [(70, 110, 120, 255), (54, 92, 100, 255), (40, 76, 84, 255)], free_extra)
    mode_card("card_winter", (120, 160, 220, 255), (220, 235, 250, 255),
              [(226, 236, 248, 255), (206, 220, 240, 255), (236, 244, 252, 255)], winter_extra)
    level_button("level_locked", (92, 100, 122, 255), (62, 68, 88, 255), (120, 130, 156, 255), glyph=lock)
    level_button("level_summer", (255, 190, 60, 255), (240, 120, 30, 255), (255, 236, 160, 255))
    level_button("level_winter", (120, 190, 255, 255), (50, 110, 220, 255), (210, 236, 255, 255), size=140)
    dotted("path_locked", (120, 130, 156, 200))
    dotted("path_done", (255, 214, 80, 255))
    for k in (1, 2, 3):
        coin_pile("reward_coins_%d" % k, k)
    chest()
    bus_picture()


def main():
    os.makedirs(OUT, exist_ok=True)
    skin("ui_panel", 96, 28, (30, 44, 78, 255), (18, 26, 50, 255), (86, 120, 190, 255), 3)
    skin("ui_button", 96, 30, (255, 255, 255, 255), (205, 205, 205, 255), (150, 150, 150, 255), 4, gloss=70)
    skin("ui_bar", 64, 18, (24, 32, 58, 235), (14, 20, 40, 235), (60, 84, 140, 235), 2)
    for name, fn in [("play", play), ("back", back), ("garage", garage), ("bus", bus), ("cart", cart),
                     ("gift", gift), ("gear", gear), ("star", star), ("more", more), ("share", share),
                     ("power", power), ("close", close), ("check", check), ("lock", lock), ("music", music),
                     ("camera", camera), ("wheel", wheel), ("pedals", pedals), ("gauge", gauge),
                     ("bolt", bolt), ("shield", shield), ("seat", seat), ("snow", snowflake), ("sun", sun),
                     ("road", road), ("trophy", trophy), ("flag", flag)]:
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
    selection_art()


if __name__ == "__main__":
    main()
