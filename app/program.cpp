// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/program.h"

#include "ui/print/print_spread.h"
#include "ui/toolkit/dialogs/dialog_window.h"

namespace skelmora {
namespace {

template <class Window>
bool isOpen(WindowSlot<Window>& slot) {
    return slot.isLoaded() && slot.get().isVisible();
}

// Choosing a window's menu item again while it is open brings it to the front: showing a shown
// window does not, and the main window may stand over it.
void bringToFront(QWidget& window) {
    window.raise();
    window.activateWindow();
}

}  // namespace

Program::Program(Services services)
    : services_(services), runeMain_([this] {
          auto* main = new RuneMain(services_, *this);
          // It opens maximized whenever it is first shown.
          main->setWindowState(Qt::WindowMaximized);
          return main;
      }) {}

// The final release closes the other windows once more; closing one that is gone does nothing.
Program::~Program() {
    mainWindowClosing();
    runeMain_.unload();
}

void Program::start() {
    timerForm_.get().show();
}

void Program::viewRunes() {
    openViewer(runeMain_.get(), information_);
}

void Program::printSpread() {
    printSpreadReport(runeMain_.get(), prnSpread_, services_, paper_);
}

void Program::showInfo() {
    const bool open = isOpen(timerForm_);
    showSplashAsInformation(timerForm_);
    if (open) {
        bringToFront(timerForm_.get());
    }
}

void Program::showAbout() {
    const bool open = isOpen(helpInfo_);
    helpInfo_.get().show();
    if (open) {
        bringToFront(helpInfo_.get());
    }
}

void Program::exitProgram() {
    unloadAbout();
    timerForm_.unload();
    runeMain_.unload();
}

void Program::mainWindowClosing() {
    unloadAbout();
    information_.unload();
    timerForm_.unload();
}

// Loading the main window, the first time, reads all its pictures and texts. The window the
// user leaves for it, the splash or About, may have been the active one.
void Program::showMainWindow() {
    runeMain_.get().show();
    activateMainWindow();
}

void Program::activateMainWindow() {
    if (RuneMain* main = runeMain_.ifLoaded(); main && main->isVisible()) {
        activateAgain(*main);
    }
}

void Program::hideMainWindow() {
    runeMain_.get().hide();
}

bool Program::mainWindowShown() const {
    const RuneMain* main = runeMain_.ifLoaded();
    return main && main->isVisible();
}

// The program closes it on its way out: unlike the user's closing, that brings back no window.
void Program::unloadAbout() {
    if (HelpInfo* about = helpInfo_.ifLoaded()) {
        about->unloadForExit();
    }
}

}  // namespace skelmora
