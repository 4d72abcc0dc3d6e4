// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

namespace skelmora {

// Qt keeps settings of its own, shared by every Qt program of the user: its file dialog writes
// its history, the folder it was last in, its view and its column widths to QtProject.conf in the
// user's configuration when it closes, and reads them back, with what the system's configuration
// holds, when the next one opens. The program keeps nothing between runs, so from this call on
// every settings file Qt would read or write, of either format and either scope, lies where none
// can be. The file dialogs keep their state for the run themselves (QtFileDialogs). Called once,
// before any dialog.
void keepNoQtSettings();

}  // namespace skelmora
