# SPDX-License-Identifier: GPL-3.0-or-later
"""Program icon: a small stone with Ansuz, the rune of Odin's word, painted red as
old runestones were, so it reads at 32 x 32.

The window icon is the 32 x 32 ICO, with a 64 x 64 one beside it for screens of
twice the density. Desktops also want the icon at larger sizes and as SVG; those
are drawn at their own size from the same design, scaled from the 32 px numbers,
rather than blown up from the small picture.
"""

import struct

from PIL import Image

from .common import at_scale, clamp, out_path, rng_for
from .glyphs import GLYPHS
from .stones import StoneStyle, render_stone, stone_palette

DESIGN_SIZE = 32
# Large renderings need less supersampling to stay smooth, and pure Python pays per pixel.
LARGE_SIZES = {64: 4, 128: 3, 256: 2}
PAINT = (168, 28, 18)


def icon_bytes(rgb, opaque):
    """An ICO holding one 8 bits per pixel image at rgb's size; opaque is an L mask."""
    w, h = rgb.size
    pal_img = rgb.quantize(colors=256, method=Image.Quantize.MEDIANCUT, dither=Image.Dither.NONE)
    palette = pal_img.getpalette()[:768]
    palette += [0] * (768 - len(palette))
    index = pal_img.load()
    mask = opaque.load()
    # Transparent pixels show whatever is behind them; give them black so AND-then-XOR
    # leaves the desktop untouched.
    black = min(range(256), key=lambda n: sum(palette[3 * n:3 * n + 3]))
    xor_rows, and_rows = [], []
    for y in range(h - 1, -1, -1):  # DIBs store the bottom row first
        row = bytearray(index[x, y] if mask[x, y] >= 128 else black for x in range(w))
        row += b"\0" * ((-len(row)) % 4)
        xor_rows.append(bytes(row))
        bits = bytearray((w + 7) // 8)
        for x in range(w):
            if mask[x, y] < 128:
                bits[x // 8] |= 0x80 >> (x % 8)
        bits += b"\0" * ((-len(bits)) % 4)
        and_rows.append(bytes(bits))
    pixels = b"".join(xor_rows) + b"".join(and_rows)
    colours = b"".join(bytes((palette[3 * n + 2], palette[3 * n + 1], palette[3 * n], 0))
                       for n in range(256))
    header = struct.pack("<IiiHHIIiiII", 40, w, 2 * h, 1, 8, 0, len(pixels), 0, 0, 256, 0)
    image = header + colours + pixels
    icondir = struct.pack("<HHH", 0, 1, 1)
    entry = struct.pack("<BBBBHHII", w, h, 0, 0, 1, 8, len(image), 6 + 16)
    return icondir + entry + image


def icon_style(rng, size):
    """The stone's shape at size x size; every length is the 32 px design's, scaled."""
    k = size / DESIGN_SIZE
    style = StoneStyle(rng, size, size, margin=(3.0 * k, 1.0 * k), radius=6.0 * k,
                       bevel=3.2 * k, groove_width=3.6 * k, groove_depth=1.8 * k,
                       glyph_box=(9.5 * k, 5.5 * k, 13.0 * k, 21.0 * k), wobble=False)
    style.base = 0.60
    return style


def render_icon(size, ss):
    """The painted stone as an RGB image and its coverage as an L image."""
    # A fresh stream per size: the stone's shape draws come first, so every size gets the
    # same proportions and the 32 px icon stays as it always was.
    rng = rng_for("icon")
    style = icon_style(rng, size)
    lum, cov, groove = render_stone(rng, GLYPHS["ansuz"], style, ss=ss, solid_edge=True)
    ramp = stone_palette(0.4)
    out = []
    for v, g in zip(lum.getdata(), groove.getdata()):
        stone = ramp[3 * v:3 * v + 3]
        a = min(1.0, g / 255.0 * 1.6)
        lit = 0.45 + 0.9 * v / 255.0
        out.append(tuple(int(clamp(stone[c] + (PAINT[c] * lit - stone[c]) * a, 0, 255))
                         for c in range(3)))
    rgb = Image.new("RGB", lum.size)
    rgb.putdata(out)
    return rgb, cov


def save_png(rgb, cov, path):
    # The stone is lit right up to its outline, so the coverage alone makes the soft edge.
    rgba = rgb.copy()
    rgba.putalpha(cov)
    rgba.save(path, format="PNG", optimize=True)


def _num(v):
    return f"{v:.2f}".rstrip("0").rstrip(".")


def icon_svg():
    """The same stone in vector form: gradients, strokes and dots only, which every SVG icon
    renderer draws (Qt's SVG Tiny ignores filters)."""
    style = icon_style(rng_for("icon"), DESIGN_SIZE)
    mx, my = style.margin
    w, h = DESIGN_SIZE - 2 * mx, DESIGN_SIZE - 2 * my
    r = style.radius
    bevel = style.bevel * 0.35
    bx, by, bw, bh = style.glyph_box
    half = style.groove_half
    path = "".join(f"M{_num(bx + x1 * bw)} {_num(by + y1 * bh)}"
                   f"L{_num(bx + x2 * bw)} {_num(by + y2 * bh)}"
                   for (x1, y1), (x2, y2) in GLYPHS["ansuz"])

    def rect(inset, fill):
        return (f'<rect x="{_num(mx + inset)}" y="{_num(my + inset)}" '
                f'width="{_num(w - 2 * inset)}" height="{_num(h - 2 * inset)}" '
                f'rx="{_num(max(r - inset, 0.5))}" fill="{fill}"/>')

    def groove(colour, width, shift):
        return (f'<path d="{path}" fill="none" stroke="{colour}" stroke-width="{_num(width)}" '
                f'stroke-linecap="round" stroke-linejoin="round" '
                f'transform="translate({_num(shift)} {_num(shift)})"/>')

    # Flecks of crystal in place of the raster's noise, kept off the rim.
    rng = rng_for("icon-svg")
    flecks = []
    for _ in range(90):
        fx = rng.uniform(mx + bevel + 0.6, DESIGN_SIZE - mx - bevel - 0.6)
        fy = rng.uniform(my + bevel + 0.6, DESIGN_SIZE - my - bevel - 0.6)
        dark = rng.random() < 0.6
        radius = rng.uniform(0.1, 0.28)
        flecks.append(f'<circle cx="{_num(fx)}" cy="{_num(fy)}" r="{_num(radius)}" '
                      f'fill="{"#3c3b3a" if dark else "#f2f1ee"}" '
                      f'fill-opacity="{_num(rng.uniform(0.15, 0.4))}"/>')

    # The light comes from the top left, as on the rune stones: the rim is bright there and
    # dark at the bottom right. The paint sits low and to the right in the groove, so the
    # groove's upper-left wall shows as shadow and the paint never spills past the groove.
    paint = "#%02x%02x%02x" % tuple(int(c * 0.85) for c in PAINT)
    return "\n".join([
        '<svg xmlns="http://www.w3.org/2000/svg" width="32" height="32" viewBox="0 0 32 32">',
        "<defs>",
        '<linearGradient id="rim" x1="0" y1="0" x2="1" y2="1">',
        '<stop offset="0" stop-color="#d2d1cf"/>',
        '<stop offset="0.45" stop-color="#a9a8a6"/>',
        '<stop offset="0.6" stop-color="#8a8988"/>',
        '<stop offset="1" stop-color="#383838"/>',
        "</linearGradient>",
        '<radialGradient id="face" cx="0.36" cy="0.3" r="0.8">',
        '<stop offset="0" stop-color="#bebdba"/>',
        '<stop offset="1" stop-color="#82817f"/>',
        "</radialGradient>",
        "</defs>",
        rect(0.0, "url(#rim)"),
        rect(bevel, "url(#face)"),
        *flecks,
        groove("#3a0805", 2 * half, 0.0),
        groove(paint, 1.5 * half, 0.3),
        "</svg>",
        "",
    ])


def make_icon():
    rgb, cov = render_icon(DESIGN_SIZE, 6)
    with open(out_path("icon", "skelmora.ico"), "wb") as f:
        f.write(icon_bytes(rgb, cov))
    save_png(rgb, cov, out_path("icon", f"skelmora-{DESIGN_SIZE}.png"))
    # The same 64 px rendering as the desktop's, in the window icon's own format.
    size = 2 * DESIGN_SIZE
    rgb, cov = render_icon(size, LARGE_SIZES[size])
    with open(out_path("icon", at_scale("skelmora.ico", 2)), "wb") as f:
        f.write(icon_bytes(rgb, cov))


def make_desktop_icons():
    for size, ss in LARGE_SIZES.items():
        rgb, cov = render_icon(size, ss)
        save_png(rgb, cov, out_path("icon", f"skelmora-{size}.png"))
    with open(out_path("icon", "skelmora.svg"), "w", encoding="utf-8", newline="\n") as f:
        f.write(icon_svg())
