// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

namespace skelmora {

// All the splash and About windows do to the main window. The owner of the program's windows
// carries it out, loading the main window when it has to.
class MainWindowShowing {
public:
    virtual ~MainWindowShowing() = default;
    // Shows the main window as the active one.
    virtual void showMainWindow() = 0;
    virtual void hideMainWindow() = 0;
    // The shown main window becomes the active one again, with its focus where it was.
    virtual void activateMainWindow() = 0;
    // False while the main window is not loaded.
    virtual bool mainWindowShown() const = 0;
};

}  // namespace skelmora
