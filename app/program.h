#pragma once

#include "ui/main/rune_main.h"
#include "ui/main/services.h"
#include "ui/toolkit/window_slot.h"
#include "ui/viewer/information.h"

namespace skelmora {

// The owner of every window of the program: it holds the platform services and loads each window
// on first use. Windows ask it for one another, so loading, unloading and the order of closing
// live here.
class Program final : public ProgramWindows {
public:
    explicit Program(Services services);
    ~Program() override;

    Program(const Program&) = delete;
    Program& operator=(const Program&) = delete;

    // Shows the first window.
    void start();

    WindowSlot<RuneMain>& runeMain() { return runeMain_; }
    WindowSlot<Information>& information() { return information_; }

    void viewRunes() override;
    void printSpread() override;
    void showInfo() override;
    void showAbout() override;
    void exitProgram() override;
    void mainWindowClosing() override;

private:
    void unloadOthers();

    Services services_;
    WindowSlot<RuneMain> runeMain_;
    WindowSlot<Information> information_{[this] { return new Information(runeMain_.get()); }};
};

}  // namespace skelmora
