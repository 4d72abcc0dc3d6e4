// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

namespace skelmora {

// The first thing the process does, before its QApplication is made (which may already write a
// warning to a size-limited file): the signals it handles otherwise than the system would.
void setUpProcess();

// The set-up of the program, once its QApplication is made and before any window: its name, its
// desktop entry, its icon, no settings of Qt's own (keepNoQtSettings()) and its fonts.
void setUpProgram();

}  // namespace skelmora
