"""Every picture Skelmora ships, drawn from code with a fixed seed.

Each picture draws from its own random stream, so reworking one leaves the
others byte for byte as they were.
"""

from . import about, backgrounds, icon, splash, stones


def generate_all():
    stones.make_runes()
    icon.make_icon()
    icon.make_desktop_icons()
    backgrounds.make_starry_night()
    backgrounds.make_clouds()
    backgrounds.make_viewer()
    splash.make_splash()
    about.make_about_backdrop()
    about.make_glider_stone()
    about.make_glider_moon()
