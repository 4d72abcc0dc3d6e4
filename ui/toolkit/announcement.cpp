// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/toolkit/announcement.h"

#include "ui/toolkit/accessibility.h"

namespace skelmora {

Announcement::Announcement(QWidget* parent) : QWidget(parent) {
    installAccessibleInterfaces();
    setObjectName(QStringLiteral("announcement"));
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setFocusPolicy(Qt::NoFocus);
    setGeometry(0, 0, 0, 0);
    hide();
}

// A screen reader speaks a notification when it comes into view, so each text shows it anew;
// it goes out of view again at once, so that its window showing again later does not repeat it.
void Announcement::say(const QString& text) {
    hide();
    setAccessibleName(text);
    if (!text.isEmpty()) {
        show();
        QMetaObject::invokeMethod(this, &QWidget::hide, Qt::QueuedConnection);
    }
}

}  // namespace skelmora
