# SPDX-License-Identifier: GPL-3.0-or-later
"""Rune glyphs and the runic capitals, as line segments in a unit box."""

from PIL import Image, ImageDraw

from .common import draw_strokes, polyline

# Rune glyphs: x right, y down, 0..1 on both. The box is taller than wide on the
# stone, so x is stretched less than y.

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
    # Symmetric under a half turn: Sowelu has no reversed stone.
    "sowelu": polyline((0.74, 0.0), (0.2, 0.4), (0.8, 0.6), (0.26, 1.0)),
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


# The elder futhark in its row order, for friezes.
FUTHARK = ["fehu", "uruz", "thurisaz", "ansuz", "raido", "kano", "gebo", "wunjo", "hagalaz",
           "nauthiz", "isa", "jera", "eihwaz", "perth", "algiz", "sowelu", "teiwaz", "berkana",
           "ehwaz", "mannaz", "laguz", "inguz", "othila", "dagaz"]


# ---------------------------------------------------------------------------
# The runic capitals of the titles.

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
