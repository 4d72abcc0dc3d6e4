// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

class QWidget;

namespace skelmora {

// Makes the title bar of `window` show its windowTitle() exactly, from now on. Qt's widgets take
// "[*]" for the place of a modified mark and drop it, and its platforms show the program's name
// for an empty title; a caption that means something to the program has to read as it is.
void keepTitleExact(QWidget& window);

}  // namespace skelmora
