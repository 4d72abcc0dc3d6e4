# SPDX-License-Identifier: GPL-3.0-or-later
"""Paths, seeding, noise and the small drawing helpers every picture shares."""

import os
import random
import struct

from PIL import Image

# tools/skelmora_assets/common.py -> the repository root
ROOT = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
ASSETS = os.path.join(ROOT, "assets")
SEED = 20240611


def rng_for(name):
    # One stream per picture, so reworking one picture leaves the others unchanged.
    return random.Random(f"{SEED}:{name}")


def out_path(*parts):
    path = os.path.join(ASSETS, *parts)
    os.makedirs(os.path.dirname(path), exist_ok=True)
    return path


def at_scale(filename, zoom):
    """The file name of a picture drawn zoom times as large: "name@2x.ext", as Qt names them."""
    if zoom == 1:
        return filename
    stem, ext = os.path.splitext(filename)
    return f"{stem}@{zoom}x{ext}"


def design_coord(i, zoom):
    """Where the centre of output pixel i lies, in the picture's design pixels: exactly i at
    zoom == 1, so the design-sized picture is drawn as it always was."""
    return (i + 0.5) / zoom - 0.5


def clamp(v, lo=0.0, hi=1.0):
    return lo if v < lo else hi if v > hi else v


def smoothstep(e0, e1, x):
    t = clamp((x - e0) / (e1 - e0))
    return t * t * (3.0 - 2.0 * t)


# ---------------------------------------------------------------------------
# Noise. Pillow resizes float images smoothly, which gives value noise without
# numpy; floats matter because lighting differentiates the height field and
# 8-bit noise would show as terraces.

def value_noise(rng, w, h, cells_x, cells_y):
    gw, gh = cells_x + 4, cells_y + 4
    grid = Image.frombytes("F", (gw, gh),
                           struct.pack(f"{gw * gh}f", *[rng.random() for _ in range(gw * gh)]))
    return grid.resize((w, h), Image.BICUBIC, box=(2, 2, 2 + cells_x, 2 + cells_y))


def fractal_noise(rng, w, h, base_cells, octaves, gain=0.5):
    """Sum of octaves, returned as a list of floats scaled to roughly -1..1."""
    total = [0.0] * (w * h)
    amp, norm = 1.0, 0.0
    aspect = h / w
    for o in range(octaves):
        cx = max(1, int(base_cells * 2 ** o))
        cy = max(1, int(round(cx * aspect)))
        data = value_noise(rng, w, h, cx, cy).getdata()
        for i, v in enumerate(data):
            total[i] += amp * (v - 0.5)
        norm += amp
        amp *= gain
    k = 2.0 / norm * 1.6
    return [v * k for v in total]


# ---------------------------------------------------------------------------
# Strokes: runes and the runic lettering are straight lines with round ends.

def polyline(*points):
    return [(points[i], points[i + 1]) for i in range(len(points) - 1)]


def draw_strokes(draw, segments, box, width, fill):
    bx, by, bw, bh = box
    r = width / 2.0
    for (x1, y1), (x2, y2) in segments:
        a = (bx + x1 * bw, by + y1 * bh)
        b = (bx + x2 * bw, by + y2 * bh)
        draw.line([a, b], fill=fill, width=int(round(width)))
        for x, y in (a, b):
            draw.ellipse([x - r, y - r, x + r, y + r], fill=fill)


def composite(dst, color, mask):
    layer = Image.new("RGB", dst.size, color)
    return Image.composite(layer, dst, mask)


# ---------------------------------------------------------------------------
# Saving.

def save_gif(img, path):
    img.info["version"] = b"89a"
    img.save(path, format="GIF", optimize=False)


def save_jpeg(img, path, quality=92):
    # 4:4:4 so coloured stars and thin lines keep their colour.
    img.save(path, format="JPEG", quality=quality, subsampling=0, optimize=True)
