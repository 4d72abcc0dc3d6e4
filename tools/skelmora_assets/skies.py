# SPDX-License-Identifier: GPL-3.0-or-later
"""Night skies and the land under them: stars, the moon, hills and standing stones."""

import math

from PIL import Image, ImageChops, ImageDraw, ImageFilter

from .common import clamp, draw_strokes, fractal_noise, smoothstep

# A float RGB canvas for skies: stars are summed light, so they are added, not painted.

class Canvas:
    def __init__(self, w, h):
        self.w, self.h = w, h
        n = w * h
        self.r, self.g, self.b = [0.0] * n, [0.0] * n, [0.0] * n

    def add_glow(self, x, y, sigma, color, amp, reach=3.0):
        w, h = self.w, self.h
        rad = int(sigma * reach) + 1
        inv = 1.0 / (2.0 * sigma * sigma)
        cr, cg, cb = color
        for j in range(max(0, int(y) - rad), min(h, int(y) + rad + 1)):
            dy = j + 0.5 - y
            row = j * w
            for i in range(max(0, int(x) - rad), min(w, int(x) + rad + 1)):
                dx = i + 0.5 - x
                f = amp * math.exp(-(dx * dx + dy * dy) * inv)
                k = row + i
                self.r[k] += cr * f
                self.g[k] += cg * f
                self.b[k] += cb * f

    def add_spikes(self, x, y, length, color, amp, zoom=1):
        # Four thin rays, like a bright star seen through a lens. x, y and length are in design
        # pixels of zoom x zoom canvas pixels: a ray is zoom pixels wide, and so is its gap.
        w, h = self.w, self.h
        cr, cg, cb = color
        mid = (zoom - 1) / 2.0
        ci, cj = int(x * zoom - mid), int(y * zoom - mid)
        for t in range(-length * zoom, length * zoom + zoom):
            if 0 <= t < zoom:
                continue
            f = amp * math.exp(-(abs(t - mid) / zoom) / (length / 3.5))
            for across in range(zoom):
                for i, j in ((ci + t, cj + across), (ci + across, cj + t)):
                    if 0 <= i < w and 0 <= j < h:
                        n = j * w + i
                        self.r[n] += cr * f
                        self.g[n] += cg * f
                        self.b[n] += cb * f

    def image(self):
        data = bytearray(self.w * self.h * 3)
        for k, (r, g, b) in enumerate(zip(self.r, self.g, self.b)):
            data[3 * k] = int(clamp(r, 0.0, 255.0) + 0.5)
            data[3 * k + 1] = int(clamp(g, 0.0, 255.0) + 0.5)
            data[3 * k + 2] = int(clamp(b, 0.0, 255.0) + 0.5)
        return Image.frombytes("RGB", (self.w, self.h), bytes(data))


STAR_COLOURS = [(170, 195, 255), (205, 220, 255), (255, 255, 255), (255, 246, 228),
                (255, 228, 190), (255, 205, 160)]


def scatter_stars(canvas, rng, count, density=None, scale=1.0, region=None, dimming=None, zoom=1):
    """Stars of a plausible spread: many faint ones, few bright ones.

    density(x, y) in 0..1 thins them out where the sky should be emptier;
    dimming(x, y) in 0..1 makes them fainter there. Places, the region and both
    functions are in design pixels; the canvas is zoom times as large, and the same
    random draws give the same stars at every zoom.
    """
    x0, y0, x1, y1 = region or (0, 0, canvas.w // zoom, canvas.h // zoom)
    placed = 0
    while placed < count:
        x, y = rng.uniform(x0, x1), rng.uniform(y0, y1)
        if density is not None and rng.random() > density(x, y):
            continue
        placed += 1
        colour = rng.choice(STAR_COLOURS)
        m = rng.random() ** 3.2  # magnitude: mostly faint
        s = scale * dimming(x, y) if dimming is not None else scale
        cx, cy = x * zoom, y * zoom
        if m < 0.93:
            canvas.add_glow(cx, cy, (0.42 + 0.25 * m) * zoom, colour, (0.12 + 1.3 * m) * s, 2.5)
        else:
            canvas.add_glow(cx, cy, (0.62 + 0.4 * m) * zoom, colour, 1.0 * s, 3.0)
            canvas.add_glow(cx, cy, (2.8 + 2.0 * m) * zoom, colour, 0.07 * s, 3.0)
            if m > 0.985:
                canvas.add_spikes(x, y, int(7 + 8 * m), colour, 0.18 * s, zoom)


def paint_sky(cv, top, mid, horizon, horizon_y):
    """Vertical gradient top -> mid -> horizon colour, reached at horizon_y."""
    w = cv.w
    for j in range(cv.h):
        t = clamp(j / horizon_y)
        if t < 0.6:
            a = t / 0.6
            c = [top[n] + (mid[n] - top[n]) * a for n in range(3)]
        else:
            a = smoothstep(0.6, 1.0, t)
            c = [mid[n] + (horizon[n] - mid[n]) * a for n in range(3)]
        row = j * w
        for i in range(w):
            cv.r[row + i], cv.g[row + i], cv.b[row + i] = c


def add_moon(cv, rng, x, y, radius, glow_amp=1.0, zoom=1):
    """The full moon at (x, y) in design pixels, on a canvas zoom times as large."""
    # The maria cover the same part of the disc at every zoom: only their grid is finer.
    n = (2 * int(radius) + 4) * zoom
    maria = fractal_noise(rng, n, n, 3, 5, 0.6)
    x, y, radius = x * zoom, y * zoom, radius * zoom
    cv.add_glow(x, y, radius * 2.2, (120, 130, 170), 0.22 * glow_amp, 3.0)
    cv.add_glow(x, y, radius * 1.1, (200, 200, 210), 0.18 * glow_amp, 3.0)
    for j in range(max(0, int(y - radius) - 2), min(cv.h, int(y + radius) + 3)):
        for i in range(max(0, int(x - radius) - 2), min(cv.w, int(x + radius) + 3)):
            d = math.hypot(i + 0.5 - x, j + 0.5 - y)
            a = clamp(radius - d + 0.5)
            if a <= 0.0:
                continue
            mi = int(i - x + radius + 2 * zoom)
            mj = int(j - y + radius + 2 * zoom)
            m = maria[clamp(mj, 0, n - 1) * n + clamp(mi, 0, n - 1)] if 0 <= mi < n else 0.0
            limb = math.sqrt(max(0.0, 1.0 - (d / radius) ** 2))
            v = (0.78 + 0.22 * limb) * (1.0 - 0.2 * smoothstep(0.05, 0.45, m))
            k = j * cv.w + i
            for ch, base in ((cv.r, 246.0), (cv.g, 240.0), (cv.b, 222.0)):
                ch[k] = ch[k] * (1.0 - a) + base * v * a


def ridge(rng, n, base, amp, cells, octaves=4):
    """A hill line: base + amp * noise for each column."""
    noise = fractal_noise(rng, n, 1, cells, octaves, 0.5)
    return [base + amp * v for v in noise]


def chaikin(pts, rounds=2):
    """Cut the corners of a closed outline: rock is worn, not cut with a ruler."""
    for _ in range(rounds):
        out = []
        for n in range(len(pts)):
            (x1, y1), (x2, y2) = pts[n], pts[(n + 1) % len(pts)]
            out += [(0.75 * x1 + 0.25 * x2, 0.75 * y1 + 0.25 * y2),
                    (0.25 * x1 + 0.75 * x2, 0.25 * y1 + 0.75 * y2)]
        pts = out
    return pts


def standing_stone(rng, cx, base_y, width, height, lean, foot=3):
    """Outline of a rough standing stone: a tapering slab with an uneven, slanted top, sunk
    foot pixels into the ground."""
    taper = rng.uniform(0.65, 0.9)
    top_w = width * taper
    shoulder_l = height * rng.uniform(0.78, 0.95)
    shoulder_r = height * rng.uniform(0.78, 0.95)
    peak_x = rng.uniform(-0.25, 0.25) * top_w
    shift = lean * height
    pts = [(cx - width / 2.0, base_y + foot),
           (cx - width / 2.0 * rng.uniform(0.96, 1.04) + shift * 0.4, base_y - height * 0.45),
           (cx - top_w / 2.0 + shift, base_y - shoulder_l),
           (cx + peak_x + shift, base_y - height),
           (cx + top_w / 2.0 + shift, base_y - shoulder_r),
           (cx + width / 2.0 * rng.uniform(0.96, 1.04) + shift * 0.4, base_y - height * 0.5),
           (cx + width / 2.0, base_y + foot)]
    rough = []
    for n, (x, y) in enumerate(pts):
        rough.append((x, y))
        if 0 < n < len(pts) - 2:  # a chipped edge between the main corners
            nx_, ny_ = pts[n + 1]
            rough.append(((x + nx_) / 2.0 + rng.uniform(-0.06, 0.06) * width,
                          (y + ny_) / 2.0 + rng.uniform(-0.04, 0.04) * height))
    return chaikin(rough, 1)


def shade_stones(img, stones, rng, light_from_right=True, zoom=1):
    """Fill each stone outline with moonlit rock: a lit rim on the moon's side. The rim's
    widths are for a picture drawn zoom times as large."""
    w, h = img.size
    px = img.load()
    for pts, body, rim, glyph in stones:
        mask = Image.new("L", (w, h), 0)
        ImageDraw.Draw(mask).polygon(pts, fill=255)
        inner = ImageChops.offset(mask, (-3 if light_from_right else 3) * zoom, 2 * zoom)
        rim_mask = ImageChops.subtract(mask, inner).filter(ImageFilter.GaussianBlur(1.2 * zoom))
        rim_mask = ImageChops.multiply(rim_mask, mask)
        noise = fractal_noise(rng, w // 3, h // 3, 30, 4, 0.7)
        mk, rk = mask.load(), rim_mask.load()
        xs = [p[0] for p in pts]
        ys = [p[1] for p in pts]
        x0, x1 = max(0, int(min(xs)) - 2), min(w, int(max(xs)) + 3)
        y0, y1 = max(0, int(min(ys)) - 2), min(h, int(max(ys)) + 3)
        for j in range(y0, y1):
            for i in range(x0, x1):
                a = mk[i, j] / 255.0
                if a <= 0.0:
                    continue
                u = (i - x0) / max(1, x1 - x0)
                side = u if light_from_right else 1.0 - u
                n = noise[min(j // 3, h // 3 - 1) * (w // 3) + min(i // 3, w // 3 - 1)]
                v = (0.6 + 0.6 * side) * (1.0 + 0.3 * n)
                v *= 0.75 + 0.25 * clamp((y1 - j) / max(1, y1 - y0) * 1.6)
                rv = rk[i, j] / 255.0
                c = [body[q] * v + (rim[q] - body[q] * v) * rv for q in range(3)]
                old = px[i, j]
                px[i, j] = tuple(int(clamp(old[q] + (c[q] - old[q]) * a, 0, 255)) for q in range(3))
        if glyph is not None:
            segs, box, width, colour = glyph
            gm = Image.new("L", (w, h), 0)
            draw_strokes(ImageDraw.Draw(gm), segs, box, width, 255)
            glow = gm.filter(ImageFilter.GaussianBlur(width * 1.6))
            img.paste(ImageChops.add(img, Image.new("RGB", (w, h), tuple(c // 2 for c in colour)), 0),
                      mask=ImageChops.multiply(glow, mask))
            core = ImageChops.multiply(gm, mask).point(lambda v: v * 4 // 5)
            img.paste(Image.new("RGB", (w, h), colour), mask=core)
