# SPDX-License-Identifier: GPL-3.0-or-later
"""Splash: a stone circle on a moonlit hill under the stars, with the name above."""

import math

from PIL import Image, ImageDraw, ImageFilter

from .common import at_scale, clamp, composite, fractal_noise, out_path, rng_for, save_jpeg
from .glyphs import GLYPHS, lettering_mask, lettering_width
from .skies import Canvas, add_moon, paint_sky, ridge, scatter_stars, shade_stones, standing_stone


def make_splash(zoom=1):
    rng = rng_for("splash")
    w, h = 450 * zoom, 360 * zoom
    cv = Canvas(w, h)
    paint_sky(cv, (3, 4, 12), (12, 16, 42), (58, 48, 88), 262 * zoom)
    moon_x, moon_y, moon_r = 386.0, 122.0, 19.0

    def star_density(x, y):
        near_moon = math.hypot(x - moon_x, y - moon_y) / (moon_r * 4.0)
        return clamp(1.0 - y / 300.0) * clamp(near_moon)

    scatter_stars(cv, rng, 900, density=star_density, scale=0.9, region=(0, 0, w // zoom, 270),
                  zoom=zoom)
    add_moon(cv, rng, moon_x, moon_y, moon_r, zoom=zoom)
    sky = cv.image()
    # The wait's notice stands here in red, which reads only on the night's darkest blue: the sky
    # behind it is that dark, without stars, fading out well beyond the words.
    notice = Image.new("L", (w, h), 0)
    ImageDraw.Draw(notice).ellipse([-30 * zoom, 62 * zoom, 216 * zoom, 238 * zoom], fill=255)
    sky = composite(sky, (3, 4, 12), notice.filter(ImageFilter.GaussianBlur(14 * zoom)))

    ss = 2
    W, H = w * ss, h * ss
    ss *= zoom  # the lengths below are in design pixels
    fg = sky.resize((W, H), Image.BICUBIC)
    # Far ridge, then the near hill the circle stands on.
    far = ridge(rng, W, 246 * ss, 9 * ss, 4)
    near = ridge(rng, W, 276 * ss, 7 * ss, 3)
    far_mask = Image.new("L", (W, H), 0)
    ImageDraw.Draw(far_mask).polygon([(0, H)] + [(i, far[i]) for i in range(W)] + [(W, H)], fill=255)
    fg = composite(fg, (22, 22, 44), far_mask)
    hill = Image.new("RGB", (W, H))
    hp = []
    for j in range(H):
        t = clamp((j - 250 * ss) / (110 * ss))
        hp.append((int(16 - 10 * t), int(20 - 12 * t), int(30 - 20 * t)))
    hill.putdata([c for c in hp for _ in range(W)])
    near_mask = Image.new("L", (W, H), 0)
    ImageDraw.Draw(near_mask).polygon([(0, H)] + [(i, near[i] - 22 * ss * math.exp(-((i - 255 * ss) / (150.0 * ss)) ** 2))
                                                  for i in range(W)] + [(W, H)], fill=255)
    # Moonlit grass: the slope catches a little light, more towards the moon.
    grass = fractal_noise(rng, W, H, 40, 3, 0.6)
    hpx = hill.load()
    for j in range(250 * ss, H):
        for i in range(W):
            r, g, b = hpx[i, j]
            f = 1.0 + 0.22 * grass[j * W + i] + 0.25 * (i / W)
            hpx[i, j] = (int(r * f), int(g * f), int(b * f))
    fg = Image.composite(hill, fg, near_mask)

    # The circle, back stones first: smaller, higher and darker, as seen from the slope.
    ccx, ccy, rx, ry = 250.0 * ss, 284.0 * ss, 150.0 * ss, 18.0 * ss
    ring = []
    count = 9
    for n in range(count):
        a = 2 * math.pi * n / count + 0.25
        depth = (math.sin(a) + 1.0) / 2.0  # 0 far, 1 near
        scale = 0.62 + 0.45 * depth
        ring.append((depth, ccx + math.cos(a) * rx, ccy + math.sin(a) * ry, scale))
    ring.sort()
    stones = []
    for depth, sx, sy, scale in ring:
        width = rng.uniform(18, 26) * ss * scale
        height = rng.uniform(48, 70) * ss * scale
        pts = standing_stone(rng, sx, sy, width, height, rng.uniform(-0.05, 0.05), foot=3 * zoom)
        body = tuple(int(v * (0.75 + 0.35 * depth)) for v in (50, 51, 58))
        stones.append((pts, body, (150, 156, 178), None))
    # The keystone at the centre carries a faintly glowing Ansuz.
    kw, kh = 34 * ss, 92 * ss
    kx, ky = 246.0 * ss, 306.0 * ss
    kpts = standing_stone(rng, kx, ky, kw, kh, 0.0, foot=3 * zoom)
    glyph_box = (kx - kw * 0.2, ky - kh * 0.82, kw * 0.42, kh * 0.6)
    stones.append((kpts, (60, 61, 68), (170, 176, 196),
                   (GLYPHS["ansuz"], glyph_box, 4.0 * ss, (105, 160, 225))))
    # Ground each stone with a soft shadow falling away from the moon.
    shadow = Image.new("L", (W, H), 0)
    sd = ImageDraw.Draw(shadow)
    for pts, _, _, _ in stones:
        xs = [p[0] for p in pts]
        base = max(p[1] for p in pts)
        sw = max(xs) - min(xs)
        sd.ellipse([min(xs) - sw * 0.5, base - sw * 0.18, max(xs) + sw * 0.1, base + sw * 0.14],
                   fill=150)
    shadow = shadow.filter(ImageFilter.GaussianBlur(3 * ss))
    fg = composite(fg, (2, 3, 6), shadow)
    shade_stones(fg, stones, rng, zoom=zoom)

    out = fg.resize((w, h), Image.LANCZOS)
    out = gilded_title(out, "SKELMORA", 26.0, 40.0, 10.0, 5.6, zoom)
    save_jpeg(out, out_path("splash", at_scale("splash.jpg", zoom)))


def gilded_title(img, text, top, height, spacing, stroke, zoom=1):
    """Centre text in the runic capitals: gold, dark-edged, with a warm glow. The lengths are
    in design pixels; img is zoom times the design's size."""
    w, h = img.size
    top, height, spacing, stroke = (v * zoom for v in (top, height, spacing, stroke))
    tw = lettering_width(text, height, spacing)
    mask = lettering_mask(text, (w, h), (w - tw) / 2.0, top, height, stroke, spacing)
    glow = mask.filter(ImageFilter.GaussianBlur(7 * zoom)).point(lambda v: int(min(255, v * 1.1)))
    img = Image.composite(Image.new("RGB", (w, h), (140, 80, 24)), img, glow)
    edge = mask.filter(ImageFilter.MaxFilter(2 * zoom + 1))
    img = Image.composite(Image.new("RGB", (w, h), (34, 18, 6)), img, edge)
    gold = Image.new("RGB", (w, h))
    rows = []
    for j in range(h):
        t = clamp((j - top) / height)
        # bright at the top, deeper gold below, with a glint just above the middle
        glint = math.exp(-((t - 0.38) / 0.08) ** 2)
        c = (255 - 50 * t + 10 * glint, 236 - 100 * t + 20 * glint, 170 - 120 * t + 40 * glint)
        rows.append(tuple(int(clamp(v, 0, 255)) for v in c))
    gold.putdata([c for c in rows for _ in range(w)])
    return Image.composite(gold, img, mask)
