#include "app/program.h"

namespace skelmora {

Program::Program(Services services)
    : services_(services), runeMain_([this] {
          auto* main = new RuneMain(services_, *this);
          // It opens maximized whenever it is first shown.
          main->setWindowState(Qt::WindowMaximized);
          return main;
      }) {}

// The final release closes the other windows once more; closing one that is gone does nothing.
Program::~Program() {
    unloadOthers();
    runeMain_.unload();
}

void Program::start() {
    runeMain_.get().show();
}

void Program::viewRunes() {
    openViewer(runeMain_.get(), information_);
}

void Program::printSpread() {}

void Program::showInfo() {}

void Program::showAbout() {}

void Program::exitProgram() {
    runeMain_.unload();
}

void Program::mainWindowClosing() {
    unloadOthers();
}

void Program::unloadOthers() {
    information_.unload();
}

}  // namespace skelmora
