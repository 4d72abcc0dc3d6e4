// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

namespace skelmora {

// The set-up of the whole process, once its QApplication is made and before any window: the
// program's name, its desktop entry, its fonts, and the signals it handles otherwise than the
// system would.
void setUpProgram();

}  // namespace skelmora
