// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/splash/help_info.h"

#include <QCloseEvent>
#include <QPushButton>

#include "ui/toolkit/controls/caption_label.h"
#include "ui/toolkit/controls/picture_box.h"

namespace skelmora {

namespace design = help_info_design;

HelpInfo::HelpInfo(MainWindowShowing& main, QWidget* parent) : DialogWindow(parent), main_(main) {
    setObjectName(QStringLiteral("HelpInfo"));
    // Its design caption is never shown; a screen reader says this instead.
    setAccessibleName(QStringLiteral("About Skelmora"));
    controls_ = buildForm(*this, design::kWindow, design::kControls, placer_);
    timers_ = buildTimers(this, design::kTimers);
    connect(okButton(), &QPushButton::clicked, this, &HelpInfo::close);
    connect(timer(), &FormTimer::ticked, this, &HelpInfo::glide);
    main_.hideMainWindow();
    centreOnScreen(*this);
}

void HelpInfo::unloadForExit() {
    unloadingForExit_ = true;
    close();
}

QPushButton* HelpInfo::okButton() const {
    return controls_.get<QPushButton>(Control::Command1);
}

CaptionLabel* HelpInfo::label() const {
    return controls_.get<CaptionLabel>(Control::Label1);
}

PictureBox* HelpInfo::picture(Control control) const {
    return controls_.get<PictureBox>(control);
}

FormTimer* HelpInfo::timer() const {
    return timers_.get(Timer::Timer1);
}

// One step of the animation. The second glider moves even while hidden, so that its first
// showing comes only when the first glider restarts it.
void HelpInfo::glide() {
    PictureBox* first = picture(Control::Image1);
    PictureBox* second = picture(Control::Image2);
    placer_.moveBy(first, design::kStep, 0);
    if (placer_.placeOf(first).left == design::kSecondEnters) {
        setLeft(second, design::kSecondStart);
        second->show();
    }
    placer_.moveBy(second, design::kStep, 0);
    if (placer_.placeOf(first).left == design::kFirstLeaves) {
        setLeft(first,
                design::kControls[static_cast<std::size_t>(Control::Image1)].look.place.left);
    }
}

void HelpInfo::setLeft(QWidget* control, double left) {
    placer_.moveBy(control, left - placer_.placeOf(control).left, 0);
}

// The window has no title bar, but the window manager can still close it. However it closes,
// the main window comes back, so the program never runs on with no window shown; only the
// program's own unload at its end leaves the main window alone.
void HelpInfo::closeEvent(QCloseEvent* event) {
    timer()->setEnabled(false);
    event->accept();
    if (!unloadingForExit_) {
        hide();
        main_.showMainWindow();
    }
}

}  // namespace skelmora
