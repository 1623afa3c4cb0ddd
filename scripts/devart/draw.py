"""The drawing kit of the development art: one palette and a few shapes, so every
picture shares the same look (dark panels, bronze and gold trim, light text)."""
import math
import os
import zlib

from PIL import Image, ImageDraw, ImageFilter, ImageFont

# Palette.
INK = (14, 12, 18)
PANEL = (34, 30, 40)
PANEL_HI = (58, 50, 62)
BRONZE = (150, 104, 52)
GOLD = (222, 180, 90)
GOLD_HI = (255, 232, 160)
PARCHMENT = (236, 222, 190)
SHADOW = (0, 0, 0)

BAR_COLOURS = {
    "hp": ((120, 16, 20), (226, 58, 48)),
    "mp": ((18, 44, 120), (70, 140, 236)),
    "exp": ((120, 84, 18), (244, 196, 70)),
    "progress": ((26, 96, 36), (96, 214, 96)),
}
# Item quality 1..6: white, green, blue, purple, orange, red.
QUALITY = [(200, 200, 200), (80, 200, 90), (70, 140, 240), (170, 90, 230), (240, 150, 40), (230, 60, 60)]
CAREER = [(200, 70, 60), (70, 130, 220), (90, 190, 110)]   # warrior, mage, archer

_FONT_FILES = [
    "/usr/share/fonts/truetype/wqy/wqy-microhei.ttc",
    "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf",
]


def font(size):
    for f in _FONT_FILES:
        if os.path.exists(f):
            return ImageFont.truetype(f, max(6, int(size)))
    return ImageFont.load_default()


def seed(name):
    """A stable number per name, for colours and variations (never Python's hash)."""
    return zlib.crc32(name.encode("utf-8"))


def mix(a, b, t):
    return tuple(int(round(a[i] + (b[i] - a[i]) * t)) for i in range(3))


def rgba(c, a=255):
    return tuple(c[:3]) + (a,)


def canvas(w, h):
    return Image.new("RGBA", (max(1, w), max(1, h)), (0, 0, 0, 0))


def vgradient(w, h, top, bottom, alpha=255):
    im = canvas(w, h)
    d = ImageDraw.Draw(im)
    for y in range(h):
        d.line([(0, y), (w, y)], fill=rgba(mix(top, bottom, y / max(1, h - 1)), alpha))
    return im


# The smallest cap inset of the picture being drawn (None: no insets given). Rounded
# corners, trims and studs stay inside it, so nine-slicing never stretches them.
corner_limit = None


def radius_for(w, h, r=None):
    if r is None:
        r = min(min(w, h) // 6, 24)   # large windows keep modest corners
    if corner_limit is not None:
        r = min(r, corner_limit - 1)
    return max(0, min(r, min(w, h) // 2 - 1))


def mask_round(w, h, r):
    m = Image.new("L", (w, h), 0)
    ImageDraw.Draw(m).rounded_rectangle([0, 0, w - 1, h - 1], radius=r, fill=255)
    return m


def framed(w, h, top, bottom, trim=BRONZE, trim_hi=GOLD, border=None, r=None, alpha=255):
    """A rounded plate with a gradient fill and a two-tone trim: the base of panels and buttons."""
    r = radius_for(w, h, r)
    border = border if border is not None else max(1, min(4, min(w, h) // 14))
    if corner_limit is not None:
        border = max(1, min(border, corner_limit // 3))
    im = canvas(w, h)
    fill = vgradient(w, h, top, bottom, alpha)
    im.paste(fill, (0, 0), mask_round(w, h, r))
    d = ImageDraw.Draw(im)
    d.rounded_rectangle([0, 0, w - 1, h - 1], radius=r, outline=rgba(trim), width=border)
    if border >= 2 and w > 2 * border + 2 and h > 2 * border + 2:
        inner = max(0, r - border)
        d.rounded_rectangle([border - 1, border - 1, w - border, h - border], radius=inner,
                            outline=rgba(mix(trim_hi, top, 0.25), alpha), width=1)
    return im


def corner_studs(im, size, colour=GOLD):
    w, h = im.size
    if corner_limit is not None:
        size = min(size, (corner_limit - 2) // 2)
        if size < 1:
            return im
    if w < size * 5 or h < size * 5:
        return im
    d = ImageDraw.Draw(im)
    o = size + 1
    for cx, cy in ((o, o), (w - o - 1, o), (o, h - o - 1), (w - o - 1, h - o - 1)):
        d.polygon([(cx, cy - size), (cx + size, cy), (cx, cy + size), (cx - size, cy)], fill=rgba(colour))
    return im


def panel(w, h, tone=PANEL, light=False):
    """A window or frame: dark plate, bronze trim, gold studs at the corners."""
    top = mix(tone, PANEL_HI, 0.6) if light else mix(tone, PANEL_HI, 0.3)
    bottom = mix(tone, INK, 0.4)
    im = framed(w, h, top, bottom)
    return corner_studs(im, max(2, min(w, h) // 40))


def inset_field(w, h):
    """A text entry or trough: darker than panels, with the trim inside."""
    return framed(w, h, INK, mix(INK, PANEL, 0.6), trim=(90, 70, 50), trim_hi=(50, 44, 52), alpha=235)


def button(w, h, state="normal", hue=None):
    hue = hue or (130, 40, 32)
    if state == "pressed":
        top, bottom = mix(hue, INK, 0.5), mix(hue, INK, 0.25)
    elif state == "disabled":
        grey = (90, 88, 92)
        top, bottom = grey, mix(grey, INK, 0.5)
    else:
        top, bottom = mix(hue, GOLD_HI, 0.25), mix(hue, INK, 0.35)
    trim = (110, 108, 110) if state == "disabled" else BRONZE
    trim_hi = (150, 150, 150) if state == "disabled" else GOLD
    im = framed(w, h, top, bottom, trim=trim, trim_hi=trim_hi)
    if state != "pressed" and w > 8 and h > 8:
        # A soft sheen on the upper half reads as a raised bevel.
        sheen = vgradient(w, h // 2, (255, 255, 255), (255, 255, 255), 0)
        d = ImageDraw.Draw(sheen)
        for y in range(h // 2):
            d.line([(0, y), (w, y)], fill=(255, 255, 255, int(46 * (1 - y / max(1, h // 2)))))
        m = mask_round(w, h, radius_for(w, h)).crop((0, 0, w, h // 2))
        layer = canvas(w, h)
        layer.paste(sheen, (0, 0), m)
        im = Image.alpha_composite(im, layer)
    return im


def bar(w, h, role):
    dark, light = BAR_COLOURS.get(role, BAR_COLOURS["progress"])
    r = radius_for(w, h, h // 2)
    im = canvas(w, h)
    im.paste(vgradient(w, h, light, dark), (0, 0), mask_round(w, h, r))
    d = ImageDraw.Draw(im)
    if h >= 6:
        d.line([(r, 1), (w - r - 1, 1)], fill=rgba(mix(light, (255, 255, 255), 0.45)))
    return im


def trough(w, h):
    r = radius_for(w, h, h // 2)
    im = canvas(w, h)
    im.paste(vgradient(w, h, INK, mix(INK, PANEL, 0.5), 230), (0, 0), mask_round(w, h, r))
    ImageDraw.Draw(im).rounded_rectangle([0, 0, w - 1, h - 1], radius=r, outline=rgba(BRONZE), width=max(1, h // 10))
    return im


def background(w, h, top, bottom, name):
    """A full-screen backdrop: gradient, faint vignette and a scatter of motes."""
    im = vgradient(w, h, top, bottom)
    motes = canvas(w, h)   # drawn apart and laid over: drawing with alpha would punch holes
    d = ImageDraw.Draw(motes)
    s = seed(name)
    for i in range(60):
        s = (s * 1103515245 + 12345) & 0x7FFFFFFF
        x, y = s % w, (s >> 8) % h
        rr = 1 + (s >> 4) % 2
        d.ellipse([x - rr, y - rr, x + rr, y + rr], fill=rgba(GOLD, 40 + (s >> 12) % 60))
    im.alpha_composite(motes)
    # Two ridges of far mountains, the nearer one darker.
    ridges = canvas(w, h)
    d = ImageDraw.Draw(ridges)
    for layer, (base_y, amp, shade) in enumerate(((0.72, 0.12, 0.55), (0.84, 0.08, 0.8))):
        s = (s * 1103515245 + 12345) & 0x7FFFFFFF
        pts = [(0, h)]
        steps = 14
        for i in range(steps + 1):
            s = (s * 1103515245 + 12345) & 0x7FFFFFFF
            y = h * (base_y - amp * ((s % 1000) / 1000) * (0.6 + 0.4 * math.sin(i * 1.3 + layer)))
            pts.append((w * i / steps, y))
        pts.append((w, h))
        d.polygon(pts, fill=rgba(mix(bottom, INK, shade)))
    im.alpha_composite(ridges)
    v = Image.new("L", (w, h), 0)
    ImageDraw.Draw(v).ellipse([-w // 4, -h // 4, w + w // 4, h + h // 4], fill=255)
    v = v.filter(ImageFilter.GaussianBlur(max(4, min(w, h) // 8)))
    dark = Image.new("RGBA", (w, h), (0, 0, 0, 255))
    return Image.composite(im, dark, v)


def small_map(w, h, name):
    """A window onto the ground with the player's marker in the middle."""
    r = radius_for(w, h)
    im = canvas(w, h)
    im.paste(ground_tile(w, h, name), (0, 0), mask_round(w, h, r))
    d = ImageDraw.Draw(im)
    d.rounded_rectangle([0, 0, w - 1, h - 1], radius=r, outline=rgba(BRONZE), width=max(2, min(w, h) // 20))
    cx, cy, k = w / 2, h / 2, min(w, h) / 12
    d.polygon([(cx, cy - k * 1.4), (cx + k, cy + k), (cx, cy + k * 0.4), (cx - k, cy + k)], fill=rgba(GOLD_HI),
              outline=rgba(INK))
    return im


def map_arrow(w, h):
    """The player's arrow on the small map, pointing up."""
    im = canvas(w, h)
    d = ImageDraw.Draw(im)
    d.polygon([(w / 2, 1), (w - 2, h - 2), (w / 2, h * 0.68), (2, h - 2)], fill=rgba(GOLD_HI), outline=rgba(INK))
    return im


def map_dot(w, h):
    """One dot of the walked path on the small map."""
    im = canvas(w, h)
    ImageDraw.Draw(im).ellipse([0, 0, w - 1, h - 1], fill=rgba((255, 240, 120)), outline=rgba(INK))
    return im


def ground_tile(w, h, name):
    """Grass and earth in tiles, for the world."""
    im = Image.new("RGBA", (w, h), rgba((52, 74, 40)))
    d = ImageDraw.Draw(im)
    s = seed(name)
    cell = max(16, min(w, h) // 10)
    for ty in range(0, h, cell):
        for tx in range(0, w, cell):
            s = (s * 1103515245 + 12345) & 0x7FFFFFFF
            base = mix((48, 70, 38), (78, 92, 50), (s % 100) / 100)
            if (s >> 9) % 11 == 0:
                base = mix((96, 80, 56), (120, 100, 70), (s % 50) / 50)
            d.rectangle([tx, ty, tx + cell - 1, ty + cell - 1], fill=rgba(base))
            d.line([(tx, ty), (tx + cell, ty)], fill=(30, 44, 24, 90))
            d.line([(tx, ty), (tx, ty + cell)], fill=(30, 44, 24, 90))
    return im


def vignette(w, h, colour):
    """A coloured rim that fades to clear in the middle (warnings)."""
    im = Image.new("RGBA", (w, h), rgba(colour, 0))
    m = Image.new("L", (w, h), 200)
    ImageDraw.Draw(m).ellipse([w // 8, h // 8, w - w // 8, h - h // 8], fill=0)
    m = m.filter(ImageFilter.GaussianBlur(max(4, min(w, h) // 10)))
    im.putalpha(m)
    return im


def glow(w, h, colour=GOLD_HI):
    im = Image.new("RGBA", (w, h), rgba(colour, 0))
    m = Image.new("L", (w, h), 0)
    ImageDraw.Draw(m).ellipse([w // 6, h // 6, w - w // 6, h - h // 6], fill=220)
    im.putalpha(m.filter(ImageFilter.GaussianBlur(max(2, min(w, h) // 8))))
    return im


def rays(w, h):
    im = canvas(w, h)
    d = ImageDraw.Draw(im)
    cx, cy, rr = w / 2, h / 2, max(w, h)
    for i in range(12):
        a0, a1 = i * math.pi / 6, i * math.pi / 6 + math.pi / 18
        d.polygon([(cx, cy), (cx + rr * math.cos(a0), cy + rr * math.sin(a0)),
                   (cx + rr * math.cos(a1), cy + rr * math.sin(a1))], fill=rgba(GOLD_HI, 70))
    m = Image.new("L", (w, h), 0)
    ImageDraw.Draw(m).ellipse([0, 0, w - 1, h - 1], fill=255)
    m = m.filter(ImageFilter.GaussianBlur(max(2, min(w, h) // 6)))
    alpha = Image.eval(Image.merge("L", [im.getchannel("A")]), lambda v: v)
    im.putalpha(Image.composite(alpha, Image.new("L", (w, h), 0), m))
    return im


def text_centered(im, text, colour=PARCHMENT, size=None, outline=True, box=None):
    w, h = im.size
    x0, y0, x1, y1 = box or (0, 0, w, h)
    bw, bh = x1 - x0, y1 - y0
    size = size or int(min(bh * 0.62, bw * 0.8 / max(1, len(text))))
    f = font(size)
    d = ImageDraw.Draw(im)
    l, t, r, b = d.textbbox((0, 0), text, font=f)
    x = x0 + (bw - (r - l)) / 2 - l
    y = y0 + (bh - (b - t)) / 2 - t
    if outline:
        d.text((x, y), text, font=f, fill=rgba(SHADOW), stroke_width=max(1, size // 14),
               stroke_fill=rgba(SHADOW))
    d.text((x, y), text, font=f, fill=rgba(colour))
    return im


def glyph(im, shape, colour=GOLD_HI, box=None):
    """A simple pictogram drawn into `box` (default: the middle of the picture)."""
    w, h = im.size
    x0, y0, x1, y1 = box or (w * 0.22, h * 0.22, w * 0.78, h * 0.78)
    cx, cy, rw, rh = (x0 + x1) / 2, (y0 + y1) / 2, (x1 - x0) / 2, (y1 - y0) / 2
    r = min(rw, rh)
    d = ImageDraw.Draw(im)
    c = rgba(colour)
    lw = max(2, int(r / 4))
    if shape == "cross":
        d.line([(cx - r, cy - r), (cx + r, cy + r)], fill=c, width=lw)
        d.line([(cx - r, cy + r), (cx + r, cy - r)], fill=c, width=lw)
    elif shape == "minus":
        d.line([(cx - r, cy), (cx + r, cy)], fill=c, width=lw)
    elif shape == "plus":
        d.line([(cx - r, cy), (cx + r, cy)], fill=c, width=lw)
        d.line([(cx, cy - r), (cx, cy + r)], fill=c, width=lw)
    elif shape in ("right", "left", "up", "down"):
        pts = {"right": [(cx - r * 0.6, cy - r), (cx + r * 0.8, cy), (cx - r * 0.6, cy + r)],
               "left": [(cx + r * 0.6, cy - r), (cx - r * 0.8, cy), (cx + r * 0.6, cy + r)],
               "up": [(cx - r, cy + r * 0.6), (cx, cy - r * 0.8), (cx + r, cy + r * 0.6)],
               "down": [(cx - r, cy - r * 0.6), (cx, cy + r * 0.8), (cx + r, cy - r * 0.6)]}[shape]
        d.polygon(pts, fill=c)
    elif shape == "star":
        pts = []
        for i in range(10):
            a = -math.pi / 2 + i * math.pi / 5
            rr = r if i % 2 == 0 else r * 0.45
            pts.append((cx + rr * math.cos(a), cy + rr * math.sin(a)))
        d.polygon(pts, fill=c, outline=rgba(BRONZE))
    elif shape == "skull":
        d.ellipse([cx - r, cy - r, cx + r, cy + r * 0.6], fill=c)
        d.rectangle([cx - r * 0.5, cy + r * 0.3, cx + r * 0.5, cy + r], fill=c)
        for ex in (-0.42, 0.42):
            d.ellipse([cx + ex * r - r * 0.22, cy - r * 0.25, cx + ex * r + r * 0.22, cy + r * 0.15], fill=rgba(INK))
    elif shape == "hourglass":
        d.polygon([(cx - r * 0.7, cy - r), (cx + r * 0.7, cy - r), (cx, cy)], fill=c)
        d.polygon([(cx - r * 0.7, cy + r), (cx + r * 0.7, cy + r), (cx, cy)], fill=c)
    elif shape == "swap":
        d.polygon([(cx - r, cy - r * 0.3), (cx + r * 0.3, cy - r * 0.3), (cx + r * 0.3, cy - r),
                   (cx + r, cy - r * 0.15 - r * 0.15), (cx + r * 0.3, cy + r * 0.3 - r * 0.3)], fill=c)
        d.polygon([(cx + r, cy + r * 0.3), (cx - r * 0.3, cy + r * 0.3), (cx - r * 0.3, cy + r),
                   (cx - r, cy + r * 0.3 - r * 0.0 + r * 0.2), (cx - r * 0.3, cy)], fill=c)
    elif shape == "compass":
        d.ellipse([cx - r, cy - r, cx + r, cy + r], outline=c, width=max(1, lw // 2))
        d.polygon([(cx, cy - r * 0.85), (cx + r * 0.25, cy), (cx, cy + r * 0.85), (cx - r * 0.25, cy)], fill=c)
    elif shape == "ring":
        d.arc([cx - r, cy - r, cx + r, cy + r], 20, 320, fill=c, width=lw)
    elif shape == "dot":
        d.ellipse([cx - r, cy - r, cx + r, cy + r], fill=c, outline=rgba(INK), width=max(1, int(r / 5)))
    elif shape == "signal":
        n = 4
        for i in range(n):
            bx = x0 + (x1 - x0) * i / n
            d.rectangle([bx + 1, y1 - (y1 - y0) * (i + 1) / n, bx + (x1 - x0) / n - 1, y1], fill=c)
    elif shape == "sword":
        d.line([(cx - r, cy + r), (cx + r * 0.8, cy - r * 0.8)], fill=c, width=lw)
        d.line([(cx - r * 0.8, cy + r * 0.2), (cx - r * 0.2, cy + r * 0.8)], fill=rgba(BRONZE), width=lw)
    elif shape == "orb":
        d.ellipse([cx - r, cy - r, cx + r, cy + r], fill=c)
        d.ellipse([cx - r * 0.5, cy - r * 0.6, cx - r * 0.05, cy - r * 0.15], fill=(255, 255, 255, 200))
    elif shape == "talisman":
        d.rectangle([cx - r * 0.45, cy - r, cx + r * 0.45, cy + r], fill=c, outline=rgba(BRONZE))
        d.line([(cx, cy - r * 0.75), (cx, cy + r * 0.75)], fill=rgba((180, 40, 30)), width=max(1, lw // 2))
        d.line([(cx - r * 0.3, cy - r * 0.3), (cx + r * 0.3, cy - r * 0.3)], fill=rgba((180, 40, 30)),
               width=max(1, lw // 3))
    elif shape == "bow":
        d.arc([cx - r * 1.4, cy - r, cx + r * 0.6, cy + r], -70, 70, fill=c, width=lw)
        d.line([(cx + r * 0.25, cy - r * 0.95), (cx + r * 0.25, cy + r * 0.95)], fill=rgba(PARCHMENT), width=1)
        d.line([(cx - r, cy), (cx + r, cy)], fill=c, width=max(1, lw // 2))
    elif shape == "male":
        d.ellipse([cx - r * 0.9, cy - r * 0.5, cx + r * 0.3, cy + r * 0.7], outline=c, width=lw)
        d.line([(cx + r * 0.1, cy - r * 0.3), (cx + r, cy - r)], fill=c, width=lw)
        d.polygon([(cx + r, cy - r), (cx + r * 0.35, cy - r), (cx + r, cy - r * 0.35)], fill=c)
    elif shape == "female":
        d.ellipse([cx - r * 0.6, cy - r, cx + r * 0.6, cy + r * 0.2], outline=c, width=lw)
        d.line([(cx, cy + r * 0.2), (cx, cy + r)], fill=c, width=lw)
        d.line([(cx - r * 0.4, cy + r * 0.6), (cx + r * 0.4, cy + r * 0.6)], fill=c, width=lw)
    elif shape == "lock":
        d.arc([cx - r * 0.5, cy - r, cx + r * 0.5, cy], 180, 360, fill=c, width=lw)
        d.rectangle([cx - r * 0.75, cy - r * 0.5, cx + r * 0.75, cy + r * 0.8], fill=c)
    elif shape in _MORE:
        _MORE[shape](d, cx, cy, r, c, lw)
    elif shape == "hexagon":
        d.polygon([(cx + r * math.cos(a * math.pi / 3), cy + r * math.sin(a * math.pi / 3)) for a in range(6)],
                  fill=c, outline=rgba(BRONZE))
        d.ellipse([cx - r * 0.35, cy - r * 0.35, cx + r * 0.35, cy + r * 0.35], fill=rgba(BRONZE))
    elif shape == "rune":
        d.ellipse([cx - r, cy - r, cx + r, cy + r], outline=c, width=lw)
        d.polygon([(cx, cy - r * 0.55), (cx + r * 0.5, cy + r * 0.4), (cx - r * 0.5, cy + r * 0.4)], fill=c)
    else:  # "gem"
        d.polygon([(cx, cy - r), (cx + r, cy - r * 0.2), (cx, cy + r), (cx - r, cy - r * 0.2)], fill=c,
                  outline=rgba(GOLD_HI))
    return im


def _pts(cx, cy, r, pts):
    return [(cx + x * r, cy + y * r) for x, y in pts]


def _g_bag(d, cx, cy, r, c, lw):
    d.arc(_box(cx, cy - r * 0.55, r * 0.35, r * 0.35), 180, 360, fill=c, width=max(1, lw // 2))
    d.rounded_rectangle(_box(cx, cy + r * 0.2, r * 0.85, r * 0.75), radius=r * 0.3, fill=c)
    d.line(_pts(cx, cy, r, [(-0.5, 0), (0.5, 0)]), fill=rgba(BRONZE), width=max(1, lw // 2))


def _g_person(d, cx, cy, r, c, lw):
    d.ellipse(_box(cx, cy - r * 0.5, r * 0.4, r * 0.45), fill=c)
    d.chord(_box(cx, cy + r * 0.75, r * 0.85, r * 0.75), 180, 360, fill=c)


def _g_people(d, cx, cy, r, c, lw):
    dark = rgba(mix(c[:3], INK, 0.35))
    for dx, col in ((0.45, dark), (-0.2, c)):
        d.ellipse(_box(cx + dx * r, cy - r * 0.45, r * 0.3, r * 0.33), fill=col)
        d.chord(_box(cx + dx * r, cy + r * 0.65, r * 0.6, r * 0.65), 180, 360, fill=col)


def _g_book(d, cx, cy, r, c, lw):
    d.polygon(_pts(cx, cy, r, [(0, -0.6), (-0.95, -0.8), (-0.95, 0.7), (0, 0.9)]), fill=c)
    d.polygon(_pts(cx, cy, r, [(0, -0.6), (0.95, -0.8), (0.95, 0.7), (0, 0.9)]), fill=rgba(mix(c[:3], INK, 0.2)))
    d.line(_pts(cx, cy, r, [(0, -0.6), (0, 0.9)]), fill=rgba(BRONZE), width=max(1, lw // 2))


def _g_scroll(d, cx, cy, r, c, lw):
    d.rectangle(_box(cx, cy, r * 0.6, r * 0.8), fill=c)
    for y in (-0.8, 0.8):
        d.rounded_rectangle(_box(cx, cy + y * r, r * 0.8, r * 0.16), radius=r * 0.15, fill=rgba(BRONZE))
    for y in (-0.35, 0, 0.35):
        d.line(_pts(cx, cy, r, [(-0.4, y), (0.4, y)]), fill=rgba(BRONZE), width=max(1, lw // 3))


def _g_cart(d, cx, cy, r, c, lw):
    d.line(_pts(cx, cy, r, [(-1, -0.7), (-0.7, -0.7), (-0.45, 0.35), (0.75, 0.35)]), fill=c, width=lw // 2 + 1)
    d.polygon(_pts(cx, cy, r, [(-0.62, -0.4), (0.95, -0.4), (0.75, 0.2), (-0.48, 0.2)]), fill=c)
    for x in (-0.3, 0.6):
        d.ellipse(_box(cx + x * r, cy + r * 0.7, r * 0.17, r * 0.17), fill=c)


def _g_coin(d, cx, cy, r, c, lw):
    d.ellipse(_box(cx, cy, r, r), fill=c, outline=rgba(BRONZE), width=max(1, lw // 2))
    d.rectangle(_box(cx, cy, r * 0.28, r * 0.28), fill=rgba(BRONZE))


def _g_coins(d, cx, cy, r, c, lw):
    for y in (0.6, 0.25, -0.1):
        d.ellipse([cx - r * 0.8, cy + (y - 0.3) * r, cx + r * 0.8, cy + (y + 0.3) * r], fill=c, outline=rgba(BRONZE),
                  width=max(1, lw // 2))
    d.line(_pts(cx, cy, r, [(0.55, -0.95), (0.55, -0.45)]), fill=c, width=max(1, lw // 2))
    d.line(_pts(cx, cy, r, [(0.3, -0.7), (0.8, -0.7)]), fill=c, width=max(1, lw // 2))


def _g_sparkle(d, cx, cy, r, c, lw):
    d.polygon(_pts(cx, cy, r, [(0, -1), (0.22, -0.22), (1, 0), (0.22, 0.22), (0, 1), (-0.22, 0.22), (-1, 0),
                               (-0.22, -0.22)]), fill=c, outline=rgba(BRONZE))


def _g_mail(d, cx, cy, r, c, lw):
    d.rectangle(_box(cx, cy, r, r * 0.65), fill=c)
    d.line(_pts(cx, cy, r, [(-1, -0.65), (0, 0.1), (1, -0.65)]), fill=rgba(BRONZE), width=max(1, lw // 2))


def _g_flag(d, cx, cy, r, c, lw):
    d.line(_pts(cx, cy, r, [(-0.7, -1), (-0.7, 1)]), fill=c, width=lw // 2 + 1)
    d.polygon(_pts(cx, cy, r, [(-0.7, -0.95), (0.9, -0.6), (-0.7, 0.1)]), fill=c)


def _g_podium(d, cx, cy, r, c, lw):
    for x, top in ((-0.65, 0.1), (0, -0.6), (0.65, 0.35)):
        d.rectangle([cx + (x - 0.3) * r, cy + top * r, cx + (x + 0.3) * r, cy + r], fill=c, outline=rgba(BRONZE))


def _g_trophy(d, cx, cy, r, c, lw):
    d.chord(_box(cx, cy - r * 0.6, r * 0.7, r * 0.9), 0, 180, fill=c)
    d.arc(_box(cx, cy - r * 0.35, r * 0.95, r * 0.4), 90, 270, fill=c, width=max(1, lw // 2))
    d.arc(_box(cx, cy - r * 0.35, r * 0.95, r * 0.4), 270, 90, fill=c, width=max(1, lw // 2))
    d.rectangle(_box(cx, cy + r * 0.5, r * 0.12, r * 0.25), fill=c)
    d.rectangle(_box(cx, cy + r * 0.85, r * 0.5, r * 0.13), fill=c)


def _g_calendar(d, cx, cy, r, c, lw):
    d.rectangle(_box(cx, cy + r * 0.1, r * 0.9, r * 0.8), fill=c)
    d.rectangle(_box(cx, cy - r * 0.5, r * 0.9, r * 0.2), fill=rgba((190, 60, 50)))
    for i in range(3):
        for j in range(2):
            d.rectangle(_box(cx + (i - 1) * r * 0.5, cy + (0.05 + j * 0.45) * r, r * 0.12, r * 0.1), fill=rgba(BRONZE))


def _g_gift(d, cx, cy, r, c, lw):
    d.rectangle(_box(cx, cy + r * 0.25, r * 0.85, r * 0.7), fill=c)
    d.rectangle(_box(cx, cy - r * 0.45, r, r * 0.2), fill=c)
    red = rgba((200, 50, 40))
    d.rectangle(_box(cx, cy + r * 0.1, r * 0.14, r * 0.85), fill=red)
    for sx in (-1, 1):
        d.ellipse(_box(cx + sx * r * 0.3, cy - r * 0.8, r * 0.3, r * 0.18), outline=red, width=max(1, lw // 2))


def _g_cog(d, cx, cy, r, c, lw):
    for i in range(8):
        a = i * math.pi / 4
        d.line([(cx, cy), (cx + r * math.cos(a), cy + r * math.sin(a))], fill=c, width=int(lw * 1.4))
    d.ellipse(_box(cx, cy, r * 0.75, r * 0.75), fill=c)
    d.ellipse(_box(cx, cy, r * 0.3, r * 0.3), fill=rgba(BRONZE))


def _g_hammer(d, cx, cy, r, c, lw):
    d.line(_pts(cx, cy, r, [(-0.8, 0.9), (0.25, -0.15)]), fill=rgba(BRONZE), width=lw)
    d.polygon(_pts(cx, cy, r, [(-0.15, -0.55), (0.35, -1.0), (0.95, -0.4), (0.45, 0.05)]), fill=c)


def _g_helmet(d, cx, cy, r, c, lw):
    d.chord(_box(cx, cy + r * 0.1, r * 0.85, r * 0.9), 180, 360, fill=c)
    d.rectangle([cx - r * 0.85, cy + r * 0.05, cx - r * 0.4, cy + r * 0.9], fill=c)
    d.rectangle([cx + r * 0.4, cy + r * 0.05, cx + r * 0.85, cy + r * 0.9], fill=c)
    d.polygon(_pts(cx, cy, r, [(-0.15, -0.8), (0, -1.05), (0.15, -0.8)]), fill=c)
    d.rectangle([cx - r * 0.4, cy + r * 0.05, cx + r * 0.4, cy + r * 0.3], fill=c)
    d.line(_pts(cx, cy, r, [(0, 0.3), (0, 0.9)]), fill=c, width=max(1, lw // 2))


def _g_armor(d, cx, cy, r, c, lw):
    d.polygon(_pts(cx, cy, r, [(-0.45, -0.9), (-0.15, -0.7), (0.15, -0.7), (0.45, -0.9), (0.95, -0.5), (0.65, -0.15),
                               (0.55, 0.9), (-0.55, 0.9), (-0.65, -0.15), (-0.95, -0.5)]), fill=c)
    d.line(_pts(cx, cy, r, [(0, -0.6), (0, 0.8)]), fill=rgba(BRONZE), width=max(1, lw // 2))


def _g_shield(d, cx, cy, r, c, lw):
    d.polygon(_pts(cx, cy, r, [(-0.8, -0.85), (0.8, -0.85), (0.8, 0.1), (0, 1), (-0.8, 0.1)]), fill=c,
              outline=rgba(BRONZE))
    d.line(_pts(cx, cy, r, [(0, -0.7), (0, 0.75)]), fill=rgba(BRONZE), width=max(1, lw // 2))


def _g_wing(d, cx, cy, r, c, lw):
    for sx in (-1, 1):
        d.polygon(_pts(cx, cy, r, [(0.1 * sx, 0), (0.95 * sx, -0.8), (0.85 * sx, 0.1), (0.6 * sx, 0.55),
                                   (0.25 * sx, 0.45)]), fill=c)


def _g_bubble(d, cx, cy, r, c, lw):
    d.rounded_rectangle(_box(cx, cy - r * 0.15, r, r * 0.65), radius=r * 0.4, fill=c)
    d.polygon(_pts(cx, cy, r, [(-0.5, 0.4), (-0.6, 0.95), (-0.05, 0.45)]), fill=c)


def _g_gate(d, cx, cy, r, c, lw):
    d.chord(_box(cx, cy - r * 0.2, r * 0.85, r * 0.8), 180, 360, fill=c)
    d.rectangle([cx - r * 0.85, cy - r * 0.25, cx + r * 0.85, cy + r], fill=c)
    d.chord(_box(cx, cy + r * 0.05, r * 0.42, r * 0.45), 180, 360, fill=rgba(INK))
    d.rectangle([cx - r * 0.42, cy + r * 0.03, cx + r * 0.42, cy + r], fill=rgba(INK))


def _g_swords(d, cx, cy, r, c, lw):
    d.line(_pts(cx, cy, r, [(-0.9, 0.9), (0.85, -0.85)]), fill=c, width=lw)
    d.line(_pts(cx, cy, r, [(0.9, 0.9), (-0.85, -0.85)]), fill=c, width=lw)
    for sx in (-1, 1):
        d.line(_pts(cx, cy, r, [(0.95 * sx, 0.35), (0.35 * sx, 0.95)]), fill=rgba(BRONZE), width=lw)


def _g_gavel(d, cx, cy, r, c, lw):
    d.line(_pts(cx, cy, r, [(-0.1, -0.1), (0.85, 0.6)]), fill=rgba(BRONZE), width=lw)
    d.polygon(_pts(cx, cy, r, [(-0.95, -0.35), (-0.4, -1.0), (0.05, -0.6), (-0.5, 0.05)]), fill=c)
    d.rectangle([cx - r, cy + r * 0.75, cx + r * 0.1, cy + r], fill=c)


def _g_chest(d, cx, cy, r, c, lw):
    d.chord(_box(cx, cy - r * 0.15, r * 0.9, r * 0.6), 180, 360, fill=c)
    d.rectangle([cx - r * 0.9, cy - r * 0.15, cx + r * 0.9, cy + r * 0.8], fill=c)
    d.line(_pts(cx, cy, r, [(-0.9, 0), (0.9, 0)]), fill=rgba(BRONZE), width=max(1, lw // 2))
    d.rectangle(_box(cx, cy + r * 0.05, r * 0.15, r * 0.2), fill=rgba(BRONZE))


def _g_dice(d, cx, cy, r, c, lw):
    d.rounded_rectangle(_box(cx, cy, r * 0.85, r * 0.85), radius=r * 0.25, fill=c)
    for x, y in ((-0.4, -0.4), (0, 0), (0.4, 0.4)):
        d.ellipse(_box(cx + x * r, cy + y * r, r * 0.13, r * 0.13), fill=rgba((190, 50, 40)))


def _g_wheel(d, cx, cy, r, c, lw):
    d.ellipse(_box(cx, cy, r, r), outline=c, width=lw)
    for i in range(6):
        a = i * math.pi / 3
        d.line([(cx, cy), (cx + r * 0.9 * math.cos(a), cy + r * 0.9 * math.sin(a))], fill=c, width=max(1, lw // 2))
    d.polygon(_pts(cx, cy, r, [(-0.2, -1.15), (0.2, -1.15), (0, -0.7)]), fill=rgba((200, 50, 40)))


def _g_crown(d, cx, cy, r, c, lw):
    d.polygon(_pts(cx, cy, r, [(-0.95, 0.6), (-0.95, -0.55), (-0.45, 0), (0, -0.85), (0.45, 0), (0.95, -0.55),
                               (0.95, 0.6)]), fill=c, outline=rgba(BRONZE))


def _g_pick(d, cx, cy, r, c, lw):
    d.line(_pts(cx, cy, r, [(-0.6, 0.95), (0.3, -0.4)]), fill=rgba(BRONZE), width=lw)
    d.arc(_box(cx + r * 0.3, cy + r * 0.15, r * 0.95, r * 0.95), 215, 325, fill=c, width=int(lw * 1.5))


def _g_flame(d, cx, cy, r, c, lw):
    d.polygon(_pts(cx, cy, r, [(0, -1), (0.55, -0.2), (0.7, 0.4), (0.35, 0.95), (-0.35, 0.95), (-0.7, 0.4),
                               (-0.35, -0.3), (-0.15, 0.05)]), fill=c)
    d.polygon(_pts(cx, cy, r, [(0.05, -0.1), (0.35, 0.45), (0.15, 0.85), (-0.2, 0.85), (-0.3, 0.45)]),
              fill=rgba((230, 110, 40)))


def _g_bolt(d, cx, cy, r, c, lw):
    d.polygon(_pts(cx, cy, r, [(0.2, -1), (-0.6, 0.15), (-0.05, 0.15), (-0.25, 1), (0.6, -0.2), (0.05, -0.2)]),
              fill=c)


def _g_link(d, cx, cy, r, c, lw):
    d.ellipse(_box(cx - r * 0.38, cy, r * 0.58, r * 0.58), outline=c, width=lw)
    d.ellipse(_box(cx + r * 0.38, cy, r * 0.58, r * 0.58), outline=rgba(mix(c[:3], BRONZE, 0.4)), width=lw)


def _g_bulb(d, cx, cy, r, c, lw):
    d.ellipse(_box(cx, cy - r * 0.25, r * 0.7, r * 0.7), fill=c)
    d.rectangle(_box(cx, cy + r * 0.6, r * 0.32, r * 0.3), fill=rgba(BRONZE))


def _g_map(d, cx, cy, r, c, lw):
    xs = [-0.95, -0.32, 0.32, 0.95]
    for i in range(3):
        off = -0.1 if i % 2 else 0.1
        col = c if i % 2 == 0 else rgba(mix(c[:3], INK, 0.25))
        d.polygon([(cx + xs[i] * r, cy + (-0.75 + off) * r), (cx + xs[i + 1] * r, cy + (-0.75 - off) * r),
                   (cx + xs[i + 1] * r, cy + (0.75 - off) * r), (cx + xs[i] * r, cy + (0.75 + off) * r)], fill=col)


def _g_moon(d, cx, cy, r, c, lw):
    outer = [(0.9 * math.cos(math.radians(a)), 0.9 * math.sin(math.radians(a))) for a in range(50, 311, 10)]
    inner = [(0.4 + 0.7 * math.cos(math.radians(a)), 0.7 * math.sin(math.radians(a))) for a in range(300, 59, -10)]
    d.polygon(_pts(cx, cy, r, outer + inner), fill=c)


def _box(cx, cy, rx, ry):
    return [cx - rx, cy - ry, cx + rx, cy + ry]


_MORE = {k[3:]: v for k, v in list(globals().items()) if k.startswith("_g_")}


def _limb(d, a, b, width, fill):
    d.line([a, b], fill=fill, width=int(width))
    for (x, y) in (a, b):
        d.ellipse([x - width / 2, y - width / 2, x + width / 2, y + width / 2], fill=fill)


def silhouette(w, h, career, sex, pose=0):
    """A standing figure: head, body, the career's gear; women slimmer with long hair.
    Drawn three times larger and scaled down, so the edges are smooth."""
    S = 3
    W, H = w * S, h * S
    im = canvas(W, H)
    d = ImageDraw.Draw(im)
    tone = CAREER[(career - 1) % 3]
    body = rgba(mix(tone, INK, 0.55))
    cloth = rgba(mix(tone, INK, 0.2))
    trim = rgba(mix(tone, GOLD_HI, 0.45))
    skin = rgba((214, 170, 130))
    sway = math.sin(pose * math.pi / 4)
    cx = W / 2 + sway * W * 0.008
    top = H * 0.1 + abs(sway) * H * 0.006
    head = H * 0.068
    female = sex == 2
    sh = W * (0.15 if female else 0.19)        # half the shoulders
    hip = W * (0.13 if female else 0.12)
    neck_y = top + head * 2.05
    waist_y = top + H * 0.4
    foot_y = H * 0.92
    limb = W * (0.055 if female else 0.07)

    d.ellipse([cx - W * 0.26, H * 0.9, cx + W * 0.26, H * 0.96], fill=(0, 0, 0, 120))
    if female and career != 1:
        d.ellipse([cx - head * 1.15, top + head * 0.2, cx + head * 1.15, top + head * 4.2], fill=body)
    # Legs, or a robe for the casters.
    if career == 1:
        for side in (-1, 1):
            _limb(d, (cx + side * hip * 0.55, waist_y), (cx + side * hip * 0.7, foot_y - limb / 2), limb * 1.1, body)
            d.rectangle([cx + side * hip * 0.7 - limb * 0.7, foot_y - limb * 1.2, cx + side * hip * 0.7 + limb * 0.7,
                         foot_y], fill=cloth)
    else:
        flare = 1.5 if career == 2 else 1.25
        d.polygon([(cx - hip, waist_y - H * 0.02), (cx + hip, waist_y - H * 0.02),
                   (cx + hip * flare * 1.3, foot_y), (cx - hip * flare * 1.3, foot_y)], fill=cloth)
        d.line([(cx, waist_y), (cx, foot_y)], fill=trim, width=max(1, S))
    # Torso.
    d.polygon([(cx - sh, neck_y + head * 0.4), (cx + sh, neck_y + head * 0.4),
               (cx + hip, waist_y), (cx - hip, waist_y)], fill=cloth if career != 1 else body)
    d.rectangle([cx - hip, waist_y - H * 0.025, cx + hip, waist_y], fill=trim)   # belt
    # Arms; the right hand holds the gear.
    hand_l = (cx - sh * 1.25, waist_y + H * 0.02)
    hand_r = (cx + sh * 1.35, waist_y - H * 0.04)
    _limb(d, (cx - sh * 0.9, neck_y + head * 0.6), hand_l, limb, body)
    _limb(d, (cx + sh * 0.9, neck_y + head * 0.6), hand_r, limb, body)
    if career == 1:
        for side in (-1, 1):   # shoulder plates
            d.pieslice([cx + side * sh - limb * 1.3, neck_y, cx + side * sh + limb * 1.3, neck_y + limb * 2.2],
                       180, 360, fill=trim)
    # Head and hair.
    d.rectangle([cx - head * 0.35, neck_y - head * 0.3, cx + head * 0.35, neck_y + head * 0.5], fill=skin)
    d.ellipse([cx - head * 0.85, top, cx + head * 0.85, top + head * 2.1], fill=skin)
    d.chord([cx - head * 0.95, top - head * 0.1, cx + head * 0.95, top + head * 1.5], 180, 360, fill=body)
    if female:
        d.polygon([(cx - head * 0.95, top + head * 0.7), (cx - head * 0.6, top + head * 0.5),
                   (cx - head * 0.7, top + head * 2.6), (cx - head * 1.05, top + head * 2.4)], fill=body)
        d.polygon([(cx + head * 0.95, top + head * 0.7), (cx + head * 0.6, top + head * 0.5),
                   (cx + head * 0.7, top + head * 2.6), (cx + head * 1.05, top + head * 2.4)], fill=body)
    if career == 3:   # the priest's hat
        d.polygon([(cx - head * 1.0, top + head * 0.35), (cx + head * 1.0, top + head * 0.35),
                   (cx + head * 0.45, top - head * 0.7), (cx - head * 0.45, top - head * 0.7)], fill=rgba(INK))
        d.line([(cx - head * 1.0, top + head * 0.35), (cx + head * 1.0, top + head * 0.35)], fill=trim,
               width=max(1, S * 2))
    # Gear.
    hx, hy = hand_r
    lw = max(S, int(W * 0.022))
    if career == 1:
        d.line([(hx, hy + H * 0.03), (hx + W * 0.06, hy - H * 0.36)], fill=rgba((220, 225, 235)), width=lw * 2)
        d.line([(hx - W * 0.06, hy - H * 0.01), (hx + W * 0.07, hy + H * 0.005)], fill=rgba(GOLD), width=lw)
    elif career == 2:
        d.line([(hx, hy + H * 0.3), (hx + W * 0.02, hy - H * 0.3)], fill=rgba(BRONZE), width=lw)
        r = W * 0.045
        ox, oy = hx + W * 0.02, hy - H * 0.32
        d.ellipse([ox - r * 2, oy - r * 2, ox + r * 2, oy + r * 2], fill=rgba(mix(tone, GOLD_HI, 0.6), 60))
        d.ellipse([ox - r, oy - r, ox + r, oy + r], fill=rgba(mix(tone, (255, 255, 255), 0.5)))
    else:
        d.rectangle([hx - W * 0.035, hy - H * 0.17, hx + W * 0.045, hy - H * 0.02], fill=rgba((236, 200, 90)))
        d.line([(hx + W * 0.005, hy - H * 0.15), (hx + W * 0.005, hy - H * 0.04)], fill=rgba((180, 40, 30)),
               width=lw)
    # A rim of light on the outline makes the figure stand out of dark backdrops.
    alpha = im.getchannel("A")
    edge = alpha.filter(ImageFilter.MaxFilter(S * 2 + 1))
    rim = Image.new("RGBA", (W, H), rgba(mix(tone, GOLD_HI, 0.5)))
    rim.putalpha(Image.eval(Image.merge("L", [edge]), lambda v: v * 150 // 255))
    out = canvas(W, H)
    out.alpha_composite(rim)
    out.alpha_composite(im)
    return out.resize((w, h), Image.LANCZOS)


# The game decodes these as panels open: a light zlib level inflates about a fifth
# faster than the strongest, for a set about a sixth larger.
PNG_LEVEL = 3


def save(im, path, palette=True):
    os.makedirs(os.path.dirname(path), exist_ok=True)
    if path.lower().endswith((".jpg", ".jpeg")):
        im.convert("RGB").save(path, "JPEG", quality=82, optimize=True)
        return
    if im.mode == "RGBA" and im.getchannel("A").getextrema() == (255, 255) and im.size[0] * im.size[1] >= 256 * 256:
        # Opaque backdrops keep their gradients smooth: no palette, no alpha.
        im.convert("RGB").save(path, "PNG", compress_level=PNG_LEVEL)
        return
    if palette and im.size[0] * im.size[1] >= 64 * 64:
        # A 256-colour palette keeps the set small; the look survives it.
        im = im.quantize(colors=255, method=Image.Quantize.FASTOCTREE, dither=Image.Dither.NONE)
    im.save(path, "PNG", compress_level=PNG_LEVEL)
