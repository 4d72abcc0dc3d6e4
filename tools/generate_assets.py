"""Generate every picture Skelmora ships.

Makes the 41 rune stones (assets/runes/runeNN.gif), the window backgrounds, the
program icon, the splash picture and the About window pictures. Everything is
drawn from code with a fixed seed, so two runs give byte-identical files and the
build never needs Python.

Run from the repository root with Debian's Python (it has Pillow):

    /usr/bin/python3 tools/generate_assets.py
"""

import math
import os
import random
import struct

from PIL import Image, ImageChops, ImageDraw, ImageFilter

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
ASSETS = os.path.join(ROOT, "assets")
SEED = 20240611


def rng_for(name):
    # One stream per picture, so reworking one picture leaves the others unchanged.
    return random.Random(f"{SEED}:{name}")


def out_path(*parts):
    path = os.path.join(ASSETS, *parts)
    os.makedirs(os.path.dirname(path), exist_ok=True)
    return path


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
# Rune glyphs as line segments in a unit box (x right, y down, 0..1 on both).
# The box is taller than wide on the stone, so x is stretched less than y.

def polyline(*points):
    return [(points[i], points[i + 1]) for i in range(len(points) - 1)]


GLYPHS = {
    "uruz": polyline((0.2, 1.0), (0.2, 0.0), (0.82, 0.3), (0.82, 1.0)),
    "othila": polyline((0.5, 0.0), (0.08, 0.32), (0.92, 0.98))
    + polyline((0.5, 0.0), (0.92, 0.32), (0.08, 0.98)),
    "ansuz": polyline((0.25, 0.0), (0.25, 1.0))
    + polyline((0.25, 0.02), (0.8, 0.3))
    + polyline((0.25, 0.32), (0.8, 0.6)),
    "gebo": polyline((0.06, 0.06), (0.94, 0.94)) + polyline((0.94, 0.06), (0.06, 0.94)),
    "mannaz": polyline((0.1, 1.0), (0.1, 0.0), (0.9, 0.45))
    + polyline((0.9, 1.0), (0.9, 0.0), (0.1, 0.45)),
    "algiz": polyline((0.5, 0.0), (0.5, 1.0))
    + polyline((0.08, 0.06), (0.5, 0.42), (0.92, 0.06)),
    "eihwaz": polyline((0.78, 0.22), (0.5, 0.0), (0.5, 1.0), (0.22, 0.78)),
    "inguz": polyline((0.5, 0.12), (0.94, 0.5), (0.5, 0.88), (0.06, 0.5), (0.5, 0.12)),
    "nauthiz": polyline((0.5, 0.0), (0.5, 1.0)) + polyline((0.16, 0.3), (0.84, 0.52)),
    "perth": polyline((0.22, 0.0), (0.22, 1.0))
    + polyline((0.22, 0.0), (0.56, 0.24), (0.86, 0.04))
    + polyline((0.22, 1.0), (0.56, 0.76), (0.86, 0.96)),
    "teiwaz": polyline((0.5, 0.0), (0.5, 1.0))
    + polyline((0.08, 0.3), (0.5, 0.0), (0.92, 0.3)),
    "kano": polyline((0.76, 0.14), (0.24, 0.5), (0.76, 0.86)),
    "jera": polyline((0.52, 0.0), (0.02, 0.3), (0.52, 0.6))
    + polyline((0.48, 0.4), (0.98, 0.7), (0.48, 1.0)),
    "wunjo": polyline((0.26, 1.0), (0.26, 0.0), (0.78, 0.22), (0.26, 0.44)),
    "fehu": polyline((0.24, 0.0), (0.24, 1.0))
    + polyline((0.24, 0.36), (0.82, 0.04))
    + polyline((0.24, 0.66), (0.82, 0.34)),
    "raido": polyline((0.22, 1.0), (0.22, 0.0), (0.76, 0.22), (0.22, 0.46), (0.82, 1.0)),
    "hagalaz": polyline((0.14, 0.0), (0.14, 1.0))
    + polyline((0.86, 0.0), (0.86, 1.0))
    + polyline((0.14, 0.36), (0.86, 0.62)),
    "laguz": polyline((0.3, 1.0), (0.3, 0.0), (0.8, 0.32)),
    "ehwaz": polyline((0.1, 1.0), (0.1, 0.0), (0.5, 0.34), (0.9, 0.0), (0.9, 1.0)),
    "berkana": polyline((0.24, 0.0), (0.24, 1.0))
    + polyline((0.24, 0.0), (0.76, 0.25), (0.24, 0.5), (0.76, 0.75), (0.24, 1.0)),
    "sowelu": polyline((0.74, 0.0), (0.2, 0.5), (0.8, 0.5), (0.26, 1.0)),
    "isa": polyline((0.5, 0.0), (0.5, 1.0)),
    "dagaz": polyline((0.1, 0.0), (0.1, 1.0))
    + polyline((0.9, 0.0), (0.9, 1.0))
    + polyline((0.1, 0.0), (0.9, 1.0))
    + polyline((0.9, 0.0), (0.1, 1.0)),
    "thurisaz": polyline((0.3, 0.0), (0.3, 1.0))
    + polyline((0.3, 0.26), (0.76, 0.5), (0.3, 0.74)),
    "odin": [],
}

# Picture number -> (glyph, reversed). Reversed pictures are the upright ones turned.
RUNES = [
    ("uruz", False), ("uruz", True), ("othila", False), ("othila", True),
    ("ansuz", False), ("ansuz", True), ("gebo", False), ("mannaz", False),
    ("mannaz", True), ("algiz", False), ("algiz", True), ("eihwaz", False),
    ("inguz", False), ("nauthiz", False), ("nauthiz", True), ("perth", False),
    ("perth", True), ("teiwaz", False), ("teiwaz", True), ("kano", False),
    ("kano", True), ("jera", False), ("wunjo", False), ("wunjo", True),
    ("fehu", False), ("fehu", True), ("raido", False), ("raido", True),
    ("hagalaz", False), ("laguz", False), ("laguz", True), ("ehwaz", False),
    ("ehwaz", True), ("berkana", False), ("berkana", True), ("sowelu", False),
    ("isa", False), ("dagaz", False), ("thurisaz", False), ("thurisaz", True),
    ("odin", False),
]


# ---------------------------------------------------------------------------
# Carved stone renderer.

LIGHT = (-0.55, -0.65, 0.75)  # towards the light: top-left and in front
_ll = math.sqrt(sum(c * c for c in LIGHT))
LIGHT = tuple(c / _ll for c in LIGHT)
_hx, _hy, _hz = LIGHT[0], LIGHT[1], LIGHT[2] + 1.0
_hl = math.sqrt(_hx * _hx + _hy * _hy + _hz * _hz)
HALF = (_hx / _hl, _hy / _hl, _hz / _hl)


class StoneStyle:
    """Shape and material of one stone; sizes are in final pixels."""

    def __init__(self, rng, w, h, margin=(4.0, 4.0), radius=16.0, bevel=9.0, groove_width=9.0,
                 groove_depth=4.2, glyph_box=None, wobble=True):
        self.w, self.h = w, h
        jitter = rng.uniform(-0.6, 0.6) * min(w, h) / 120.0
        self.margin = (margin[0] + jitter, margin[1] + jitter)
        self.radius = radius * rng.uniform(0.85, 1.2)
        self.bevel = bevel
        self.relief = min(w, h) / 120.0  # height scale of dome and bumps
        self.groove_half = groove_width / 2.0
        self.groove_depth = groove_depth
        scale = h / 160.0
        self.taper = rng.uniform(-1.5, 1.5) * scale  # some stones are a little wider at the bottom
        self.wobble = [(rng.uniform(0.1, 0.3) * scale if wobble else 0.0, lobes,
                        rng.uniform(0, 2 * math.pi)) for lobes in (2, 3)]
        self.base = rng.uniform(0.46, 0.54)
        self.tint = rng.uniform(-0.3, 1.0)
        if glyph_box is None:
            gw, gh = 0.55 * w, 0.69 * h
            glyph_box = ((w - gw) / 2.0, (h - gh) / 2.0, gw, gh)
        self.glyph_box = glyph_box


def _segment_distances(segments, style, ss):
    """Distance (final pixels) from each supersampled pixel to the nearest stroke axis."""
    W, H = style.w * ss, style.h * ss
    far = 1e9
    dist = [far] * (W * H)
    bx, by, bw, bh = style.glyph_box
    reach = style.groove_half + 1.5
    for (x1, y1), (x2, y2) in segments:
        ax, ay = bx + x1 * bw, by + y1 * bh
        cx, cy = bx + x2 * bw, by + y2 * bh
        dx, dy = cx - ax, cy - ay
        ll = dx * dx + dy * dy or 1e-9
        i0 = max(0, int((min(ax, cx) - reach) * ss))
        i1 = min(W, int((max(ax, cx) + reach) * ss) + 1)
        j0 = max(0, int((min(ay, cy) - reach) * ss))
        j1 = min(H, int((max(ay, cy) + reach) * ss) + 1)
        for j in range(j0, j1):
            py = (j + 0.5) / ss
            row = j * W
            for i in range(i0, i1):
                px = (i + 0.5) / ss
                t = ((px - ax) * dx + (py - ay) * dy) / ll
                t = 0.0 if t < 0.0 else 1.0 if t > 1.0 else t
                ex = px - (ax + t * dx)
                ey = py - (ay + t * dy)
                d = math.sqrt(ex * ex + ey * ey)
                if d < dist[row + i]:
                    dist[row + i] = d
    return dist


def render_stone(rng, segments, style, ss=3, solid_edge=False):
    """Return luminance, coverage and groove L images of a carved stone at style.w x style.h.

    With solid_edge the stone is lit right up to its outline and only the coverage
    image holds the antialiasing, for formats whose transparency is all-or-nothing.
    """
    w, h = style.w, style.h
    W, H = w * ss, h * ss
    cx, cy = w / 2.0, h / 2.0
    hx0 = w / 2.0 - style.margin[0]
    hy0 = h / 2.0 - style.margin[1]
    r = style.radius

    bumps = fractal_noise(rng, W, H, 3, 4, 0.55)
    mottle = fractal_noise(rng, W, H, 2, 5, 0.6)
    veins = fractal_noise(rng, W, H, 4, 3, 0.5)
    # Crystals: the tails of a fine noise become small dark and light flecks.
    flecks = list(value_noise(rng, W, H, int(w / 1.6), int(h / 1.6)).getdata())
    dist = _segment_distances(segments, style, ss)

    gh = style.groove_half
    gd = style.groove_depth

    height = [0.0] * (W * H)
    sdf_all = [0.0] * (W * H)
    groove = [0.0] * (W * H)
    for j in range(H):
        py = (j + 0.5) / ss
        qy0 = abs(py - cy)
        ny = (py - cy) / hy0
        half_x = hx0 + style.taper * ny
        row = j * W
        for i in range(W):
            px = (i + 0.5) / ss
            qx = abs(px - cx) - (half_x - r)
            qy = qy0 - (hy0 - r)
            ox, oy = max(qx, 0.0), max(qy, 0.0)
            sdf = math.sqrt(ox * ox + oy * oy) + min(max(qx, qy), 0.0) - r
            ang = math.atan2(py - cy, px - cx)
            for amp, lobes, ph in style.wobble:
                sdf += amp * math.sin(lobes * ang + ph)
            k = row + i
            sdf_all[k] = sdf
            inside = -sdf
            if inside <= 0.0:
                continue
            t = min(inside / style.bevel, 1.0)
            hgt = 0.55 * style.bevel * math.sqrt(1.0 - (1.0 - t) * (1.0 - t))
            nx = (px - cx) / hx0
            hgt += 3.0 * style.relief * (1.0 - 0.6 * nx * nx - 0.6 * ny * ny)
            hgt += 0.35 * style.relief * bumps[k] * t
            d = dist[k]
            if d < gh:
                u = d / gh
                g = 1.0 - u ** 1.5
                groove[k] = g
                hgt -= gd * g
            height[k] = hgt

    lx, ly, lz = LIGHT
    hx, hy, hz = HALF
    inv2 = ss / 2.0
    flat = 0.26 + 0.84 * lz
    lum = [0.0] * (W * H)
    cov = [0.0] * (W * H)
    # Shadow rays step towards the light; a groove floor under a higher point is shaded.
    shadow_steps = [(int(round(-s * lx / math.hypot(lx, ly) * ss)),
                     int(round(-s * ly / math.hypot(lx, ly) * ss)), s) for s in (1, 2, 3, 4, 5)]
    rise = lz / math.hypot(lx, ly)
    for j in range(H):
        row = j * W
        for i in range(W):
            k = row + i
            sdf = sdf_all[k]
            c = clamp(0.5 - sdf * ss) if not solid_edge else (1.0 if sdf < 1.0 else 0.0)
            cov[k] = clamp(0.5 - sdf * ss)
            if c <= 0.0:
                continue
            il = k - 1 if i > 0 else k
            ir = k + 1 if i < W - 1 else k
            ju = k - W if j > 0 else k
            jd = k + W if j < H - 1 else k
            dhx = (height[ir] - height[il]) * inv2
            dhy = (height[jd] - height[ju]) * inv2
            if solid_edge and sdf > -1.0:
                dhx, dhy = dhx * 0.4, dhy * 0.4
            nl = math.sqrt(dhx * dhx + dhy * dhy + 1.0)
            nx, ny, nz = -dhx / nl, -dhy / nl, 1.0 / nl
            diff = nx * lx + ny * ly + nz * lz
            if diff < 0.0:
                diff = 0.0
            g = groove[k]
            if g > 0.0:
                h0 = height[k]
                for sx, sy, s in shadow_steps:
                    ii, jj = i + sx, j + sy
                    if 0 <= ii < W and 0 <= jj < H and height[jj * W + ii] > h0 + s * rise:
                        diff *= 0.35
                        break
            gloss = nx * hx + ny * hy + nz * hz
            gloss = gloss ** 24 if gloss > 0 else 0.0
            amb = 0.26 * (1.0 - 0.5 * g)
            shade = (amb + 0.84 * diff) / flat
            f = flecks[k]
            fleck = -0.20 * smoothstep(0.80, 0.92, f) + 0.10 * smoothstep(0.16, 0.06, f)
            alb = style.base * (1.0 + 0.19 * mottle[k] + 0.06 * veins[k] * abs(veins[k]) + fleck)
            alb *= 1.0 - 0.42 * g
            v = alb * shade + 0.14 * gloss
            lum[k] = v * c
    hi = Image.frombytes("F", (W, H), struct.pack(f"{W * H}f", *lum))
    co = Image.frombytes("F", (W, H), struct.pack(f"{W * H}f", *cov))
    gr = Image.frombytes("F", (W, H), struct.pack(f"{W * H}f", *groove))
    hi = hi.resize((w, h), Image.BOX)
    co = co.resize((w, h), Image.BOX)
    gr = gr.resize((w, h), Image.BOX)
    grain = [rng.gauss(0.0, 1.0) for _ in range(w * h)]
    out, outc = [], []
    for k, (v, cv) in enumerate(zip(hi.getdata(), co.getdata())):
        v = v * (1.0 + 0.035 * grain[k]) if v > 0 else 0.0
        out.append(int(clamp(v * 255.0, 0.0, 255.0) + 0.5))
        outc.append(int(clamp(cv) * 255.0 + 0.5))
    lum_img = Image.new("L", (w, h))
    lum_img.putdata(out)
    cov_img = Image.new("L", (w, h))
    cov_img.putdata(outc)
    groove_img = Image.new("L", (w, h))
    groove_img.putdata([int(clamp(v) * 255.0 + 0.5) for v in gr.getdata()])
    return lum_img, cov_img, groove_img


def stone_palette(tint):
    """A 256-entry ramp of faintly tinted greys: index = brightness, 0 stays black."""
    pal = []
    for v in range(256):
        t = v / 255.0
        warm = tint * 0.05 * t * (1.0 - t) * 4.0
        cool = 0.01 * (1.0 - t) * t * 4.0  # shadows lean a touch blue, like real rock
        r = v * (1.0 + warm - cool * 0.6)
        g = v * (1.0 + warm * 0.3)
        b = v * (1.0 - warm + cool)
        pal += [int(clamp(c, 0, 255) + 0.5) for c in (r, g, b)]
    return pal


def save_gif(img, path):
    img.info["version"] = b"89a"
    img.save(path, format="GIF", optimize=False)


def make_runes():
    upright = {}
    for number, (name, reverse) in enumerate(RUNES, start=1):
        path = out_path("runes", f"rune{number:02d}.gif")
        if reverse:
            # Pixel for pixel the upright stone turned over, lighting included.
            save_gif(upright[name].transpose(Image.ROTATE_180), path)
            continue
        rng = rng_for(f"rune-{name}")
        style = StoneStyle(rng, 120, 160)
        lum, _, _ = render_stone(rng, GLYPHS[name], style)
        pic = Image.frombytes("P", lum.size, lum.tobytes())
        pic.putpalette(stone_palette(style.tint))
        save_gif(pic, path)
        upright[name] = pic


# ---------------------------------------------------------------------------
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

    def add_spikes(self, x, y, length, color, amp):
        # Four thin rays, like a bright star seen through a lens.
        w, h = self.w, self.h
        cr, cg, cb = color
        for t in range(-length, length + 1):
            if t == 0:
                continue
            f = amp * math.exp(-abs(t) / (length / 3.5))
            for i, j in ((int(x) + t, int(y)), (int(x), int(y) + t)):
                if 0 <= i < w and 0 <= j < h:
                    k = j * w + i
                    self.r[k] += cr * f
                    self.g[k] += cg * f
                    self.b[k] += cb * f

    def image(self):
        data = bytearray(self.w * self.h * 3)
        for k, (r, g, b) in enumerate(zip(self.r, self.g, self.b)):
            data[3 * k] = int(clamp(r, 0.0, 255.0) + 0.5)
            data[3 * k + 1] = int(clamp(g, 0.0, 255.0) + 0.5)
            data[3 * k + 2] = int(clamp(b, 0.0, 255.0) + 0.5)
        return Image.frombytes("RGB", (self.w, self.h), bytes(data))


STAR_COLOURS = [(170, 195, 255), (205, 220, 255), (255, 255, 255), (255, 246, 228),
                (255, 228, 190), (255, 205, 160)]


def scatter_stars(canvas, rng, count, density=None, scale=1.0, region=None):
    """Stars of a plausible spread: many faint ones, few bright ones.

    density(x, y) in 0..1 thins them out where the sky should be emptier.
    """
    x0, y0, x1, y1 = region or (0, 0, canvas.w, canvas.h)
    placed = 0
    while placed < count:
        x, y = rng.uniform(x0, x1), rng.uniform(y0, y1)
        if density is not None and rng.random() > density(x, y):
            continue
        placed += 1
        colour = rng.choice(STAR_COLOURS)
        m = rng.random() ** 3.2  # magnitude: mostly faint
        if m < 0.93:
            canvas.add_glow(x, y, 0.42 + 0.25 * m, colour, (0.12 + 1.3 * m) * scale, 2.5)
        else:
            canvas.add_glow(x, y, 0.62 + 0.4 * m, colour, 1.0 * scale, 3.0)
            canvas.add_glow(x, y, 2.8 + 2.0 * m, colour, 0.07 * scale, 3.0)
            if m > 0.985:
                canvas.add_spikes(x, y, int(7 + 8 * m), colour, 0.18 * scale)


def save_jpeg(img, path, quality=92):
    # 4:4:4 so coloured stars and thin lines keep their colour.
    img.save(path, format="JPEG", quality=quality, subsampling=0, optimize=True)


# ---------------------------------------------------------------------------
# Main window background.

def make_starry_night():
    rng = rng_for("starry-night")
    w, h = 1024, 768
    cv = Canvas(w, h)
    band = fractal_noise(rng, w, h, 3, 6, 0.58)
    dust = fractal_noise(rng, w, h, 5, 5, 0.55)
    glow = fractal_noise(rng, w, h, 2, 4, 0.5)
    # The milky way runs from lower left to upper right.
    ax, ay, bx, by = -80.0, 720.0, 1100.0, 60.0
    dx, dy = bx - ax, by - ay
    ln = math.hypot(dx, dy)
    nx, ny = -dy / ln, dx / ln
    blobs = [(rng.uniform(120, 900), rng.uniform(90, 650), rng.uniform(60, 130),
              rng.choice([(60, 40, 110), (30, 60, 110), (80, 40, 90), (30, 80, 100)]))
             for _ in range(4)]

    def band_profile(x, y):
        d = (x - ax) * nx + (y - ay) * ny
        return math.exp(-(d / 150.0) ** 2)

    for j in range(h):
        t = j / (h - 1)
        base = (3.0 + 7.0 * t, 4.0 + 10.0 * t, 10.0 + 30.0 * t)
        row = j * w
        for i in range(w):
            k = row + i
            p = band_profile(i, j)
            mist = p * clamp(0.55 + 0.6 * band[k]) * (1.0 - 0.8 * clamp(dust[k] * 1.2 + 0.1) * p)
            r, g, b = base
            for bx_, by_, br, col in blobs:
                d2 = ((i - bx_) ** 2 + (j - by_) ** 2) / (br * br)
                if d2 < 9.0:
                    f = math.exp(-d2) * clamp(0.5 + 0.7 * glow[k]) * 0.32
                    r += col[0] * f
                    g += col[1] * f
                    b += col[2] * f
            cv.r[k] = r + 32.0 * mist
            cv.g[k] = g + 33.0 * mist
            cv.b[k] = b + 40.0 * mist
    scatter_stars(cv, rng, 2600, scale=1.0)
    scatter_stars(cv, rng, 2200,
                  density=lambda x, y: band_profile(x, y) ** 1.5, scale=0.6)
    # The band's glow is unresolved stars: a dust of very faint points.
    scatter_stars(cv, rng, 5000, density=lambda x, y: band_profile(x, y) ** 2, scale=0.3)
    save_jpeg(cv.image(), out_path("backgrounds", "starry-night.jpg"))


# ---------------------------------------------------------------------------
# Reading panel backdrop: bright, soft clouds that black text reads well on.

def make_clouds():
    rng = rng_for("clouds")
    w, h = 280, 380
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
    lift = 5 * ss  # light comes from above: a cloud is shaded where more cloud lies above it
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
    save_jpeg(pic, out_path("backgrounds", "clouds.jpg"), 90)


# ---------------------------------------------------------------------------
# Program icon: a small stone with Ansuz, the rune of Odin's word, painted red as
# old runestones were, so it reads at 32 x 32.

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


# ---------------------------------------------------------------------------
# Strokes: runes and the runic lettering are straight lines with round ends.

LETTERS = {
    "S": polyline((0.62, 0.1), (0.34, 0.0), (0.04, 0.16), (0.04, 0.36), (0.6, 0.62),
                  (0.6, 0.84), (0.3, 1.0), (0.0, 0.9)),
    "K": polyline((0.0, 0.0), (0.0, 1.0)) + polyline((0.6, 0.0), (0.02, 0.5), (0.62, 1.0)),
    "E": polyline((0.56, 0.06), (0.0, 0.0), (0.0, 1.0), (0.56, 0.94))
    + polyline((0.0, 0.5), (0.42, 0.44)),
    "L": polyline((0.0, 0.0), (0.0, 1.0), (0.54, 0.92)),
    "M": polyline((0.0, 1.0), (0.0, 0.0), (0.38, 0.46), (0.76, 0.0), (0.76, 1.0)),
    "O": polyline((0.34, 0.0), (0.68, 0.26), (0.68, 0.74), (0.34, 1.0), (0.0, 0.74),
                  (0.0, 0.26), (0.34, 0.0)),
    "R": polyline((0.0, 1.0), (0.0, 0.0), (0.56, 0.22), (0.02, 0.48), (0.6, 1.0)),
    "A": polyline((0.0, 1.0), (0.34, 0.0), (0.68, 1.0)) + polyline((0.13, 0.62), (0.57, 0.54)),
}


def draw_strokes(draw, segments, box, width, fill):
    bx, by, bw, bh = box
    r = width / 2.0
    for (x1, y1), (x2, y2) in segments:
        a = (bx + x1 * bw, by + y1 * bh)
        b = (bx + x2 * bw, by + y2 * bh)
        draw.line([a, b], fill=fill, width=int(round(width)))
        for x, y in (a, b):
            draw.ellipse([x - r, y - r, x + r, y + r], fill=fill)


def lettering_mask(text, size, x, y, height, width, spacing, ss=4):
    """An L mask of text drawn in the runic capitals, at size (final pixels)."""
    w, h = size
    mask = Image.new("L", (w * ss, h * ss), 0)
    draw = ImageDraw.Draw(mask)
    cx = x
    for ch in text:
        segs = LETTERS[ch]
        extent = max(max(p[0], q[0]) for p, q in segs)
        draw_strokes(draw, segs, (cx * ss, y * ss, height * ss, height * ss), width * ss, 255)
        cx += extent * height + spacing
    return mask.resize((w, h), Image.LANCZOS)


def lettering_width(text, height, spacing):
    total = 0.0
    for ch in text:
        total += max(max(p[0], q[0]) for p, q in LETTERS[ch]) * height + spacing
    return total - spacing


def ridge(rng, n, base, amp, cells, octaves=4):
    """A hill line: base + amp * noise for each column."""
    noise = fractal_noise(rng, n, 1, cells, octaves, 0.5)
    return [base + amp * v for v in noise]


def composite(dst, color, mask):
    layer = Image.new("RGB", dst.size, color)
    return Image.composite(layer, dst, mask)


# ---------------------------------------------------------------------------
# Rune viewer background: dark slate with a faint frieze of carved runes.

FUTHARK = ["fehu", "uruz", "thurisaz", "ansuz", "raido", "kano", "gebo", "wunjo", "hagalaz",
           "nauthiz", "isa", "jera", "eihwaz", "perth", "algiz", "sowelu", "teiwaz", "berkana",
           "ehwaz", "mannaz", "laguz", "inguz", "othila", "dagaz"]


def engrave(size, segment_groups, ss=4):
    """Groove mask and its lit lower-right edge for runes cut into a flat surface."""
    w, h = size
    mask = Image.new("L", (w * ss, h * ss), 0)
    draw = ImageDraw.Draw(mask)
    for segs, box, width in segment_groups:
        draw_strokes(draw, segs, tuple(v * ss for v in box), width * ss, 255)
    groove = mask.resize((w, h), Image.LANCZOS)
    lit = ImageChops.subtract(ImageChops.offset(groove, 1, 1), groove)
    return groove, lit


def make_viewer():
    rng = rng_for("viewer")
    w, h = 247, 87
    ss = 2
    grain = fractal_noise(rng, w * ss, h * ss, 6, 5, 0.6)
    layers = fractal_noise(rng, w * ss, h * ss, 2, 3, 0.5)
    fine = [rng.gauss(0.0, 1.0) for _ in range(w * h)]
    groups = []
    glyph_h, glyph_w, step = 9.0, 5.0, 10.0
    for row_y in (5.0, h - 5.0 - glyph_h):
        count = int((w - 24) // step)
        x0 = (w - (count - 1) * step - glyph_w) / 2.0
        offset = 0 if row_y < h / 2 else 7
        for n in range(count):
            name = FUTHARK[(n + offset) % len(FUTHARK)]
            groups.append((GLYPHS[name], (x0 + n * step, row_y, glyph_w, glyph_h), 1.2))
    # Ruled lines between the friezes and the middle, cut like the runes.
    groups.append((polyline((6.0, 17.5), (w - 6.0, 17.5)), (0, 0, 1, 1), 0.9))
    groups.append((polyline((6.0, h - 17.5), (w - 6.0, h - 17.5)), (0, 0, 1, 1), 0.9))
    groove, lit = engrave((w, h), groups)
    gr, li = groove.load(), lit.load()
    base_img = Image.new("F", (w * ss, h * ss))
    base_img.putdata([0.5 * grain[k] + 0.9 * layers[k] for k in range(w * h * ss * ss)])
    tex = list(base_img.resize((w, h), Image.BOX).getdata())
    data = bytearray(w * h * 3)
    for j in range(h):
        for i in range(w):
            k = j * w + i
            # Dark blue-grey slate, a little darker towards the edges.
            ex = min(i, w - 1 - i) / 30.0
            ey = min(j, h - 1 - j) / 16.0
            vign = 0.78 + 0.22 * smoothstep(0.0, 1.0, min(ex, ey, 1.0))
            v = (1.0 + 0.10 * tex[k] + 0.025 * fine[k]) * vign
            g = gr[i, j] / 255.0
            l = li[i, j] / 255.0
            v *= 1.0 - 0.42 * g
            v += 0.22 * l
            base = (44.0, 47.0, 54.0)
            for c in range(3):
                data[3 * k + c] = int(clamp(base[c] * v, 0.0, 255.0) + 0.5)
    Image.frombytes("RGB", (w, h), bytes(data)).save(out_path("backgrounds", "viewer.bmp"),
                                                     format="BMP")


# ---------------------------------------------------------------------------
# Splash: a stone circle on a moonlit hill under the stars, with the name above.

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


def add_moon(cv, rng, x, y, radius, glow_amp=1.0):
    maria = fractal_noise(rng, 2 * int(radius) + 4, 2 * int(radius) + 4, 3, 5, 0.6)
    n = 2 * int(radius) + 4
    cv.add_glow(x, y, radius * 2.2, (120, 130, 170), 0.22 * glow_amp, 3.0)
    cv.add_glow(x, y, radius * 1.1, (200, 200, 210), 0.18 * glow_amp, 3.0)
    for j in range(max(0, int(y - radius) - 2), min(cv.h, int(y + radius) + 3)):
        for i in range(max(0, int(x - radius) - 2), min(cv.w, int(x + radius) + 3)):
            d = math.hypot(i + 0.5 - x, j + 0.5 - y)
            a = clamp(radius - d + 0.5)
            if a <= 0.0:
                continue
            mi = int(i - x + radius + 2)
            mj = int(j - y + radius + 2)
            m = maria[clamp(mj, 0, n - 1) * n + clamp(mi, 0, n - 1)] if 0 <= mi < n else 0.0
            limb = math.sqrt(max(0.0, 1.0 - (d / radius) ** 2))
            v = (0.78 + 0.22 * limb) * (1.0 - 0.2 * smoothstep(0.05, 0.45, m))
            k = j * cv.w + i
            for ch, base in ((cv.r, 246.0), (cv.g, 240.0), (cv.b, 222.0)):
                ch[k] = ch[k] * (1.0 - a) + base * v * a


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


def standing_stone(rng, cx, base_y, width, height, lean):
    """Outline of a rough standing stone: a tapering slab with an uneven, slanted top."""
    taper = rng.uniform(0.65, 0.9)
    top_w = width * taper
    shoulder_l = height * rng.uniform(0.78, 0.95)
    shoulder_r = height * rng.uniform(0.78, 0.95)
    peak_x = rng.uniform(-0.25, 0.25) * top_w
    shift = lean * height
    pts = [(cx - width / 2.0, base_y + 3),
           (cx - width / 2.0 * rng.uniform(0.96, 1.04) + shift * 0.4, base_y - height * 0.45),
           (cx - top_w / 2.0 + shift, base_y - shoulder_l),
           (cx + peak_x + shift, base_y - height),
           (cx + top_w / 2.0 + shift, base_y - shoulder_r),
           (cx + width / 2.0 * rng.uniform(0.96, 1.04) + shift * 0.4, base_y - height * 0.5),
           (cx + width / 2.0, base_y + 3)]
    rough = []
    for n, (x, y) in enumerate(pts):
        rough.append((x, y))
        if 0 < n < len(pts) - 2:  # a chipped edge between the main corners
            nx_, ny_ = pts[n + 1]
            rough.append(((x + nx_) / 2.0 + rng.uniform(-0.06, 0.06) * width,
                          (y + ny_) / 2.0 + rng.uniform(-0.04, 0.04) * height))
    return chaikin(rough, 1)


def shade_stones(img, stones, rng, light_from_right=True):
    """Fill each stone outline with moonlit rock: a lit rim on the moon's side."""
    w, h = img.size
    px = img.load()
    for pts, body, rim, glyph in stones:
        mask = Image.new("L", (w, h), 0)
        ImageDraw.Draw(mask).polygon(pts, fill=255)
        inner = ImageChops.offset(mask, -3 if light_from_right else 3, 2)
        rim_mask = ImageChops.subtract(mask, inner).filter(ImageFilter.GaussianBlur(1.2))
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


def make_splash():
    rng = rng_for("splash")
    w, h = 450, 360
    cv = Canvas(w, h)
    paint_sky(cv, (3, 4, 12), (12, 16, 42), (58, 48, 88), 262)
    moon_x, moon_y, moon_r = 386.0, 122.0, 19.0

    def star_density(x, y):
        near_moon = math.hypot(x - moon_x, y - moon_y) / (moon_r * 4.0)
        return clamp(1.0 - y / 300.0) * clamp(near_moon)

    scatter_stars(cv, rng, 900, density=star_density, scale=0.9, region=(0, 0, w, 270))
    add_moon(cv, rng, moon_x, moon_y, moon_r)
    sky = cv.image()

    ss = 2
    W, H = w * ss, h * ss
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
        pts = standing_stone(rng, sx, sy, width, height, rng.uniform(-0.05, 0.05))
        body = tuple(int(v * (0.75 + 0.35 * depth)) for v in (50, 51, 58))
        stones.append((pts, body, (150, 156, 178), None))
    # The keystone at the centre carries a faintly glowing Ansuz.
    kw, kh = 34 * ss, 92 * ss
    kx, ky = 246.0 * ss, 306.0 * ss
    kpts = standing_stone(rng, kx, ky, kw, kh, 0.0)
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
    shade_stones(fg, stones, rng)

    out = fg.resize((w, h), Image.LANCZOS)
    out = gilded_title(out, "SKELMORA", 26.0, 40.0, 10.0, 5.6)
    save_jpeg(out, out_path("splash", "splash.jpg"))


def gilded_title(img, text, top, height, spacing, stroke):
    """Centre text in the runic capitals: gold, dark-edged, with a warm glow."""
    w, h = img.size
    tw = lettering_width(text, height, spacing)
    mask = lettering_mask(text, (w, h), (w - tw) / 2.0, top, height, stroke, spacing)
    glow = mask.filter(ImageFilter.GaussianBlur(7)).point(lambda v: int(min(255, v * 1.1)))
    img = Image.composite(Image.new("RGB", (w, h), (140, 80, 24)), img, glow)
    edge = mask.filter(ImageFilter.MaxFilter(3))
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


# ---------------------------------------------------------------------------
# About window: a dusk landscape under the black band, and two gliding pictures.

def make_about_backdrop():
    rng = rng_for("about-backdrop")
    w, h = 452, 280
    cv = Canvas(w, h)
    # Black at the top edge to meet the band above; dusk glow low in the west.
    for j in range(h):
        t = j / 175.0
        if t < 1.0:
            a = smoothstep(0.0, 1.0, t)
            c = (2 + 60 * a ** 2.2 + 80 * a ** 6, 2 + 42 * a ** 1.8 + 34 * a ** 6, 4 + 70 * a ** 1.4)
        else:
            c = (142, 78, 74)
        for i in range(w):
            k = j * w + i
            west = math.exp(-((i - 110) / 180.0) ** 2) * smoothstep(0.55, 1.0, t)
            cv.r[k], cv.g[k], cv.b[k] = c[0] + 70 * west, c[1] + 38 * west, c[2] + 6 * west
    scatter_stars(cv, rng, 160, density=lambda x, y: clamp(1.0 - y / 120.0) * clamp(y / 25.0),
                  scale=0.7, region=(0, 0, w, 130))
    img = cv.image()
    ss = 2
    W, H = w * ss, h * ss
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
        stones.append(standing_stone(rng, sx, top + 4 * ss, 7 * ss, height, 0.0))
    sm = Image.new("L", (W, H), 0)
    for pts in stones:
        ImageDraw.Draw(sm).polygon(pts, fill=255)
    img = composite(img, (11, 13, 20), sm)
    save_jpeg(img.resize((w, h), Image.LANCZOS), out_path("about", "backdrop.jpg"))


def make_glider_stone():
    rng = rng_for("glider-stone")
    style = StoneStyle(rng, 100, 100, margin=(16.0, 4.0), radius=12.0, bevel=7.5,
                       groove_width=7.6, groove_depth=3.6, glyph_box=(33.0, 18.0, 34.0, 64.0))
    lum, _, _ = render_stone(rng, GLYPHS["raido"], style)
    pic = Image.frombytes("P", lum.size, lum.tobytes())
    pic.putpalette(stone_palette(style.tint))
    save_jpeg(pic.convert("RGB"), out_path("about", "glider1.jpg"))


# A raven in flight, facing left, near wing raised and far wing below the body.
RAVEN = [(0.00, 0.56), (0.07, 0.48), (0.14, 0.44), (0.22, 0.46), (0.30, 0.46), (0.38, 0.34),
         (0.46, 0.20), (0.54, 0.08), (0.62, 0.00), (0.63, 0.07), (0.69, 0.05), (0.66, 0.14),
         (0.73, 0.13), (0.67, 0.22), (0.74, 0.24), (0.64, 0.33), (0.62, 0.44), (0.72, 0.48),
         (0.80, 0.50), (0.94, 0.44), (0.96, 0.56), (0.94, 0.68), (0.80, 0.62), (0.64, 0.67),
         (0.48, 0.68), (0.42, 0.70), (0.36, 0.82), (0.31, 0.96), (0.28, 0.85), (0.24, 0.91),
         (0.24, 0.79), (0.19, 0.80), (0.25, 0.68), (0.15, 0.64), (0.07, 0.60)]


def make_glider_moon():
    rng = rng_for("glider-moon")
    w = h = 100
    cv = Canvas(w, h)
    add_moon(cv, rng, 54.0, 46.0, 27.0, glow_amp=0.45)
    # The picture glides over black, so its glow has to die out before the border.
    for j in range(h):
        for i in range(w):
            k = j * w + i
            f = 1.0 - smoothstep(34.0, 47.0, math.hypot(i + 0.5 - 54.0, j + 0.5 - 48.0))
            f *= smoothstep(0.0, 6.0, min(i, j, w - 1 - i, h - 1 - j))
            cv.r[k] *= f
            cv.g[k] *= f
            cv.b[k] *= f
    img = cv.image()
    ss = 4
    big = img.resize((w * ss, h * ss), Image.BICUBIC)
    mask = Image.new("L", big.size, 0)
    bx, by, bw, bh = 31 * ss, 27 * ss, 46 * ss, 36 * ss
    ImageDraw.Draw(mask).polygon([(bx + x * bw, by + y * bh) for x, y in RAVEN], fill=255)
    big = composite(big, (4, 4, 6), mask)
    save_jpeg(big.resize((w, h), Image.LANCZOS), out_path("about", "glider2.jpg"))


def main():
    make_runes()
    make_icon()
    make_starry_night()
    make_clouds()
    make_viewer()
    make_splash()
    make_about_backdrop()
    make_glider_stone()
    make_glider_moon()


if __name__ == "__main__":
    main()
