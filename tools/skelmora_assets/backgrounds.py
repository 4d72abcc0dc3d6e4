# SPDX-License-Identifier: GPL-3.0-or-later
"""Window backgrounds: the main window's night sky, the reading panel's clouds and the
rune viewer's stone."""

import math

from PIL import Image, ImageChops, ImageDraw

from .common import (at_scale, clamp, design_coord, draw_strokes, fractal_noise, out_path,
                     polyline, rng_for, save_jpeg, smoothstep, value_noise)
from .glyphs import FUTHARK, GLYPHS
from .skies import Canvas, scatter_stars

# ---------------------------------------------------------------------------
# Main window background, drawn at its own size from the window's top-left
# corner. The spread boards stand on its left third and move up and down with
# the window; their labels are pure colours, blue among them, that read only on
# black. So that strip stays black with a few faint stars, and the milky way
# keeps to the top and the right.

BOARD_RIGHT = 330.0  # the boards' labels end just left of this, at any height


def make_starry_night(zoom=1):
    rng = rng_for("starry-night")
    w, h = 1024 * zoom, 768 * zoom
    cv = Canvas(w, h)
    band = fractal_noise(rng, w, h, 3, 6, 0.58)
    dust = fractal_noise(rng, w, h, 5, 5, 0.55)
    glow = fractal_noise(rng, w, h, 2, 4, 0.5)
    shore = fractal_noise(rng, h, 1, 2, 3, 0.5)  # one value per row
    # The milky way comes in at the top, right of the boards, and runs down to the right.
    ax, ay, bx, by = 330.0, -90.0, 1250.0, 580.0
    dx, dy = bx - ax, by - ay
    ln = math.hypot(dx, dy)
    nx, ny = -dy / ln, dx / ln
    blobs = [(rng.uniform(560, 900), rng.uniform(60, 380), rng.uniform(60, 120),
              rng.choice([(60, 40, 110), (30, 60, 110), (80, 40, 90), (30, 80, 100)]))
             for _ in range(4)]

    def open_sky(x, y):
        # A wavering edge, so the dark strip reads as sky and not as a panel; it never
        # reaches left of the boards' edge.
        shore_row = min(h - 1, int(y * zoom + (zoom - 1) / 2.0))  # the output row around y
        edge = BOARD_RIGHT + 60.0 + 45.0 * clamp(shore[shore_row] * 0.7, -1.0, 1.0)
        return smoothstep(edge - 15.0, edge + 300.0, x)

    def field(x):
        # Field stars are only thinned and dimmed over the boards themselves.
        return smoothstep(BOARD_RIGHT - 10.0, BOARD_RIGHT + 110.0, x)

    def band_profile(x, y):
        d = (x - ax) * nx + (y - ay) * ny
        return math.exp(-(d / 140.0) ** 2) * open_sky(x, y)

    for j in range(h):
        y = design_coord(j, zoom)
        t = y / (h // zoom - 1)
        row = j * w
        for i in range(w):
            x = design_coord(i, zoom)
            k = row + i
            o = open_sky(x, y)
            # Neutral black over the boards, deep blue in the open sky.
            r = 2.0 + 2.0 * o
            g = 2.0 + 4.0 * o * (1.0 - 0.4 * t)
            b = 3.0 + 14.0 * o * (1.0 - 0.5 * t)
            p = band_profile(x, y)
            mist = p * clamp(0.55 + 0.6 * band[k]) * (1.0 - 0.8 * clamp(dust[k] * 1.2 + 0.1) * p)
            for bx_, by_, br, col in blobs:
                d2 = ((x - bx_) ** 2 + (y - by_) ** 2) / (br * br)
                if d2 < 9.0:
                    f = math.exp(-d2) * clamp(0.5 + 0.7 * glow[k]) * 0.32 * o
                    r += col[0] * f
                    g += col[1] * f
                    b += col[2] * f
            cv.r[k] = r + 32.0 * mist
            cv.g[k] = g + 33.0 * mist
            cv.b[k] = b + 40.0 * mist
    # Over the boards only a sprinkle of small, faint stars.
    scatter_stars(cv, rng, 2600, density=lambda x, y: 0.25 + 0.75 * field(x),
                  dimming=lambda x, y: 0.28 + 0.72 * field(x), zoom=zoom)
    scatter_stars(cv, rng, 2200, density=lambda x, y: band_profile(x, y) ** 1.5, scale=0.6,
                  zoom=zoom)
    # The band's glow is unresolved stars: a dust of very faint points.
    scatter_stars(cv, rng, 5000, density=lambda x, y: band_profile(x, y) ** 2, scale=0.3,
                  zoom=zoom)
    # Big screens show the window's black beyond the picture: meet it without an edge.
    for j in range(h):
        fy = smoothstep(0.0, 170.0, (h - (j + 0.5)) / zoom)
        row = j * w
        for i in range(w):
            f = fy * smoothstep(0.0, 200.0, (w - (i + 0.5)) / zoom)
            k = row + i
            cv.r[k] *= f
            cv.g[k] *= f
            cv.b[k] *= f
    save_jpeg(cv.image(), out_path("backgrounds", at_scale("starry-night.jpg", zoom)))


# ---------------------------------------------------------------------------
# Reading panel backdrop: bright, soft clouds that black text reads well on.

def make_clouds(zoom=1):
    rng = rng_for("clouds")
    w, h = 280 * zoom, 380 * zoom
    ss = 2
    W, H = w * ss, h * ss
    shape = fractal_noise(rng, W, H, 2, 5, 0.48)
    wisp = fractal_noise(rng, W, H, 4, 3, 0.45)
    density = [0.0] * (W * H)
    for j in range(H):
        row = j * W
        for i in range(W):
            k = row + i
            # abs() of the detail gives the rounded, billowing edges of cumulus
            density[k] = smoothstep(-0.3, 0.45, shape[k] + 0.16 * (0.4 - abs(wisp[k])))
    img = bytearray(W * H * 3)
    lift = 5 * ss * zoom  # light comes from above: a cloud is shaded where more cloud lies above it
    for j in range(H):
        t = j / (H - 1)
        sky = (150.0 + 45.0 * t, 184.0 + 34.0 * t, 226.0 + 16.0 * t)
        row = j * W
        for i in range(W):
            k = row + i
            d = density[k]
            above = density[k - lift * W] if j >= lift else d
            shade = clamp(0.5 + (d - above) * 2.2)
            cloud = (236.0 + 16.0 * shade, 238.0 + 15.0 * shade, 244.0 + 10.0 * shade)
            if d < above:
                cloud = tuple(c - 28.0 * (above - d) for c in cloud)
            # Fade the border towards white so the panel edge is soft.
            ex = min(i, W - 1 - i) / (W * 0.16)
            ey = min(j, H - 1 - j) / (H * 0.12)
            edge = 1.0 - smoothstep(0.0, 1.0, ex) * smoothstep(0.0, 1.0, ey)
            for c in range(3):
                v = sky[c] + (cloud[c] - sky[c]) * d
                v += (246.0 - v) * 0.55 * edge
                img[3 * k + c] = int(clamp(v, 0.0, 255.0) + 0.5)
    pic = Image.frombytes("RGB", (W, H), bytes(img)).resize((w, h), Image.LANCZOS)
    save_jpeg(pic, out_path("backgrounds", at_scale("clouds.jpg", zoom)), 90)


# ---------------------------------------------------------------------------
# Rune viewer background: a pale stone tablet. Its black "Rune Name" label and
# the list below it sit on the plain upper part, so the carving keeps to a
# frieze of the elder futhark along the foot.

VIEWER_LABEL = (16, 8, 97, 25)  # left, top, right, bottom in pixels
VIEWER_LIST = (16, 32, 174, 53)


def engrave(size, segment_groups, ss=4, zoom=1):
    """Groove mask and its lit lower-right edge for runes cut into a flat surface; the boxes and
    widths are in design pixels, size is zoom times the design's."""
    w, h = size
    mask = Image.new("L", (w * ss, h * ss), 0)
    draw = ImageDraw.Draw(mask)
    scale = ss * zoom
    for segs, box, width in segment_groups:
        draw_strokes(draw, segs, tuple(v * scale for v in box), width * scale, 255)
    groove = mask.resize((w, h), Image.LANCZOS)
    lit = ImageChops.subtract(ImageChops.offset(groove, zoom, zoom), groove)
    return groove, lit


def luminance(rgb):
    def linear(c):
        c /= 255.0
        return c / 12.92 if c <= 0.04045 else ((c + 0.055) / 1.055) ** 2.4
    r, g, b = (linear(c) for c in rgb)
    return 0.2126 * r + 0.7152 * g + 0.0722 * b


def make_viewer(zoom=1):
    rng = rng_for("viewer")
    w, h = 247 * zoom, 87 * zoom
    ss = 2
    grain = fractal_noise(rng, w * ss, h * ss, 6, 5, 0.6)
    layers = fractal_noise(rng, w * ss, h * ss, 2, 3, 0.5)
    fine = [rng.gauss(0.0, 1.0) for _ in range(w * h)]
    flecks = list(value_noise(rng, w, h, w // zoom // 2, h // zoom // 2).getdata())
    glyph_h, glyph_w = 9.0, 5.0
    design_w, design_h = w // zoom, h // zoom
    step = (design_w - 20.0 - glyph_w) / (len(FUTHARK) - 1)
    row_y = design_h - 6.0 - glyph_h
    groups = [(GLYPHS[name], (10.0 + n * step, row_y, glyph_w, glyph_h), 1.2)
              for n, name in enumerate(FUTHARK)]
    # A ruled line over the frieze, cut like the runes.
    groups.append((polyline((8.0, row_y - 5.5), (design_w - 8.0, row_y - 5.5)), (0, 0, 1, 1), 0.9))
    groove, lit = engrave((w, h), groups, zoom=zoom)
    gr, li = groove.load(), lit.load()
    base_img = Image.new("F", (w * ss, h * ss))
    base_img.putdata([0.5 * grain[k] + 0.9 * layers[k] for k in range(w * h * ss * ss)])
    tex = list(base_img.resize((w, h), Image.BOX).getdata())
    base = (214.0, 210.0, 200.0)  # pale, faintly warm limestone
    data = bytearray(w * h * 3)
    for j in range(h):
        for i in range(w):
            k = j * w + i
            # A slab with softened edges: lit along the top and left, shaded below and right.
            ex = min(i, w - 1 - i) / (12.0 * zoom)
            ey = min(j, h - 1 - j) / (10.0 * zoom)
            vign = 0.84 + 0.16 * smoothstep(0.0, 1.0, min(ex, ey, 1.0))
            if i < 2 * zoom or j < 2 * zoom:
                vign *= 1.08
            elif i > w - 1 - 2 * zoom or j > h - 1 - 2 * zoom:
                vign *= 0.8
            f = flecks[k]
            fleck = -0.07 * smoothstep(0.82, 0.94, f) + 0.03 * smoothstep(0.14, 0.05, f)
            v = (1.0 + 0.07 * tex[k] + 0.015 * fine[k] + fleck) * vign
            g = gr[i, j] / 255.0
            l = li[i, j] / 255.0
            v *= 1.0 - 0.45 * g
            v += 0.10 * l
            for c in range(3):
                data[3 * k + c] = int(clamp(base[c] * v, 0.0, 255.0) + 0.5)
    img = Image.frombytes("RGB", (w, h), bytes(data))
    # Black text has to read on every pixel behind the label (7 : 1, with room to spare),
    # and no carving may run under the label or the list.
    px = img.load()
    label, listing = ([v * zoom for v in box] for box in (VIEWER_LABEL, VIEWER_LIST))
    x0, y0, x1, y1 = label
    darkest = min(luminance(px[i, j]) for j in range(y0, y1) for i in range(x0, x1))
    if (darkest + 0.05) / 0.05 < 7.5:
        raise RuntimeError("the viewer's label would not stand out from the stone")
    gap = 3 * zoom
    for x0, y0, x1, y1 in (label, listing):
        if any(gr[i, j] for j in range(y0 - gap, y1 + gap) for i in range(x0 - gap, x1 + gap)):
            raise RuntimeError("the viewer's carving runs into its label or list")
    img.save(out_path("backgrounds", at_scale("viewer.bmp", zoom)), format="BMP")
