# SPDX-License-Identifier: GPL-3.0-or-later
"""Program icon: a small stone with Ansuz, the rune of Odin's word, painted red as
old runestones were, so it reads at 16 x 16.

The icon is one drawing, described once as shapes on a 32 x 32 design (rounded
rectangles with gradients, dots and round-ended strokes): the SVG writes those
shapes as they are, and the PNGs at every size the desktop asks for, and the
window icon's ICOs, are the same shapes filled here, each at its own size.
"""

import struct

from PIL import Image

from .common import at_scale, clamp, out_path, rng_for
from .glyphs import GLYPHS
from .stones import StoneStyle

DESIGN_SIZE = 32
DESKTOP_SIZES = (16, 22, 24, 32, 48, 64, 128, 256)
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
    return style


# ---------------------------------------------------------------------------
# The drawing, as shapes in design pixels. A fill is a colour, or a gradient over the
# shape's bounding box (as SVG's objectBoundingBox units have it): a linear one from
# (x1, y1) to (x2, y2) or a radial one about (cx, cy) with radius r, each with its stops.

def design():
    style = icon_style(rng_for("icon"), DESIGN_SIZE)
    mx, my = style.margin
    w, h = DESIGN_SIZE - 2 * mx, DESIGN_SIZE - 2 * my
    r = style.radius
    bevel = style.bevel * 0.35
    bx, by, bw, bh = style.glyph_box
    half = style.groove_half
    segments = [((bx + x1 * bw, by + y1 * bh), (bx + x2 * bw, by + y2 * bh))
                for (x1, y1), (x2, y2) in GLYPHS["ansuz"]]

    def rect(inset, fill):
        return {"kind": "rect", "x": mx + inset, "y": my + inset, "w": w - 2 * inset,
                "h": h - 2 * inset, "rx": max(r - inset, 0.5), "fill": fill, "opacity": 1.0}

    def groove(colour, width, shift):
        moved = [((x1 + shift, y1 + shift), (x2 + shift, y2 + shift))
                 for (x1, y1), (x2, y2) in segments]
        return {"kind": "strokes", "segments": moved, "shift": shift, "width": width,
                "fill": colour, "opacity": 1.0}

    rim = {"kind": "linear", "from": (0.0, 0.0), "to": (1.0, 1.0),
           "stops": [(0.0, "#d2d1cf"), (0.45, "#a9a8a6"), (0.6, "#8a8988"), (1.0, "#383838")]}
    face = {"kind": "radial", "centre": (0.36, 0.3), "r": 0.8,
            "stops": [(0.0, "#bebdba"), (1.0, "#82817f")]}
    # Flecks of crystal, kept off the rim.
    rng = rng_for("icon-svg")
    flecks = []
    for _ in range(90):
        fx = rng.uniform(mx + bevel + 0.6, DESIGN_SIZE - mx - bevel - 0.6)
        fy = rng.uniform(my + bevel + 0.6, DESIGN_SIZE - my - bevel - 0.6)
        dark = rng.random() < 0.6
        radius = rng.uniform(0.1, 0.28)
        flecks.append({"kind": "circle", "cx": fx, "cy": fy, "r": radius,
                       "fill": "#3c3b3a" if dark else "#f2f1ee",
                       "opacity": rng.uniform(0.15, 0.4)})
    # The light comes from the top left, as on the rune stones: the rim is bright there and
    # dark at the bottom right. The paint sits low and to the right in the groove, so the
    # groove's upper-left wall shows as shadow and the paint never spills past the groove.
    paint = "#%02x%02x%02x" % tuple(int(c * 0.85) for c in PAINT)
    return ([rect(0.0, rim), rect(bevel, face)] + flecks
            + [groove("#3a0805", 2 * half, 0.0), groove(paint, 1.5 * half, 0.3)])


def _num(v):
    return f"{v:.2f}".rstrip("0").rstrip(".")


def _rgb(colour):
    return tuple(int(colour[i:i + 2], 16) for i in (1, 3, 5))


def icon_svg():
    """The drawing as SVG: gradients, strokes and dots only, which every SVG icon renderer
    draws (Qt's SVG Tiny ignores filters)."""
    defs, body = [], []
    for shape in design():
        fill = shape["fill"]
        if isinstance(fill, dict):
            name = f"fill{len(defs)}"
            stops = "".join(f'<stop offset="{_num(at)}" stop-color="{colour}"/>'
                            for at, colour in fill["stops"])
            if fill["kind"] == "linear":
                (x1, y1), (x2, y2) = fill["from"], fill["to"]
                defs.append(f'<linearGradient id="{name}" x1="{_num(x1)}" y1="{_num(y1)}" '
                            f'x2="{_num(x2)}" y2="{_num(y2)}">{stops}</linearGradient>')
            else:
                cx, cy = fill["centre"]
                defs.append(f'<radialGradient id="{name}" cx="{_num(cx)}" cy="{_num(cy)}" '
                            f'r="{_num(fill["r"])}">{stops}</radialGradient>')
            fill = f"url(#{name})"
        opacity = "" if shape["opacity"] == 1.0 else f' fill-opacity="{_num(shape["opacity"])}"'
        if shape["kind"] == "rect":
            body.append(f'<rect x="{_num(shape["x"])}" y="{_num(shape["y"])}" '
                        f'width="{_num(shape["w"])}" height="{_num(shape["h"])}" '
                        f'rx="{_num(shape["rx"])}" fill="{fill}"{opacity}/>')
        elif shape["kind"] == "circle":
            body.append(f'<circle cx="{_num(shape["cx"])}" cy="{_num(shape["cy"])}" '
                        f'r="{_num(shape["r"])}" fill="{fill}"{opacity}/>')
        else:
            path = "".join(f"M{_num(x1)} {_num(y1)}L{_num(x2)} {_num(y2)}"
                           for (x1, y1), (x2, y2) in shape["segments"])
            body.append(f'<path d="{path}" fill="none" stroke="{fill}" '
                        f'stroke-width="{_num(shape["width"])}" stroke-linecap="round" '
                        f'stroke-linejoin="round"/>')
    return "\n".join([
        f'<svg xmlns="http://www.w3.org/2000/svg" width="{DESIGN_SIZE}" height="{DESIGN_SIZE}" '
        f'viewBox="0 0 {DESIGN_SIZE} {DESIGN_SIZE}">',
        "<defs>", *defs, "</defs>", *body, "</svg>", ""])


# ---------------------------------------------------------------------------
# The same shapes filled at a given size: each pixel is covered by the share of its
# samples that fall inside a shape (pixels well inside or well outside need none), its
# colour is the fill's at the pixel's centre, and the shapes are laid one over the other
# in order, as an SVG renderer lays them.

SAMPLES = 6  # per pixel, across and down, where a pixel lies on a shape's edge


def _inside(shape):
    """A function telling how far a point lies inside the shape (negative: outside)."""
    if shape["kind"] == "rect":
        x, y, w, h, rx = shape["x"], shape["y"], shape["w"], shape["h"], shape["rx"]

        def depth(px, py):
            dx = max(x + rx - px, 0.0, px - (x + w - rx))
            dy = max(y + rx - py, 0.0, py - (y + h - rx))
            if dx > 0.0 and dy > 0.0:
                return rx - (dx * dx + dy * dy) ** 0.5
            return min(px - x, x + w - px, py - y, y + h - py)
        return depth
    if shape["kind"] == "circle":
        cx, cy, r = shape["cx"], shape["cy"], shape["r"]
        return lambda px, py: r - ((px - cx) ** 2 + (py - cy) ** 2) ** 0.5
    half = shape["width"] / 2.0
    segments = shape["segments"]

    def depth(px, py):
        nearest = float("inf")
        for (x1, y1), (x2, y2) in segments:
            vx, vy = x2 - x1, y2 - y1
            t = clamp(((px - x1) * vx + (py - y1) * vy) / (vx * vx + vy * vy))
            nearest = min(nearest, ((px - x1 - t * vx) ** 2 + (py - y1 - t * vy) ** 2) ** 0.5)
        return half - nearest
    return depth


def _bounds(shape):
    if shape["kind"] == "rect":
        return shape["x"], shape["y"], shape["x"] + shape["w"], shape["y"] + shape["h"]
    if shape["kind"] == "circle":
        cx, cy, r = shape["cx"], shape["cy"], shape["r"]
        return cx - r, cy - r, cx + r, cy + r
    half = shape["width"] / 2.0
    xs = [x for segment in shape["segments"] for x, _ in segment]
    ys = [y for segment in shape["segments"] for _, y in segment]
    return min(xs) - half, min(ys) - half, max(xs) + half, max(ys) + half


def _colour_at(fill, box, px, py):
    if isinstance(fill, str):
        return _rgb(fill)
    x0, y0, x1, y1 = box
    u, v = (px - x0) / (x1 - x0), (py - y0) / (y1 - y0)
    if fill["kind"] == "linear":
        (ax, ay), (bx, by) = fill["from"], fill["to"]
        dx, dy = bx - ax, by - ay
        t = ((u - ax) * dx + (v - ay) * dy) / (dx * dx + dy * dy)
    else:
        cx, cy = fill["centre"]
        t = ((u - cx) ** 2 + (v - cy) ** 2) ** 0.5 / fill["r"]
    stops = fill["stops"]
    t = clamp(t)
    for (a, ca), (b, cb) in zip(stops, stops[1:]):
        if t <= b:
            k = 0.0 if b == a else (t - a) / (b - a)
            return tuple(p + (q - p) * k for p, q in zip(_rgb(ca), _rgb(cb)))
    return _rgb(stops[-1][1])


def render_icon(size):
    """The drawing at size x size, as RGBA."""
    scale = size / DESIGN_SIZE
    # Premultiplied red, green, blue and alpha of every pixel, from 0 to 1.
    pixels = [[0.0, 0.0, 0.0, 0.0] for _ in range(size * size)]
    reach = 0.71 / scale  # half a pixel's diagonal, in design pixels
    offsets = [(i + 0.5) / SAMPLES - 0.5 for i in range(SAMPLES)]
    for shape in design():
        depth = _inside(shape)
        box = _bounds(shape)
        x0, y0, x1, y1 = (int(c * scale) for c in box)
        for y in range(max(y0, 0), min(y1 + 1, size)):
            for x in range(max(x0, 0), min(x1 + 1, size)):
                px, py = (x + 0.5) / scale, (y + 0.5) / scale
                d = depth(px, py)
                if d >= reach:
                    cover = 1.0
                elif d <= -reach:
                    continue
                else:
                    hits = sum(1 for oy in offsets for ox in offsets
                               if depth(px + ox / scale, py + oy / scale) >= 0.0)
                    cover = hits / (SAMPLES * SAMPLES)
                if cover == 0.0:
                    continue
                a = cover * shape["opacity"]
                colour = _colour_at(shape["fill"], box, px, py)
                pixel = pixels[y * size + x]
                for c in range(3):
                    pixel[c] = colour[c] / 255.0 * a + pixel[c] * (1.0 - a)
                pixel[3] = a + pixel[3] * (1.0 - a)
    data = []
    for r, g, b, a in pixels:
        if a == 0.0:
            data.append((0, 0, 0, 0))
        else:
            data.append(tuple(int(round(clamp(c / a) * 255)) for c in (r, g, b))
                        + (int(round(a * 255)),))
    rgba = Image.new("RGBA", (size, size))
    rgba.putdata(data)
    return rgba


def save_png(rgba, path):
    rgba.save(path, format="PNG", optimize=True)


def ico_parts(rgba):
    """The colours and the coverage the ICO is made from."""
    return rgba.convert("RGB"), rgba.getchannel("A")


def make_icon():
    # The window icon, and the same at 64 px for screens of twice the density.
    for zoom in (1, 2):
        rgb, cov = ico_parts(render_icon(zoom * DESIGN_SIZE))
        with open(out_path("icon", at_scale("skelmora.ico", zoom)), "wb") as f:
            f.write(icon_bytes(rgb, cov))


def make_desktop_icons():
    # The hicolor theme's sizes that menus, panels and software centres ask for.
    for size in DESKTOP_SIZES:
        save_png(render_icon(size), out_path("icon", f"skelmora-{size}.png"))
    with open(out_path("icon", "skelmora.svg"), "w", encoding="utf-8", newline="\n") as f:
        f.write(icon_svg())
