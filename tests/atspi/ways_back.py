#!/usr/bin/python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""Every way back to the main window, walked by the keyboard over AT-SPI as a screen reader's
user goes. The ways are taken from the program itself: the menu bar's titles and items as the
program tells a screen reader of them (the Positions items as each spread's menu shows them),
and for each window an item opens, the buttons it shows, Escape, Return on its default button
and the window manager's Close. After each way, the main window is the active window to X and
to AT-SPI, the focus is where it was before (on "Cast Runes" where the board was emptied), the
control with the focus looks as the keyboard's focus looks on it, the last focus event a
screen reader got names it, and a stone given the focus back tells its rune alone. Each message
comes up as an active alert with its text, and the viewer's readings are not said from within
the viewer, which a screen reader would name again before each.

With --slow the registry is stopped around the keys of every way, as a screen reader slow to
answer for them is, so that Qt holds every key back and hands it on late.

Usage: ways_back.py WORK REGISTRY_PID [--slow] [--exit] [--only=TEXT] [--stamps=FILE] [--pace=MS]
                   [--design=FILE] [--cups=DIR]
  WORK a folder for the files the walk saves and loads; --exit ends with File > Exit; --only
  walks only the ways whose names hold TEXT (what they start from is set up all the same);
  --stamps adds a line to FILE as each way starts; --pace presses keys MS apart and waits a
  second before each way and half a second before each key or keys, as a person goes;
  --design reads the program's messages from the design file the build writes, and each
  message is then held to its text; --cups walks Print with the private printing service the
  program was started on (scripts/private-cups.sh's folder, with its default printer), paused,
  with no default, with no printer and stopped, else only with no printing service. It prints
  one line per way walked.
"""
import ctypes
import os
import re
import signal
import subprocess
import sys
import time
import traceback

import pyatspi
from gi.repository import Atspi, GLib

APP = "Skelmora"
CAST = "Cast Runes"
# Qt's file dialogs' titles as the program sets them.
SAVE_DIALOG = "Save Rune Spread"
OPEN_DIALOG = "Choose Rune Spread"
PDF_DIALOG = "Save Report as PDF"
CUPS_SCRIPT = os.path.join(os.path.dirname(os.path.abspath(__file__)), os.pardir, os.pardir,
                           "scripts", "private-cups.sh")
# The private printing service's default printer.
PRINTER = "skelmora-test"


class Failure(Exception):
    pass


# --- what a screen reader is told ---------------------------------------------------------------


def role_name(role):
    return Atspi.role_get_name(role)


def describe(acc):
    try:
        return "%s \"%s\"" % (acc.getRoleName(), acc.name)
    except Exception:  # noqa: BLE001 - an object gone before we asked
        return "(gone)"


class Told:
    """The events a screen reader gets, in order, with what their source was then."""

    def __init__(self):
        self.events = []
        pyatspi.Registry.registerEventListener(
            self.take, "object:state-changed:focused", "window:activate", "window:deactivate",
            "object:state-changed:showing")

    def take(self, event):
        try:
            role, name = event.source.getRole(), event.source.name
        except Exception:  # noqa: BLE001 - an object gone before we asked
            return
        if event.type.startswith("object:state-changed:showing"):
            # Windows and notifications coming up.
            if not event.detail1 or role not in (pyatspi.ROLE_DIALOG, pyatspi.ROLE_ALERT,
                                                 pyatspi.ROLE_FRAME, pyatspi.ROLE_NOTIFICATION):
                return
        elif event.type.startswith("object:state-changed:focused") and not event.detail1:
            return
        self.events.append((time.monotonic(), event.type, role, name, event.source))

    def mark(self):
        return len(self.events)

    def since(self, mark, kind=None):
        return [e for e in self.events[mark:] if kind is None or e[1].startswith(kind)]


def pump(seconds=0.0):
    """Lets the events waiting come in, for at least `seconds`."""
    context = GLib.MainContext.default()
    end = time.monotonic() + seconds
    while True:
        while context.pending():
            context.iteration(False)
        if time.monotonic() >= end:
            return
        time.sleep(0.005)


def wait_for(what, check, seconds=10.0):
    """Waits for `check()` to give something true, taking in events meanwhile; `check` may
    raise Failure to say what it saw instead."""
    end = time.monotonic() + seconds
    why = "not so"
    while True:
        pump()
        try:
            result = check()
            if result:
                return result
        except Failure as failure:
            why = str(failure)
        except Exception as error:  # noqa: BLE001 - an object that went as we read it
            why = "reading it failed: %s" % error
        if time.monotonic() > end:
            raise Failure("%s: %s (waited %.0f s)" % (what, why, seconds))
        time.sleep(0.01)


# --- the X display ------------------------------------------------------------------------------


class XImage(ctypes.Structure):
    _fields_ = [("width", ctypes.c_int), ("height", ctypes.c_int), ("xoffset", ctypes.c_int),
                ("format", ctypes.c_int), ("data", ctypes.POINTER(ctypes.c_ubyte)),
                ("byte_order", ctypes.c_int), ("bitmap_unit", ctypes.c_int),
                ("bitmap_bit_order", ctypes.c_int), ("bitmap_pad", ctypes.c_int),
                ("depth", ctypes.c_int), ("bytes_per_line", ctypes.c_int),
                ("bits_per_pixel", ctypes.c_int)]


class Display:
    """The screen's pixels and X's idea of the active window, straight from Xlib."""

    def __init__(self):
        self.x = ctypes.CDLL("libX11.so.6")
        self.x.XOpenDisplay.restype = ctypes.c_void_p
        self.x.XDefaultRootWindow.restype = ctypes.c_ulong
        self.x.XDefaultRootWindow.argtypes = [ctypes.c_void_p]
        self.x.XGetImage.restype = ctypes.POINTER(XImage)
        self.x.XGetImage.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_int, ctypes.c_int,
                                     ctypes.c_uint, ctypes.c_uint, ctypes.c_ulong, ctypes.c_int]
        self.x.XDestroyImage = None
        self.x.XFree.argtypes = [ctypes.c_void_p]
        self.display = self.x.XOpenDisplay(None)
        if not self.display:
            raise Failure("no X display")
        self.root = self.x.XDefaultRootWindow(self.display)

    def pixels(self, box):
        x, y, w, h = box
        image = self.x.XGetImage(self.display, self.root, x, y, w, h, 0xFFFFFFFF, 2)
        if not image:
            raise Failure("no pixels at %s" % (box,))
        data = image.contents
        size = data.bytes_per_line * data.height
        raw = ctypes.string_at(data.data, size)
        self.x.XFree(data.data)
        self.x.XFree(image)
        return raw


def xdotool(*args):
    return subprocess.run(("xdotool",) + args, check=False, capture_output=True,
                          text=True).stdout.strip()


# --- the walk -----------------------------------------------------------------------------------


class Walk:
    def __init__(self, work, registry, slow):
        self.work = work
        self.registry = registry
        self.slow = slow
        self.told = Told()
        self.screen = Display()
        self.app = wait_for("the program on the accessibility bus", self.find_app, 30)
        self.main = wait_for("the main window", self.find_main, 30)
        self.main_x = wait_for("the main window on the X display",
                               lambda: self.x_window_of(self.main.name), 10)
        self.looks = {}
        self.walked = []
        self.stopped = False
        self.only = ""
        self.stamps = ""
        self.key_delay = 5
        self.pause = 0.0
        self.messages = {}
        self.cups = ""

    # Finding things.

    def find_app(self):
        for app in pyatspi.Registry.getDesktop(0):
            if app is not None and app.name == APP:
                # Every question goes to the program: Qt's objects tell no cache anything.
                Atspi.Accessible.set_cache_mask(app, Atspi.Cache.NONE)
                return app
        return None

    def windows(self):
        return [w for w in self.app if w is not None]

    def find_main(self):
        for window in self.windows():
            if window.getRole() == pyatspi.ROLE_FRAME and self.find(window, pyatspi.ROLE_PUSH_BUTTON,
                                                                    CAST):
                return window
        return None

    def x_window_of(self, title):
        found = xdotool("search", "--onlyvisible", "--name", "^%s$" % title)
        return found.split("\n")[0] if found else None

    def find(self, root, role, name, showing=False):
        def matches(acc):
            return acc is not None and acc.getRole() == role and acc.name == name and (
                not showing or acc.getState().contains(pyatspi.STATE_SHOWING))
        return pyatspi.findDescendant(root, matches, breadth_first=True)

    def find_window(self, role, name):
        for window in self.windows():
            if window.getRole() == role and window.name == name and \
                    window.getState().contains(pyatspi.STATE_SHOWING):
                return window
        return None

    def active_window(self):
        for window in self.windows():
            if window.getState().contains(pyatspi.STATE_ACTIVE):
                return window
        return None

    def focused(self):
        """The object the last focus event named, if it still has the focus."""
        for event in reversed(self.told.events):
            if event[1].startswith("object:state-changed:focused"):
                source = event[4]
                try:
                    if source.getState().contains(pyatspi.STATE_FOCUSED):
                        return source
                except Exception:  # noqa: BLE001
                    pass
                return None
        return None

    # The keyboard.

    def keys(self, *keys):
        """Presses the keys as fast as they go; a slow walk has the registry stopped meanwhile,
        so that Qt holds each one back for it and hands it on later. A key pressed again at the
        same X time counts as held down, hence the few milliseconds between keys."""
        if self.slow and not self.stopped:
            os.kill(self.registry, signal.SIGSTOP)
            self.stopped = True
        # At a person's pace, what came up has been heard before the next keys.
        pump(self.pause / 2)
        xdotool("key", "--delay", str(self.key_delay), *keys)

    def type_text(self, text):
        if self.slow and not self.stopped:
            os.kill(self.registry, signal.SIGSTOP)
            self.stopped = True
        xdotool("type", "--delay", str(self.key_delay if self.key_delay > 5 else 0), text)

    def registry_on(self):
        if self.stopped:
            os.kill(self.registry, signal.SIGCONT)
            self.stopped = False

    # What the main window must be after a way back.

    def main_is_back(self, expected):
        """The main window active to X and AT-SPI, the focus on `expected` (role, name) and the
        last focus event naming it."""
        def back():
            if not self.main.getState().contains(pyatspi.STATE_ACTIVE):
                active = self.active_window()
                raise Failure("the main window is not active over AT-SPI (active: %s)" % (
                    describe(active) if active else "none"))
            if xdotool("getactivewindow") != self.main_x:
                raise Failure("X's active window is \"%s\"" % xdotool("getactivewindow",
                                                                     "getwindowname"))
            if xdotool("getwindowfocus") != self.main_x:
                raise Failure("X's input focus is on \"%s\"" % xdotool("getwindowfocus",
                                                                      "getwindowname"))
            focus = self.focused()
            if focus is None:
                last = self.told.since(0, "object:state-changed:focused")[-1:]
                raise Failure("no object has the focus that the last focus event named (%s)" % (
                    describe(last[0][4]) if last else "none"))
            if (focus.getRole(), focus.name) != expected:
                raise Failure("the focus is on the %s, not on the %s \"%s\"" % (
                    describe(focus), role_name(expected[0]), expected[1]))
            if not self.is_in(focus, self.main):
                raise Failure("the focus is on %s outside the main window" % describe(focus))
            return focus
        return wait_for("the main window back", back)

    def is_in(self, acc, window):
        for _ in range(30):
            if acc is None:
                return False
            if acc == window:
                return True
            acc = acc.parent
        return False

    def box_of(self, acc, margin=4):
        extents = acc.queryComponent().getExtents(pyatspi.DESKTOP_COORDS)
        return (extents.x - margin, extents.y - margin, extents.width + 2 * margin,
                extents.height + 2 * margin)

    def remember_look(self, acc, marked):
        """What `acc` looks like with (or without) the keyboard's focus mark."""
        key = (acc.getRole(), acc.name)
        time.sleep(0.15)
        pump()
        self.looks[(key, marked)] = self.screen.pixels(self.box_of(acc))

    def looks_marked(self, acc):
        key = (acc.getRole(), acc.name)
        marked = self.looks.get((key, True))
        if marked is None:
            raise Failure("no look of the %s with its focus mark to compare with" % describe(acc))

        def same():
            now = self.screen.pixels(self.box_of(acc))
            if now != marked:
                if now == self.looks.get((key, False)):
                    raise Failure("the %s shows no focus mark" % describe(acc))
                raise Failure("the %s looks otherwise than with the keyboard's focus" %
                              describe(acc))
            return True
        wait_for("the focus mark on the %s" % describe(acc), same, 3)

    def tells_what_shows(self, focus):
        """A stone given the focus back tells its rune alone: nothing of its reading comes into
        view that way, and its interpretation, shown or not, is not read again."""
        if focus.getRole() != pyatspi.ROLE_IMAGE:
            return
        told = focus.description
        if ". " in told:
            shown = self.find(self.main, pyatspi.ROLE_LABEL, told.split(". ", 1)[1],
                              showing=True)
            raise Failure("the %s tells its whole reading again (%s): \"%s...\"" % (
                describe(focus), "shown" if shown else "which does not show", told[:60]))

    def came_back(self, name, expected):
        focus = self.main_is_back(expected)
        self.looks_marked(focus)
        wait_for("what the %s tells" % describe(focus), lambda: self.tells_what_shows(focus) or
                 True, 2)
        self.registry_on()
        self.walked.append(name)
        print("ways-back: %-70s back on the %s" % (name, describe(focus)), flush=True)
        return focus

    # Waiting on the program.

    def window_up(self, role, name, active=True):
        def up():
            window = self.find_window(role, name)
            if window is None:
                raise Failure("no %s \"%s\" shows (windows: %s)" % (
                    role_name(role), name,
                    ", ".join(describe(w) for w in self.windows())))
            if active and not window.getState().contains(pyatspi.STATE_ACTIVE):
                raise Failure("the %s is not active" % describe(window))
            return window
        return wait_for("the %s \"%s\"" % (role_name(role), name), up)

    def focus_comes(self, mark, role, name=None, in_menu=False):
        """A focus event since `mark` named an object of that role (and name; an item of an
        open menu, not a title of the menu bar)."""
        def came():
            for event in self.told.since(mark, "object:state-changed:focused"):
                if event[2] == role and (name is None or event[3] == name) and (
                        not in_menu or event[4].parent.getRole() == pyatspi.ROLE_POPUP_MENU):
                    return event[4]
            raise Failure("focus events named %s" % ", ".join(
                describe(e[4]) for e in self.told.since(mark, "object:state-changed:focused"))
                or "nothing")
        return wait_for("a focus event naming the %s%s" % (
            role_name(role), " \"%s\"" % name if name else ""), came)

    def last_focus_is(self, mark, role, name):
        """The last focus event since `mark` names that object, and it has the focus."""
        def last():
            events = self.told.since(mark, "object:state-changed:focused")
            if not events or (events[-1][2], events[-1][3]) != (role, name):
                raise Failure("the focus events named %s" % (
                    ", ".join(describe(e[4]) for e in events) if events else "nothing"))
            return events[-1][4].getState().contains(pyatspi.STATE_FOCUSED)
        return wait_for("the focus told on the %s \"%s\"" % (role_name(role),
                                                              name), last)

    def buttons_of(self, window):
        found = pyatspi.findAllDescendants(
            window, lambda acc: acc is not None and acc.getRole() == pyatspi.ROLE_PUSH_BUTTON and
            acc.getState().contains(pyatspi.STATE_SHOWING))
        return [button.name for button in found]

    def press_button(self, window, name):
        """Tab to the button, then Space on it, as the keyboard presses any button."""
        mark = self.told.mark()
        focus = self.focused()
        for _ in range(12):
            if focus is not None and (focus.getRole(), focus.name) == (pyatspi.ROLE_PUSH_BUTTON,
                                                                       name):
                break
            mark = self.told.mark()
            self.keys("Tab")
            focus = wait_for("the focus moving on with Tab",
                             lambda: self.told.since(mark, "object:state-changed:focused") and
                             self.told.since(mark, "object:state-changed:focused")[-1][4])
        else:
            raise Failure("Tab never reached the button \"%s\" of the %s" % (name,
                                                                            describe(window)))
        self.keys("space")

    def alert_told(self, mark, message=None):
        """The message since `mark` came up as an active alert, told so to screen readers, with
        its text to read: a reader that hears of its button alone says only "OK push button".
        `message` is (its name in the program's inventory, its arguments, None for any)."""
        alert = self.window_up(pyatspi.ROLE_ALERT, APP)

        def told():
            if not any(e[1].startswith("window:activate") and e[2] == pyatspi.ROLE_ALERT
                       for e in self.told.since(mark)):
                raise Failure("no window:activate event for it; events: %s" % ", ".join(
                    "%s %s" % (e[1], describe(e[4])) for e in self.told.since(mark)
                    if not e[1].startswith("object:state-changed:focused")))
            texts = [label.name for label in pyatspi.findAllDescendants(
                alert, lambda acc: acc is not None and acc.getRole() == pyatspi.ROLE_LABEL and
                acc.getState().contains(pyatspi.STATE_SHOWING)) if label.name]
            if not texts:
                raise Failure("it shows no text")
            if message is not None:
                self.is_message(alert, texts, *message)
            return alert
        alert = wait_for("the message told with its text", told, 5)
        self.no_other_activation(mark)
        return alert

    def no_other_activation(self, mark):
        """Once the message since `mark` is up, no other window is told activated: a screen
        reader then reads that window and never the message."""
        events = self.told.since(mark)
        up = next((i for i, e in enumerate(events) if e[2] == pyatspi.ROLE_ALERT and
                   e[1].startswith(("window:activate", "object:state-changed:showing"))),
                  len(events))
        other = [e for e in events[up:] if e[1].startswith("window:activate") and
                 e[2] != pyatspi.ROLE_ALERT]
        if other:
            raise Failure("as the message came up, the %s %s told activated: %s" % (
                role_name(other[0][2]), "\"%s\" was" % other[0][3], ", ".join(
                    "%s %s \"%s\"" % (e[1], role_name(e[2]), e[3]) for e in events[up:]
                    if not e[1].startswith("object:state-changed:focused"))))

    def is_message(self, alert, texts, name, arguments):
        """One of `texts` of `alert` is the message `name` of the program's inventory, with
        `arguments` (None standing for any), and its buttons are those of its kind."""
        if not self.messages:
            return
        if name not in self.messages:
            raise Failure("the program's inventory has no message %s" % name)
        question, text = self.messages[name]
        buttons = sorted(self.buttons_of(alert))
        if buttons != (["No", "Yes"] if question else ["OK"]):
            raise Failure("the message %s shows the buttons %s" % (name, ", ".join(buttons)))

        def plain(words):
            return " ".join(words.split())
        pattern = "".join(
            (".+" if arguments[int(part[1:]) - 1] is None else
             re.escape(plain(arguments[int(part[1:]) - 1])))
            if re.fullmatch(r"%\d", part) else re.escape(part)
            for part in re.split(r"(%\d)", plain(text)))
        if not any(re.fullmatch(pattern, plain(told), re.S) for told in texts):
            raise Failure("it is not the message %s: it says %s" % (name, " | ".join(texts)))

    def gone(self, role, name):
        wait_for("the %s \"%s\" gone" % (role_name(role), name),
                 lambda: self.find_window(role, name) is None)



    # The menus, by the keyboard.

    def find_bar(self):
        for child in self.main:
            if child is not None and child.getRole() == pyatspi.ROLE_MENU_BAR:
                return child
        raise Failure("the main window has no menu bar")

    def open_menu(self, title):
        """Opens a menu of the menu bar by its access key, or Positions, which has none, from
        File; gives the items that show, once the first is selected."""
        mark = self.told.mark()
        key, _ = self.inventory[title]
        if key:
            self.keys("alt+" + key)
        else:
            self.keys("alt+" + self.inventory["File"][0])
            self.focus_comes(mark, pyatspi.ROLE_MENU_ITEM)
            mark = self.told.mark()
            self.keys("Right")
        first = self.focus_comes(mark, pyatspi.ROLE_MENU_ITEM, in_menu=True)
        menu = first.parent
        return [item.name for item in menu if item is not None and
                item.getState().contains(pyatspi.STATE_SHOWING)]

    def exit_program(self):
        """File > Exit with no key still held back as the program ends, so that what the leak
        checker sees of the end is the program's: the menu opens by its access key with the
        registry answering, and Exit is chosen by its action over AT-SPI."""
        self.registry_on()
        self.slow = False
        mark = self.told.mark()
        key, _ = self.inventory["File"]
        self.keys("alt+" + key)
        menu = self.focus_comes(mark, pyatspi.ROLE_MENU_ITEM, in_menu=True).parent
        exit_item = next((item for item in menu if item is not None and item.name == "Exit"),
                         None)
        if exit_item is None:
            raise Failure("the File menu has no \"Exit\"")
        # Until Qt has handed on the keys that opened the menu.
        pump(0.3)
        exit_item.queryAction().doAction(0)

    def choose(self, title, item, sub=None):
        """Chooses a menu item by the keyboard: its access key, else Down to it and Return."""
        shown = self.open_menu(title)
        mark = self.told.mark()
        _, items = self.inventory[title]
        keys = {name: key for name, key, _ in items}
        if item not in shown:
            raise Failure("the %s menu shows no \"%s\": %s" % (title, item, shown))
        if keys.get(item):
            self.keys(keys[item])
        else:
            self.keys(*(["Down"] * shown.index(item) + ["Return"]))
        if sub is not None:
            first = wait_for("the submenu %s open" % item, lambda: next(
                (e[4] for e in self.told.since(mark, "object:state-changed:focused")
                 if e[2] == pyatspi.ROLE_MENU_ITEM and e[4].parent.parent.name == item), None))
            subitems = [i.name for i in first.parent if i is not None and
                        i.getState().contains(pyatspi.STATE_SHOWING)]
            self.keys(*(["Down"] * subitems.index(sub) + ["Return"]))

    def positions_items(self):
        before = self.where()
        items = self.open_menu("Positions")
        self.keys("Escape", "Escape")
        self.main_is_back(before)
        self.registry_on()
        return items

    def positions_item(self, position):
        mark = self.told.mark()
        self.choose("Positions", position)
        self.focus_comes(mark, pyatspi.ROLE_LABEL)
        self.keys("Escape")

    def where(self):
        focus = self.focused()
        if focus is None:
            raise Failure("nothing has the focus")
        return (focus.getRole(), focus.name)

    # A cast to walk from, its stones' looks remembered.

    def cast_in(self, spread):
        """Chooses the spread and casts by the keyboard, and learns how "Cast Runes" and the
        first stone look with and without the keyboard's focus mark; leaves the focus on the
        first stone."""
        cast_look = ((pyatspi.ROLE_PUSH_BUTTON, CAST), True)
        if cast_look in self.looks:
            # The board emptied: the focus on "Cast Runes".
            cast = self.way_back("Spread > %s" % spread, lambda: self.choose("Spread", spread),
                                 (pyatspi.ROLE_PUSH_BUTTON, CAST))
        if cast_look not in self.looks or cast is None:
            self.stamp("(a cast to walk from) Spread > %s" % spread)
            mark = self.told.mark()
            self.choose("Spread", spread)
            cast = self.focus_comes(mark, pyatspi.ROLE_PUSH_BUTTON, CAST)
        self.stamp("(a cast to walk from) Space, Tab, Shift+Tab, Tab")
        self.keys("space")
        self.registry_on()
        wait_for("the stones of the cast", lambda: self.stones())
        # The stones' looks are the cast's; "Cast Runes" looks the same whatever was cast.
        self.looks = {key: look for key, look in self.looks.items()
                      if key[0][0] == pyatspi.ROLE_PUSH_BUTTON}
        self.remember_look(cast, True)
        mark = self.told.mark()
        self.keys("Tab")
        stone = self.focus_comes(mark, pyatspi.ROLE_IMAGE)
        self.registry_on()
        self.remember_look(stone, True)
        self.remember_look(cast, False)
        mark = self.told.mark()
        self.keys("shift+Tab")
        self.focus_comes(mark, pyatspi.ROLE_PUSH_BUTTON, CAST)
        self.registry_on()
        self.remember_look(stone, False)
        if self.looks[((stone.getRole(), stone.name), True)] == \
                self.looks[((stone.getRole(), stone.name), False)]:
            raise Failure("the %s looks the same with and without the focus" % describe(stone))
        mark = self.told.mark()
        self.keys("Tab")
        self.focus_comes(mark, pyatspi.ROLE_IMAGE, stone.name)
        self.registry_on()
        self.main_is_back((pyatspi.ROLE_IMAGE, stone.name))
        self.stone = stone.name
        self.spread = spread

    def stones(self):
        return pyatspi.findAllDescendants(
            self.main, lambda acc: acc is not None and acc.getRole() == pyatspi.ROLE_IMAGE and
            acc.getState().contains(pyatspi.STATE_SHOWING) and
            acc.getState().contains(pyatspi.STATE_FOCUSABLE))

    def to_cast_runes(self):
        if self.where() != (pyatspi.ROLE_PUSH_BUTTON, CAST):
            mark = self.told.mark()
            self.keys("shift+Tab")
            self.focus_comes(mark, pyatspi.ROLE_PUSH_BUTTON, CAST)
            self.registry_on()

    def to_stone(self):
        if self.where() != (pyatspi.ROLE_IMAGE, self.stone):
            self.to_cast_runes()
            mark = self.told.mark()
            self.keys("Tab")
            self.focus_comes(mark, pyatspi.ROLE_IMAGE, self.stone)
            self.registry_on()

    def wants(self, name):
        return not self.only or self.only in name

    def stamp(self, name):
        """Notes when a way starts, in seconds since the epoch and as Orca's debug file writes
        its times, for whoever lays what a screen reader did beside the ways."""
        if not self.stamps:
            return
        now = time.time()
        with open(self.stamps, "a", encoding="utf-8") as out:
            out.write("%.6f\t%s.%09d\t%s\n" % (now, time.strftime("%H:%M:%S", time.localtime(now)),
                                               int(now % 1 * 1e9), name))

    def way_back(self, name, go, back_to=None):
        """Walks one way: `go` opens something and closes it; the main window must then be as
        it was, or with the focus on `back_to`."""
        if not self.wants(name):
            return None
        before = self.where()
        # A person's pace, for a screen reader to be timed at: it has said what the last way
        # brought before the next begins.
        pump(self.pause)
        self.stamp(name)
        go()
        return self.came_back(name, back_to or before)


    def name_file(self, dialog, path, question=None, message=False):
        """Types a path into a file dialog and presses Return, which the file name completer's
        list may take first; `question` answers the question whether to replace the file;
        `message`: a message on the file comes up, over the dialog, which stays until it is
        answered (a screen reader passes over a message that comes up just as a dialog goes)."""
        mark = self.told.mark()
        self.type_text(path)
        self.keys("Return")

        def answered():
            for window in self.windows():
                if window.getRole() == pyatspi.ROLE_ALERT and \
                        window.getState().contains(pyatspi.STATE_ACTIVE):
                    if self.find_window(pyatspi.ROLE_DIALOG, dialog) is None:
                        raise Failure("the message on %s came up after the %s had gone" % (
                            path, dialog))
                    return window
            if self.find_window(pyatspi.ROLE_DIALOG, dialog) is None:
                return "gone"
            return None
        try:
            result = wait_for("the dialog taking the name", answered, 1.5)
        except Failure as failure:
            if "came up after" in str(failure):
                raise
            # The first Return closed the completer's list.
            self.keys("Return")
            result = wait_for("the dialog taking the name", answered)
        if question is None and not message:
            if result != "gone":
                raise Failure("the %s gave a message on %s" % (dialog, path))
            return
        if result == "gone":
            raise Failure("the %s went without a word on %s" % (dialog, path) if message else
                          "the %s asked nothing before it replaced %s" % (dialog, path))
        if message:
            return
        self.no_other_activation(mark)
        self.press_button(result, question)
        if question == "No":
            self.window_up(pyatspi.ROLE_DIALOG, dialog)
            self.keys("Escape")
        self.gone(pyatspi.ROLE_DIALOG, dialog)

# --- the inventory, from the program ----------------------------------------------------------


def menu_inventory(walk):
    """The menu bar's titles and their items as the program tells them: (title, its key, [(item,
    its key or None, submenu items)])."""
    bar = walk.find_bar()
    titles = []
    for title in bar:
        if title is None or title.getRole() != pyatspi.ROLE_MENU_ITEM:
            continue
        items = []
        popup = title[0] if title.childCount else None
        for item in popup or []:
            if item is None or item.getRole() != pyatspi.ROLE_MENU_ITEM:
                continue
            sub = [i.name for i in (item[0] if item.childCount else []) if i is not None]
            items.append((item.name, access_key(item), sub))
        titles.append((title.name, access_key(title), items))
    return titles


def access_key(item):
    binding = item.queryAction().getKeyBinding(0)
    return binding.split("+")[-1].lower() if binding.startswith("Alt+") else None


# --- every way back ---------------------------------------------------------------------------


def walk_every_way(walk):
    inventory = menu_inventory(walk)
    titles = {title: (key, items) for title, key, items in inventory}
    print("ways-back: the menu bar: %s" % "; ".join(
        "%s (%s)" % (title, ", ".join(item for item, _, _ in items))
        for title, _, items in inventory), flush=True)
    for needed in ("File", "Spread", "Help", "Positions"):
        if needed not in titles:
            raise Failure("the menu bar has no \"%s\"" % needed)
    walk.inventory = titles
    spreads = [item for item, _, _ in titles["Spread"][1]]
    file_items = {item: key for item, key, _ in titles["File"][1]}
    help_items = {item: (key, sub) for item, key, sub in titles["Help"][1]}

    # The menu bar, entered and left, from a stone and from "Cast Runes".
    walk.cast_in(spreads[2])
    menu_bar_ways(walk, inventory)
    # Every spread's Positions items, each description closed by Escape.
    for index in (1, 2, 3) if walk.wants("Positions >") else ():
        walk.cast_in(spreads[index])
        for position in walk.positions_items():
            walk.way_back("Positions > %s (%s), Escape" % (position, spreads[index]),
                          lambda position=position: walk.positions_item(position))
    walk.cast_in(spreads[2])
    help_ways(walk, help_items)
    viewer_ways(walk, file_items)
    file_ways(walk, file_items, spreads)



def menu_bar_ways(walk, inventory):
    titles = [title for title, _, _ in inventory
              if walk.find(walk.find_bar(), pyatspi.ROLE_MENU_ITEM, title, showing=True)]

    def alt_across():
        mark = walk.told.mark()
        walk.keys("alt")
        walk.last_focus_is(mark, pyatspi.ROLE_MENU_ITEM, titles[0])
        for title in titles[1:]:
            mark = walk.told.mark()
            walk.keys("Right")
            walk.last_focus_is(mark, pyatspi.ROLE_MENU_ITEM, title)
        walk.keys("Escape")

    def item_of(mark, title):
        """The last focus event since `mark` names the first item that shows in the menu
        `title`, which has the focus."""
        def told():
            events = walk.told.since(mark, "object:state-changed:focused")
            if not events:
                raise Failure("no focus event")
            item = events[-1][4]
            menu = item.parent
            shown = [i for i in menu if i is not None and
                     i.getState().contains(pyatspi.STATE_SHOWING)] if menu else []
            if item.getRole() != pyatspi.ROLE_MENU_ITEM or menu.parent.name != title or \
                    not shown or shown[0] != item:
                raise Failure("the focus events named %s" % ", ".join(
                    describe(e[4]) for e in events))
            return item.getState().contains(pyatspi.STATE_FOCUSED)
        wait_for("the focus told on the first item of %s" % title, told)

    def f10_across():
        # F10 opens the first menu; the arrows then go from menu to menu as after Alt, each
        # selected item told.
        mark = walk.told.mark()
        walk.keys("F10")
        item_of(mark, titles[0])
        for title in titles[1:] + titles[:1]:
            mark = walk.told.mark()
            walk.keys("Right")
            item_of(mark, title)
        mark = walk.told.mark()
        walk.keys("Left")
        item_of(mark, titles[-1])
        mark = walk.told.mark()
        walk.keys("Escape")
        walk.last_focus_is(mark, pyatspi.ROLE_MENU_ITEM, titles[-1])
        walk.keys("Escape")

    def key_then(key, *then):
        def go():
            mark = walk.told.mark()
            walk.keys(key)
            walk.focus_comes(mark, pyatspi.ROLE_MENU_ITEM)
            walk.keys(*then)
        return go

    def click_elsewhere(key):
        def go():
            mark = walk.told.mark()
            walk.keys(key)
            walk.focus_comes(mark, pyatspi.ROLE_MENU_ITEM)
            x, y, w, h = walk.box_of(walk.main, 0)
            xdotool("mousemove", "--sync", str(x + w - 20), str(y + h // 2), "click", "1")
            xdotool("mousemove", "--sync", "0", "0")
        return go

    for start in ("stone", CAST):
        if start == CAST:
            walk.to_cast_runes()
        else:
            walk.to_stone()
        walk.way_back("Alt, Escape", key_then("alt", "Escape"))
        walk.way_back("Alt, Right across the titles, Escape", alt_across)
        walk.way_back("F10, Escape, Escape", key_then("F10", "Escape", "Escape"))
        walk.way_back("F10, Right across the menus, Left, Escape, Escape", f10_across)
        for title, key, _ in inventory:
            if key and title in titles:
                walk.way_back("Alt+%s (%s), Escape, Escape" % (key.upper(), title),
                              key_then("alt+" + key, "Escape", "Escape"))
        walk.way_back("Alt, a click elsewhere", click_elsewhere("alt"))
        walk.way_back("Alt+F, a click elsewhere", click_elsewhere("alt+f"))
    walk.to_stone()


def help_ways(walk, help_items):
    walk.to_stone()
    for panel in help_items["Instructions"][1]:
        def read(panel=panel):
            mark = walk.told.mark()
            walk.choose("Help", "Instructions", sub=panel)
            walk.focus_comes(mark, pyatspi.ROLE_TEXT, panel)
            walk.keys("Escape")
        walk.way_back("Help > Instructions > %s, Escape" % panel, read)

    def info(close):
        def go():
            walk.choose("Help", "Info")
            splash = walk.window_up(pyatspi.ROLE_DIALOG, APP, active=False)
            if close == "click":
                x, y, w, h = walk.box_of(splash, 0)
                xdotool("mousemove", "--sync", str(x + w // 2), str(y + h // 2), "click", "1")
                xdotool("mousemove", "--sync", "0", "0")
            wait_for("Info gone", lambda: walk.find_window(pyatspi.ROLE_DIALOG, APP) is None,
                     10)
        return go
    walk.way_back("Help > Info, its time out", info("timer"))
    walk.way_back("Help > Info, a click on it", info("click"))

    def about(close):
        def go():
            walk.choose("Help", "About")
            window = walk.window_up(pyatspi.ROLE_DIALOG, "About Skelmora")
            if close == "OK":
                walk.press_button(window, "OK")
            else:
                walk.keys(close)
            walk.gone(pyatspi.ROLE_DIALOG, "About Skelmora")
        return go
    for close, name in (("OK", "OK"), ("Escape", "Escape"), ("Return", "Return on OK"),
                        ("alt+F4", "the close box")):
        walk.way_back("Help > About, %s" % name, about(close))


def viewer_ways(walk, file_items):
    def viewer(close, entries=0):
        def go():
            walk.choose("File", "View the Runes")
            window = walk.window_up(pyatspi.ROLE_DIALOG, "View the Runes")
            combo = walk.focus_comes(0, pyatspi.ROLE_COMBO_BOX)
            del combo
            for _ in range(entries):
                walk.keys("Down")
            walk.keys(close)
            walk.gone(pyatspi.ROLE_DIALOG, "View the Runes")
            del window
        return go
    def every_entry():
        walk.choose("File", "View the Runes")
        window = walk.window_up(pyatspi.ROLE_DIALOG, "View the Runes")
        combo = walk.focus_comes(0, pyatspi.ROLE_COMBO_BOX)
        entries = max(child.childCount for child in combo if child is not None)
        if entries < 2:
            raise Failure("the viewer's list has %d entries" % entries)
        mark = walk.told.mark()
        for _ in range(entries):
            walk.keys("Down")

        def said():
            told = [e for e in walk.told.since(mark, "object:state-changed:showing")
                    if e[2] == pyatspi.ROLE_NOTIFICATION]
            if len(told) < entries:
                raise Failure("%d of %d entries' readings said" % (len(told), entries))
            return told
        told = wait_for("every entry's reading said", said)
        # A notification from within the viewer has a screen reader name the viewer again
        # before every reading.
        within = [e for e in told if walk.is_in(e[4], window)]
        if within:
            raise Failure("%d of %d readings were said from within the viewer, which a screen "
                          "reader names again each time" % (len(within), len(told)))
        walk.keys("Escape")
        walk.gone(pyatspi.ROLE_DIALOG, "View the Runes")
    walk.to_stone()
    walk.way_back("File > View the Runes, every entry, Escape", every_entry,
                  (pyatspi.ROLE_PUSH_BUTTON, CAST))
    walk.to_stone()
    walk.way_back("File > View the Runes, Escape", viewer("Escape"), (pyatspi.ROLE_PUSH_BUTTON,
                                                                      CAST))
    walk.to_stone()
    walk.way_back("File > View the Runes, the close box", viewer("alt+F4"),
                  (pyatspi.ROLE_PUSH_BUTTON, CAST))
    walk.to_stone()


def message_ways(walk, title, open_it, back_to, message=None):
    """Every way the message `open_it` brings up closes: each of its buttons, Return, Escape and
    the close box; `message` is what it must say, as Walk.alert_told takes it."""
    walk_message = {}

    def learn():
        mark = walk.told.mark()
        open_it()
        alert = walk.alert_told(mark, message)
        walk_message["buttons"] = walk.buttons_of(alert)
        walk.keys("Escape")
        walk.gone(pyatspi.ROLE_ALERT, APP)
    walk.way_back("%s, Escape" % title, learn, back_to)
    if "buttons" not in walk_message:
        # Not walked itself, but the ways after it need its buttons.
        before = walk.where()
        learn()
        walk.main_is_back(back_to or before)
        walk.registry_on()

    def close(how):
        def go():
            mark = walk.told.mark()
            open_it()
            alert = walk.alert_told(mark, message)
            if how in walk_message["buttons"]:
                walk.press_button(alert, how)
            else:
                walk.keys(how)
            walk.gone(pyatspi.ROLE_ALERT, APP)
        return go
    for button in walk_message["buttons"]:
        walk.way_back("%s, %s" % (title, button), close(button), back_to)
    walk.way_back("%s, Return" % title, close("Return"), back_to)
    walk.way_back("%s, the close box" % title, close("alt+F4"), back_to)


def print_ways(walk):
    """Print from a stone, with the printing service in each state the walk can set: with a
    default printer that prints, paused, with no default printer, with no printer and stopped
    (without a service of the walk's own, only stopped); and a PDF file that cannot be written."""
    pdf = os.path.join(walk.work, "saved.pdf")

    def cups(*args):
        done = subprocess.run((CUPS_SCRIPT, args[0], walk.cups) + args[1:], check=False,
                              capture_output=True, text=True)
        if done.returncode:
            raise Failure("private-cups.sh %s: %s" % (" ".join(args), done.stderr.strip()))

    def print_it():
        walk.choose("File", "Print Spread")

    def jobs():
        spool = os.path.join(walk.cups, "spool")
        return len([name for name in os.listdir(spool) if name.startswith("d")])

    def printed():
        before = jobs()
        print_it()
        wait_for("the report in the printer's queue", lambda: jobs() > before)
        # What the program says of a job comes as it hands the job over: nothing, once printed.
        pump(0.3)
        if walk.find_window(pyatspi.ROLE_ALERT, APP) is not None:
            raise Failure("a message came up for a report that printed")

    def print_then(close, then, message, failed=None):
        """Print, the question `message` closed by `close`, then the PDF dialog `then`: a path
        to name, or a key that gives it up; `failed` the message that naming it brings."""
        def go():
            mark = walk.told.mark()
            print_it()
            alert = walk.alert_told(mark, message)
            if close in walk.buttons_of(alert):
                walk.press_button(alert, close)
            else:
                walk.keys(close)
            walk.gone(pyatspi.ROLE_ALERT, APP)
            if then is None:
                return
            walk.window_up(pyatspi.ROLE_DIALOG, PDF_DIALOG)
            if then.startswith("/"):
                if os.path.exists(then):
                    os.remove(then)
                mark = walk.told.mark()
                walk.name_file(PDF_DIALOG, then, message=failed is not None)
                if failed is None:
                    if not os.path.exists(then):
                        raise Failure("the PDF %s was not written" % then)
                else:
                    alert = walk.alert_told(mark, failed)
                    walk.press_button(alert, "OK")
                    walk.gone(pyatspi.ROLE_ALERT, APP)
            else:
                walk.keys(then)
                walk.gone(pyatspi.ROLE_DIALOG, PDF_DIALOG)
        return go

    walk.to_stone()
    if walk.cups:
        walk.way_back("File > Print Spread, a default printer", printed)
        cups("pause", PRINTER)
        message_ways(walk, "File > Print Spread, the printer paused", print_it, None,
                     ("WaitsInPausedQueue", (PRINTER,)))
        cups("no-default")
        no_default = ("NoDefaultPrinter", (PRINTER,))
        walk.way_back("File > Print Spread, no default printer, Yes, a PDF named",
                      print_then("Yes", pdf, no_default))
        walk.way_back("File > Print Spread, no default printer, Yes, the PDF given up",
                      print_then("Yes", "Escape", no_default))
        walk.way_back("File > Print Spread, no default printer, No",
                      print_then("No", None, no_default))
        cups("remove-queue", PRINTER)
        walk.way_back("File > Print Spread, no printer, No",
                      print_then("No", None, ("NoPrinter", ())))
        cups("stop")

    # No printing service: a PDF instead, or not.
    stopped = ("NoPrintService", ())
    walk.way_back("File > Print Spread, no printing service, Yes, a PDF named",
                  print_then("Yes", pdf, stopped))
    walk.way_back("File > Print Spread, no printing service, Yes, the PDF given up",
                  print_then("Yes", "Escape", stopped))
    walk.way_back("File > Print Spread, no printing service, Return (Yes), the close box",
                  print_then("Return", "alt+F4", stopped))
    # /proc takes no file of ours.
    walk.way_back("File > Print Spread, no printing service, Yes, a PDF not saved, OK",
                  print_then("Yes", "/proc/saved.pdf", stopped,
                             ("PdfNotSaved", ("saved.pdf", None))))
    walk.way_back("File > Print Spread, no printing service, No", print_then("No", None, stopped))
    walk.way_back("File > Print Spread, no printing service, Escape",
                  print_then("Escape", None, stopped))
    walk.way_back("File > Print Spread, no printing service, the close box",
                  print_then("alt+F4", None, stopped))


def file_ways(walk, file_items, spreads):
    cast = (pyatspi.ROLE_PUSH_BUTTON, CAST)
    saved = os.path.join(walk.work, "saved.spd")
    for old in (saved, saved[:-4] + ".pdf"):
        if os.path.exists(old):
            os.remove(old)

    def save(answer=None, then=None):
        def go():
            walk.choose("File", "Save Spread")
            walk.window_up(pyatspi.ROLE_DIALOG, SAVE_DIALOG)
            if then is not None:
                walk.keys(then)
                walk.gone(pyatspi.ROLE_DIALOG, SAVE_DIALOG)
                return
            walk.name_file(SAVE_DIALOG, saved, question=answer)
        return go
    walk.to_stone()
    walk.way_back("File > Save Spread, a new name", save())
    if not walk.wants("File > Save Spread, a new name"):
        # The ways after it load the file it would have written.
        with open(saved, "wb") as out:
            out.write(b'"%s"\r\n1\r\n3\r\n5\r\n7\r\n9\r\n11\r\n' % walk.spread.encode())
    if not os.path.exists(saved):
        raise Failure("Save wrote no %s" % saved)
    walk.way_back("File > Save Spread, its name again, replaced", save("Yes"))
    walk.way_back("File > Save Spread, its name again, kept, Escape", save("No"))
    walk.way_back("File > Save Spread, Escape", save(None, "Escape"))

    def save_cancelled():
        walk.choose("File", "Save Spread")
        walk.press_button(walk.window_up(pyatspi.ROLE_DIALOG, SAVE_DIALOG), "Cancel")
        walk.gone(pyatspi.ROLE_DIALOG, SAVE_DIALOG)
    walk.way_back("File > Save Spread, Cancel", save_cancelled)
    walk.way_back("File > Save Spread, the close box", save(None, "alt+F4"))

    print_ways(walk)

    # Load empties the board before it asks for the file.
    bad = os.path.join(walk.work, "bad.spd")
    with open(bad, "wb") as out:
        out.write(b"not a spread\r\n")

    def load(path, message=False):
        def go():
            walk.choose("File", "Load Spread")
            walk.window_up(pyatspi.ROLE_DIALOG, OPEN_DIALOG)
            walk.name_file(OPEN_DIALOG, path, message=message)
        return go

    def load_given_up(how):
        def go():
            walk.choose("File", "Load Spread")
            dialog = walk.window_up(pyatspi.ROLE_DIALOG, OPEN_DIALOG)
            if how == "Cancel":
                walk.press_button(dialog, how)
            else:
                walk.keys(how)
            walk.gone(pyatspi.ROLE_DIALOG, OPEN_DIALOG)
        return go
    walk.to_stone()
    walk.way_back("File > Load Spread, a spread file", load(saved), cast)
    walk.to_stone()
    # A Load given up leaves the board empty: the ways after it start from "Cast Runes".
    for how, name in (("Escape", "Escape"), ("alt+F4", "the close box"), ("Cancel", "Cancel")):
        walk.way_back("File > Load Spread, given up by %s" % name, load_given_up(how), cast)
    message_ways(walk, "File > Load Spread, a file that is no spread file", load(bad, True), cast,
                 ("NotASpreadFile", ("bad.spd", None)))
    message_ways(walk, "File > Load Spread, a missing file",
                 load(os.path.join(walk.work, "missing.spd"), True), cast, ("Missing", ()))

    # Nothing cast.
    if walk.way_back("Spread > %s" % spreads[0], lambda: walk.choose("Spread", spreads[0]),
                     cast) is None:
        walk.choose("Spread", spreads[0])
        walk.main_is_back(cast)
        walk.registry_on()
    message_ways(walk, "File > Save Spread, nothing cast",
                 lambda: walk.choose("File", "Save Spread"), cast, ("CastFirst", ()))
    message_ways(walk, "File > Print Spread, nothing cast",
                 lambda: walk.choose("File", "Print Spread"), cast, ("NothingCast", ()))


def read_messages(design):
    """The program's messages from the design file: {name: (a question?, its text)}."""
    messages = {}
    with open(design, encoding="utf-8") as lines:
        for line in lines:
            if line.startswith("message|"):
                _, name, kind, text = line.rstrip("\n").split("|", 3)
                messages[name] = (kind == "question", text.replace("\\n", "\n"))
    if not messages:
        raise Failure("%s gives no messages" % design)
    return messages


def main():
    args = sys.argv[1:]
    flags = args[2:]
    if len(args) < 2 or any(flag not in ("--slow", "--exit") and
                            not flag.startswith(("--only=", "--stamps=", "--pace=", "--design=",
                                                 "--cups="))
                            for flag in flags):
        print(__doc__, file=sys.stderr)
        return 2
    walk = Walk(args[0], int(args[1]), "--slow" in flags)
    walk.only = next((flag[len("--only="):] for flag in flags if flag.startswith("--only=")), "")
    walk.stamps = next((flag[len("--stamps="):] for flag in flags
                        if flag.startswith("--stamps=")), "")
    pace = next((int(flag[len("--pace="):]) for flag in flags if flag.startswith("--pace=")), 0)
    if pace:
        walk.key_delay, walk.pause = pace, 1.0
    walk.cups = next((flag[len("--cups="):] for flag in flags if flag.startswith("--cups=")), "")
    design = next((flag[len("--design="):] for flag in flags if flag.startswith("--design=")),
                  "")
    if design:
        walk.messages = read_messages(design)
    started = time.monotonic()
    try:
        walk_every_way(walk)
        if "--exit" in flags:
            walk.stamp("File > Exit")
            walk.exit_program()
    except Failure as failure:
        print("ways-back: FAILED after %d ways: %s" % (len(walk.walked), failure), file=sys.stderr)
        # Where in the walk, for whoever reads the failure.
        traceback.print_tb(failure.__traceback__, limit=-4)
        return 1
    finally:
        walk.registry_on()
    print("ways-back: %d ways walked in %.0f s%s" % (
        len(walk.walked), time.monotonic() - started, ", the registry slow" if walk.slow else ""))
    return 0


if __name__ == "__main__":
    sys.exit(main())
