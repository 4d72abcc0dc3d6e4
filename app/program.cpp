#include "app/program.h"

namespace skelmora {

Program::Program(Services services)
    : services_(services), runeMain_([this] { return new RuneMain(services_, *this); }) {}

// The final release closes the other windows once more; closing one that is gone does nothing.
Program::~Program() {
    unloadOthers();
    runeMain_.unload();
}

void Program::start() {
    runeMain_.get().showMaximized();
}

void Program::viewRunes() {}

void Program::printSpread() {}

void Program::showInfo() {}

void Program::showAbout() {}

void Program::exitProgram() {
    runeMain_.unload();
}

void Program::mainWindowClosing() {
    unloadOthers();
}

void Program::unloadOthers() {}

}  // namespace skelmora
