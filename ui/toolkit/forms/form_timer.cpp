// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/toolkit/forms/form_timer.h"

namespace skelmora {

FormTimer::FormTimer(QObject* parent) : QObject(parent) {
    // Qt's default coarse timer may stray by about five percent of the interval; the precise type
    // aims at millisecond accuracy.
    timer_.setTimerType(Qt::PreciseTimer);
    connect(&timer_, &QTimer::timeout, this, &FormTimer::tick);
}

void FormTimer::setEnabled(bool enabled) {
    if (enabled) {
        timer_.start();
    } else {
        timer_.stop();
    }
}

}  // namespace skelmora
