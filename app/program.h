// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "ui/main/rune_main.h"
#include "ui/main/services.h"
#include "ui/print/prn_spread.h"
#include "ui/splash/help_info.h"
#include "ui/splash/timer_form.h"
#include "ui/toolkit/forms/window_slot.h"
#include "ui/toolkit/printing/system_paper.h"
#include "ui/viewer/information.h"

namespace skelmora {

// The owner of every window of the program: it holds the platform services and loads each window
// on first use. Windows ask it for one another, so loading, unloading and the order of closing
// live here.
class Program final : public ProgramWindows, public MainWindowShowing {
public:
    explicit Program(Services services);
    ~Program() override;

    Program(const Program&) = delete;
    Program& operator=(const Program&) = delete;

    // Shows the first window: the splash, which shows the main window six seconds later.
    void start();

    WindowSlot<RuneMain>& runeMain() { return runeMain_; }
    WindowSlot<Information>& information() { return information_; }
    WindowSlot<TimerForm>& timerForm() { return timerForm_; }
    WindowSlot<HelpInfo>& helpInfo() { return helpInfo_; }

    void viewRunes() override;
    void printSpread() override;
    void showInfo() override;
    void showAbout() override;
    void exitProgram() override;
    void mainWindowClosing() override;

    void showMainWindow() override;
    void hideMainWindow() override;
    void activateMainWindow() override;
    bool mainWindowShown() const override;

private:
    void unloadAbout();

    Services services_;
    // The paper of a report saved as PDF when it cannot be printed.
    LibpaperSetting paper_;
    WindowSlot<RuneMain> runeMain_;
    WindowSlot<Information> information_{[this] { return new Information(runeMain_.get()); }};
    WindowSlot<TimerForm> timerForm_{[this] { return new TimerForm(*this); }};
    WindowSlot<HelpInfo> helpInfo_{[this] { return new HelpInfo(*this); }};
    WindowSlot<PrnSpread> prnSpread_{[] { return new PrnSpread; }};
};

}  // namespace skelmora
