"""Program icon: a small stone with Ansuz, the rune of Odin's word, painted red as
old runestones were, so it reads at 32 x 32."""

import struct

from PIL import Image

from .common import clamp, out_path, rng_for
from .glyphs import GLYPHS
from .stones import StoneStyle, render_stone, stone_palette


def icon_bytes(rgb, opaque):
    """An ICO holding one 32 x 32, 8 bits per pixel image; opaque is an L mask."""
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


def make_icon():
    rng = rng_for("icon")
    style = StoneStyle(rng, 32, 32, margin=(3.0, 1.0), radius=6.0, bevel=3.2, groove_width=3.6,
                       groove_depth=1.8, glyph_box=(9.5, 5.5, 13.0, 21.0), wobble=False)
    style.base = 0.60
    lum, cov, groove = render_stone(rng, GLYPHS["ansuz"], style, ss=6, solid_edge=True)
    ramp = stone_palette(0.4)
    paint = (168, 28, 18)
    out = []
    for v, g in zip(lum.getdata(), groove.getdata()):
        stone = ramp[3 * v:3 * v + 3]
        a = min(1.0, g / 255.0 * 1.6)
        lit = 0.45 + 0.9 * v / 255.0
        out.append(tuple(int(clamp(stone[c] + (paint[c] * lit - stone[c]) * a, 0, 255))
                         for c in range(3)))
    rgb = Image.new("RGB", lum.size)
    rgb.putdata(out)
    data = icon_bytes(rgb, cov)
    with open(out_path("icon", "skelmora.ico"), "wb") as f:
        f.write(data)
