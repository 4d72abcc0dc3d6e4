// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QObject>
#include <QTimer>

namespace skelmora {

// A window's timer: ticks at its interval while enabled. Tests drive `tick` directly instead of
// waiting for the clock.
class FormTimer : public QObject {
    Q_OBJECT

public:
    explicit FormTimer(QObject* parent = nullptr);

    void setInterval(int milliseconds) { timer_.setInterval(milliseconds); }
    int interval() const { return timer_.interval(); }
    // Enabling restarts the count from zero, disabling stops it.
    void setEnabled(bool enabled);
    bool isEnabled() const { return timer_.isActive(); }
    void tick() { Q_EMIT ticked(); }

Q_SIGNALS:
    void ticked();

private:
    QTimer timer_;
};

}  // namespace skelmora
