# SPDX-License-Identifier: GPL-3.0-or-later
"""About window: a dusk landscape under the black band, and two gliding pictures."""

import math

from PIL import Image, ImageDraw

from .common import (at_scale, clamp, composite, design_coord, out_path, rng_for, save_jpeg,
                     smoothstep)
from .glyphs import GLYPHS
from .skies import Canvas, add_moon, ridge, scatter_stars, standing_stone
from .stones import StoneStyle, render_stone, stone_palette


def make_about_backdrop(zoom=1):
    rng = rng_for("about-backdrop")
    w, h = 452 * zoom, 280 * zoom
    cv = Canvas(w, h)
    # Black at the top edge to meet the band above; dusk glow low in the west.
    for j in range(h):
        t = design_coord(j, zoom) / 175.0
        if t < 1.0:
            a = smoothstep(0.0, 1.0, t)
            c = (2 + 60 * a ** 2.2 + 80 * a ** 6, 2 + 42 * a ** 1.8 + 34 * a ** 6, 4 + 70 * a ** 1.4)
        else:
            c = (142, 78, 74)
        for i in range(w):
            n = j * w + i
            x = design_coord(i, zoom)
            west = math.exp(-((x - 110) / 180.0) ** 2) * smoothstep(0.55, 1.0, t)
            cv.r[n], cv.g[n], cv.b[n] = c[0] + 70 * west, c[1] + 38 * west, c[2] + 6 * west
    scatter_stars(cv, rng, 160, density=lambda x, y: clamp(1.0 - y / 120.0) * clamp(y / 25.0),
                  scale=0.7, region=(0, 0, w // zoom, 130), zoom=zoom)
    img = cv.image()
    ss = 2
    W, H = w * ss, h * ss
    ss *= zoom  # the lengths below are in design pixels
    img = img.resize((W, H), Image.BICUBIC)
    # Ridges from far to near: each nearer one darker and less blue.
    layers = [(150, 12, 3, (72, 52, 86)), (172, 16, 4, (46, 36, 66)),
              (200, 18, 5, (27, 26, 44)), (232, 20, 6, (13, 16, 24))]
    hill_top = None
    for base, amp, cells, colour in layers:
        line = ridge(rng, W, base * ss, amp * ss, cells)
        mask = Image.new("L", (W, H), 0)
        ImageDraw.Draw(mask).polygon([(0, H)] + [(i, line[i]) for i in range(W)] + [(W, H)],
                                     fill=255)
        # Mist pools at the foot of each ridge, so the next one stands out against it.
        mist = (150, 96, 110)
        top, foot = (base - amp) * ss, (base + 2.2 * amp) * ss
        layer = Image.new("RGB", (W, H))
        rows = []
        for j in range(H):
            a = 0.38 * smoothstep(top, foot, j)
            rows.append(tuple(int(colour[c] + (mist[c] - colour[c]) * a) for c in range(3)))
        layer.putdata([c for c in rows for _ in range(W)])
        img = Image.composite(layer, img, mask)
        hill_top = line
    # A few stones on the near ridge, dark against the dusk.
    stones = []
    for n, x in enumerate((318, 334, 352, 371, 387)):
        sx = x * ss
        top = hill_top[min(W - 1, int(sx))]
        height = (13 + (n % 2) * 5 + rng.uniform(-2, 2)) * ss
        stones.append(standing_stone(rng, sx, top + 4 * ss, 7 * ss, height, 0.0, foot=3 * zoom))
    sm = Image.new("L", (W, H), 0)
    for pts in stones:
        ImageDraw.Draw(sm).polygon(pts, fill=255)
    img = composite(img, (11, 13, 20), sm)
    save_jpeg(img.resize((w, h), Image.LANCZOS), out_path("about", at_scale("backdrop.jpg", zoom)))


def make_glider_stone(zoom=1):
    rng = rng_for("glider-stone")
    style = StoneStyle(rng, 100 * zoom, 100 * zoom, margin=(16.0 * zoom, 4.0 * zoom),
                       radius=12.0 * zoom, bevel=7.5 * zoom, groove_width=7.6 * zoom,
                       groove_depth=3.6 * zoom,
                       glyph_box=(33.0 * zoom, 18.0 * zoom, 34.0 * zoom, 64.0 * zoom))
    lum, _, _ = render_stone(rng, GLYPHS["raido"], style, zoom=zoom)
    pic = Image.frombytes("P", lum.size, lum.tobytes())
    pic.putpalette(stone_palette(style.tint))
    save_jpeg(pic.convert("RGB"), out_path("about", at_scale("glider1.jpg", zoom)))


# A raven in flight, facing left, near wing raised and far wing below the body.
RAVEN = [(0.00, 0.56), (0.07, 0.48), (0.14, 0.44), (0.22, 0.46), (0.30, 0.46), (0.38, 0.34),
         (0.46, 0.20), (0.54, 0.08), (0.62, 0.00), (0.63, 0.07), (0.69, 0.05), (0.66, 0.14),
         (0.73, 0.13), (0.67, 0.22), (0.74, 0.24), (0.64, 0.33), (0.62, 0.44), (0.72, 0.48),
         (0.80, 0.50), (0.94, 0.44), (0.96, 0.56), (0.94, 0.68), (0.80, 0.62), (0.64, 0.67),
         (0.48, 0.68), (0.42, 0.70), (0.36, 0.82), (0.31, 0.96), (0.28, 0.85), (0.24, 0.91),
         (0.24, 0.79), (0.19, 0.80), (0.25, 0.68), (0.15, 0.64), (0.07, 0.60)]


def make_glider_moon(zoom=1):
    rng = rng_for("glider-moon")
    w = h = 100 * zoom
    cv = Canvas(w, h)
    add_moon(cv, rng, 54.0, 46.0, 27.0, glow_amp=0.45, zoom=zoom)
    # The picture glides over black, so its glow has to die out before the border.
    for j in range(h):
        for i in range(w):
            n = j * w + i
            d = math.hypot((i + 0.5) / zoom - 54.0, (j + 0.5) / zoom - 48.0)
            f = 1.0 - smoothstep(34.0, 47.0, d)
            f *= smoothstep(0.0, 6.0, min(i, j, w - 1 - i, h - 1 - j) / zoom)
            cv.r[n] *= f
            cv.g[n] *= f
            cv.b[n] *= f
    img = cv.image()
    ss = 4
    big = img.resize((w * ss, h * ss), Image.BICUBIC)
    mask = Image.new("L", big.size, 0)
    bx, by, bw, bh = 31 * ss * zoom, 27 * ss * zoom, 46 * ss * zoom, 36 * ss * zoom
    ImageDraw.Draw(mask).polygon([(bx + x * bw, by + y * bh) for x, y in RAVEN], fill=255)
    big = composite(big, (4, 4, 6), mask)
    save_jpeg(big.resize((w, h), Image.LANCZOS), out_path("about", at_scale("glider2.jpg", zoom)))
