// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/splash/timer_form.h"

#include <QCloseEvent>

#include "ui/toolkit/controls/caption_label.h"
#include "ui/toolkit/controls/picture_box.h"
#include "ui/toolkit/desktop/accessibility.h"
#include "ui/toolkit/desktop/announcement.h"

namespace skelmora {

namespace design = timer_form_design;

TimerForm::TimerForm(MainWindowShowing& main, QWidget* parent) : QWidget(parent), main_(main) {
    setObjectName(QStringLiteral("TimerForm"));
    // Read as it shows: the program's name, which its picture shows, then the notice's two lines
    // while they show. Its design caption is never shown.
    readAsDialog(*this);
    setAccessibleName(QStringLiteral("Skelmora"));
    controls_ = buildForm(*this, design::kWindow, design::kControls, placer_);
    // The picture's words are the program's name.
    picture()->setAccessibleName(accessibleName());
    timers_ = buildTimers(this, design::kTimers);
    connect(timer(Timer::Timer2), &FormTimer::ticked, this, &TimerForm::blinkNotice);
    connect(timer(Timer::Timer1), &FormTimer::ticked, this, &TimerForm::endWait);
    connect(picture(), &PictureBox::clicked, this, &TimerForm::pictureClicked);
    announcement_ = new Announcement(this);
    centreOnScreen(*this);
}

CaptionLabel* TimerForm::label(Control control) const {
    return controls_.get<CaptionLabel>(control);
}

PictureBox* TimerForm::picture() const {
    return controls_.get<PictureBox>(Control::Image1);
}

FormTimer* TimerForm::timer(Timer timer) const {
    return timers_.get(timer);
}

void TimerForm::sayName() {
    announcement_->say(accessibleName());
}

void TimerForm::blinkNotice() {
    CaptionLabel* notice = label(Control::Label1);
    notice->setVisible(notice->isHidden());
}

// The main window's load runs while the splash still shows.
void TimerForm::endWait() {
    main_.showMainWindow();
    close();
}

// Until the main window shows, a click must not end the wait.
void TimerForm::pictureClicked() {
    if (main_.mainWindowShown()) {
        close();
    }
}

// The window is deleted only later; its timers stop with the unload. Closed as the information
// window, it leaves the main window the active one again.
void TimerForm::closeEvent(QCloseEvent* event) {
    for (FormTimer* each : timers_.all()) {
        each->setEnabled(false);
    }
    event->accept();
    main_.activateMainWindow();
}

// The keyboard stays with the main window, so the information window does not take it; a screen
// reader hears its name, which is all its picture shows, where the user is.
void showSplashAsInformation(WindowSlot<TimerForm>& splash) {
    TimerForm& info = splash.get();
    info.timer(TimerForm::Timer::Timer2)->setEnabled(false);
    info.label(TimerForm::Control::Label1)->hide();
    info.label(TimerForm::Control::Label2)->hide();
    info.setAttribute(Qt::WA_ShowWithoutActivating);
    info.show();
    info.sayName();
}

}  // namespace skelmora
