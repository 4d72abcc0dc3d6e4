// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QApplication>
#include <QHash>
#include <QPaintEvent>
#include <QRegion>
#include <QWidget>

#include "ui/toolkit/desktop/focus_mark.h"

namespace skelmora::testing {

// Counts, while it lives, how often each control of one window is painted on screen and where: a
// control painted twice for one change, or the board painted under a picture that covers it,
// shows here.
class PaintCounter : public QObject {
public:
    explicit PaintCounter(const QWidget& window) : window_(window) {
        QApplication::instance()->installEventFilter(this);
    }
    ~PaintCounter() override { QApplication::instance()->removeEventFilter(this); }
    PaintCounter(const PaintCounter&) = delete;
    PaintCounter& operator=(const PaintCounter&) = delete;

    int paintsOf(const QWidget* control) const { return paints_.value(control); }
    // In the control's own coordinates.
    QRegion paintedIn(const QWidget* control) const { return painted_.value(control); }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Paint) {
            const auto* control = qobject_cast<const QWidget*>(watched);
            // Not the off-screen paints a focus mark's look samples the pixels by.
            if (control && control->window() == &window_ &&
                !window_.property(FocusMark::kSamplingProperty).isValid()) {
                ++paints_[control];
                painted_[control] += static_cast<const QPaintEvent*>(event)->region();
            }
        }
        return false;
    }

private:
    const QWidget& window_;
    QHash<const QWidget*, int> paints_;
    QHash<const QWidget*, QRegion> painted_;
};

// Until every event, paint and deletion due has been handled, those they cause in turn included.
inline void paintWhatIsDue() {
    for (int pass = 0; pass < 3; ++pass) {
        QCoreApplication::processEvents();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}

}  // namespace skelmora::testing
