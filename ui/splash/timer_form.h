// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QWidget>

#include "ui/splash/main_window_showing.h"
#include "ui/splash/timer_form_design.h"
#include "ui/toolkit/forms/control_placer.h"
#include "ui/toolkit/forms/form_builder.h"
#include "ui/toolkit/forms/window_slot.h"

namespace skelmora {

class Announcement;
class CaptionLabel;
class PictureBox;

// The splash window: the program starts behind it, and six seconds after its load it shows the
// main window and unloads itself. Help > Info calls it back without its notice.
class TimerForm : public QWidget {
    Q_OBJECT

public:
    using Control = timer_form_design::Control;
    using Timer = timer_form_design::Timer;

    explicit TimerForm(MainWindowShowing& main, QWidget* parent = nullptr);

    CaptionLabel* label(Control control) const;
    PictureBox* picture() const;  // Image1
    FormTimer* timer(Timer timer) const;
    const Announcement* announcement() const { return announcement_; }
    // Tells screen readers the window's name where the keyboard is, in whatever window.
    void sayName();

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    static constexpr std::size_t kControlCount = timer_form_design::kControls.size();
    static constexpr std::size_t kTimerCount = timer_form_design::kTimers.size();

    void blinkNotice();
    void endWait();
    void pictureClicked();

    MainWindowShowing& main_;
    ControlPlacer placer_;
    Controls<Control, kControlCount> controls_;
    Timers<Timer, kTimerCount> timers_;
    Announcement* announcement_ = nullptr;
};

// Help > Info: the splash, loaded if it is not, shows its picture alone and does not blink. Its
// six seconds count from its load, so choosing Info again while it shows changes nothing. It
// leaves the keyboard where it was and tells screen readers its name.
void showSplashAsInformation(WindowSlot<TimerForm>& splash);

}  // namespace skelmora
