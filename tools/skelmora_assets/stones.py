# SPDX-License-Identifier: GPL-3.0-or-later
"""The carved stone renderer and the 41 rune stones."""

import math
import struct

from PIL import Image

from .common import (at_scale, clamp, fractal_noise, out_path, rng_for, save_gif, smoothstep,
                     value_noise)
from .glyphs import GLYPHS, RUNES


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


def render_stone(rng, segments, style, ss=3, solid_edge=False, zoom=1):
    """Return luminance, coverage and groove L images of a carved stone at style.w x style.h.

    With solid_edge the stone is lit right up to its outline and only the coverage
    image holds the antialiasing, for formats whose transparency is all-or-nothing.
    A style zoom times the design's size (every length in it times zoom) with the same
    random stream gives the same stone zoom times as sharp.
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
    flecks = list(value_noise(rng, W, H, int(w / zoom / 1.6), int(h / zoom / 1.6)).getdata())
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
                     int(round(-s * ly / math.hypot(lx, ly) * ss)), s)
                    for s in (zoom, 2 * zoom, 3 * zoom, 4 * zoom, 5 * zoom)]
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


def rune_style(rng, zoom):
    """A rune stone's shape, its 120 x 160 design drawn zoom times as large."""
    return StoneStyle(rng, 120 * zoom, 160 * zoom, margin=(4.0 * zoom, 4.0 * zoom),
                      radius=16.0 * zoom, bevel=9.0 * zoom, groove_width=9.0 * zoom,
                      groove_depth=4.2 * zoom)


def make_runes(zoom=1):
    upright = {}
    for number, (name, reverse) in enumerate(RUNES, start=1):
        path = out_path("runes", at_scale(f"rune{number:02d}.gif", zoom))
        if reverse:
            # Pixel for pixel the upright stone turned over, lighting included.
            save_gif(upright[name].transpose(Image.ROTATE_180), path)
            continue
        rng = rng_for(f"rune-{name}")
        style = rune_style(rng, zoom)
        lum, _, _ = render_stone(rng, GLYPHS[name], style, zoom=zoom)
        pic = Image.frombytes("P", lum.size, lum.tobytes())
        pic.putpalette(stone_palette(style.tint))
        save_gif(pic, path)
        upright[name] = pic
