// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

class QWidget;

namespace skelmora {

// Makes the title bar of `window` show its windowTitle() exactly, from now on. Qt's widgets take
// "[*]" for the place of a modified mark and drop it, and its platforms show the program's name
// for an empty title; a caption that means something to the program has to read as it is. One
// gap is left: for an empty title Qt 6.4's Wayland plugin still sends the compositor the
// program's name, with no way around it short of Qt's private API, though the title bar Qt draws
// itself there shows it empty.
void keepTitleExact(QWidget& window);

}  // namespace skelmora
