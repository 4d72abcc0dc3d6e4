// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/toolkit/desktop/held_keys.h"

#include <QApplication>
#include <QKeyEvent>
#include <QMenu>
#include <QPointer>
#include <cstdint>

namespace skelmora {
namespace {

bool isAlt(const QEvent* event) {
    return static_cast<const QKeyEvent*>(event)->key() == Qt::Key_Alt;
}

// Tells a key's going down from the window system's own shortcut check, which comes before the
// key event and is held back by nobody, and the opening of each menu, in one order.
class LateAlts final : public QObject {
public:
    explicit LateAlts(QObject* parent) : QObject(parent) {}

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        switch (event->type()) {
            case QEvent::ShortcutOverride:
                if (event->spontaneous() && isAlt(event)) {
                    altWentDown_ = ++tick_;
                }
                break;
            case QEvent::Show:
                if (qobject_cast<QMenu*>(watched)) {
                    menuOpened_ = ++tick_;
                }
                break;
            case QEvent::KeyPress:
                // A held-back press reaches the window first, which hands it to the open menu.
                if (!event->spontaneous() && watched->isWindowType() && isAlt(event) &&
                    altWentDown_ < menuOpened_ &&
                    qobject_cast<QMenu*>(QApplication::activePopupWidget())) {
                    return true;
                }
                break;
            default:
                break;
        }
        return QObject::eventFilter(watched, event);
    }

private:
    std::uint64_t tick_ = 0;
    std::uint64_t altWentDown_ = 0;
    std::uint64_t menuOpened_ = 0;
};

}  // namespace

void ignoreAltsHeldBackPastAMenu() {
    static QPointer<LateAlts> filter;
    if (!filter && qApp) {
        filter = new LateAlts(qApp);
        qApp->installEventFilter(filter);
    }
}

}  // namespace skelmora
