// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "ui/splash/help_info_design.h"
#include "ui/splash/main_window_showing.h"
#include "ui/toolkit/dialogs/dialog_window.h"
#include "ui/toolkit/forms/control_placer.h"
#include "ui/toolkit/forms/form_builder.h"

class QPushButton;

namespace skelmora {

class CaptionLabel;
class PictureBox;

// The About window: it hides the main window while it shows the program's title under two
// gliding pictures, and brings the main window back when it closes. Escape does what OK does.
class HelpInfo : public DialogWindow {
    Q_OBJECT

public:
    using Control = help_info_design::Control;
    using Timer = help_info_design::Timer;

    explicit HelpInfo(MainWindowShowing& main, QWidget* parent = nullptr);

    // The program's own unload at its end (Exit, or the main window closing): the main window
    // stays as it is.
    void unloadForExit();

    QPushButton* okButton() const;  // Command1
    CaptionLabel* label() const;    // Label1
    PictureBox* picture(Control control) const;
    FormTimer* timer() const;  // Timer1
    const ControlPlacer& placer() const { return placer_; }

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    static constexpr std::size_t kControlCount = help_info_design::kControls.size();
    static constexpr std::size_t kTimerCount = help_info_design::kTimers.size();

    void glide();
    void setLeft(QWidget* control, double left);

    MainWindowShowing& main_;
    bool unloadingForExit_ = false;
    ControlPlacer placer_;
    Controls<Control, kControlCount> controls_;
    Timers<Timer, kTimerCount> timers_;
};

}  // namespace skelmora
