// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

namespace skelmora {

// While a screen reader listens, Qt's AT-SPI bridge holds back every key press until the reader
// has answered for it, then hands it on as an event of the program's own. A menu's access key is
// not held back: Alt+F opens the File menu at once, and the press of Alt that began it arrives
// afterwards, in the open menu, which takes an Alt as the key that closes the menus. Under load,
// or with a reader slow to answer, the menu closed as it opened. This ignores a held-back Alt
// that reaches an open menu when Alt has not gone down since the menu opened; an Alt pressed in
// the menu still closes it. Alt alone, let go before the reader answered, is seen by the menu bar
// once, not again as Qt hands it on: the titles stay entered. And a key handed on after the keys
// before it closed the window it was pressed in (a menu, a dialog) goes where a key pressed now
// would go, not into the closed window. Every menu bar the toolkit builds starts it.
void ignoreAltsHeldBackPastAMenu();

}  // namespace skelmora
