# SPDX-License-Identifier: GPL-3.0-or-later
"""Generate every picture Skelmora ships.

Makes the 41 rune stones (assets/runes/runeNN.gif), the window backgrounds, the
program icon, the splash picture and the About window pictures. Everything is
drawn from code with a fixed seed, so two runs give byte-identical files and the
build never needs Python. The drawing code lives in tools/skelmora_assets/, one
module per family of pictures.

Run from the repository root with Debian's Python (it has Pillow):

    /usr/bin/python3 tools/generate_assets.py
"""

from skelmora_assets import generate_all

if __name__ == "__main__":
    generate_all()
