# SPDX-License-Identifier: GPL-3.0-or-later
"""Every picture Skelmora ships, drawn from code with a fixed seed.

Each picture draws from its own random stream, so reworking one leaves the
others byte for byte as they were. The window pictures come twice: at their
design size and, as "name@2x.ext", at twice that from the same random draws,
so a screen of twice the density shows the same picture sharp.
"""

from . import about, backgrounds, icon, splash, stones

# Pixels per design pixel of every size drawn.
ZOOMS = (1, 2)


def generate_all():
    icon.make_icon()
    icon.make_desktop_icons()
    for zoom in ZOOMS:
        stones.make_runes(zoom)
        backgrounds.make_starry_night(zoom)
        backgrounds.make_clouds(zoom)
        backgrounds.make_viewer(zoom)
        splash.make_splash(zoom)
        about.make_about_backdrop(zoom)
        about.make_glider_stone(zoom)
        about.make_glider_moon(zoom)
