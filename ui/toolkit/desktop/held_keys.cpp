// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/toolkit/desktop/held_keys.h"

#include <QApplication>
#include <QKeyEvent>
#include <QMenu>
#include <QPointer>
#include <QWindow>
#include <cstdint>
#include <memory>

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
                if (!isAlt(event)) {
                    break;
                }
                if (event->spontaneous()) {
                    altWentDown_ = ++tick_;
                    handingOn_ = false;
                } else if (handingOn_) {
                    // Qt checks a held-back key for shortcuts again as it hands it on. The menu
                    // bar saw this Alt go down and come up already and took it as a key to its
                    // titles; taken again, the copy's release would leave the titles as soon as
                    // they were entered whenever Alt was let go before the reader answered.
                    return true;
                }
                break;
            case QEvent::Show:
                if (qobject_cast<QMenu*>(watched)) {
                    menuOpened_ = ++tick_;
                }
                break;
            case QEvent::KeyRelease:
                if (!event->spontaneous() && watched->isWindowType() &&
                    handOnWhereKeysGoNow(static_cast<QWindow*>(watched), event)) {
                    return true;
                }
                break;
            case QEvent::KeyPress:
                if (event->spontaneous()) {
                    break;
                }
                if (watched->isWindowType() &&
                    handOnWhereKeysGoNow(static_cast<QWindow*>(watched), event)) {
                    return true;
                }
                if (!isAlt(event)) {
                    break;
                }
                // A held-back press reaches the window first, which hands it to the open menu,
                // else to the control with the focus.
                if (!watched->isWindowType()) {
                    handingOn_ = false;
                    break;
                }
                if (altWentDown_ < menuOpened_ &&
                    qobject_cast<QMenu*>(QApplication::activePopupWidget())) {
                    return true;
                }
                handingOn_ = true;
                break;
            default:
                break;
        }
        return QObject::eventFilter(watched, event);
    }

private:
    // A key is held back for the window that had the keyboard when it was pressed. By the time
    // it is handed on, the keys before it may have closed that window (a menu, a dialog) or
    // opened another; it goes where a key pressed now would go, as it would have without a
    // screen reader, instead of into a window that is gone.
    static bool handOnWhereKeysGoNow(QWindow* target, QEvent* event) {
        QWindow* now = whereKeysGoNow();
        if (!now || now == target) {
            return false;
        }
        const std::unique_ptr<QEvent> copy(event->clone());
        QCoreApplication::sendEvent(now, copy.get());
        return true;
    }

    // The window system tells of a closed popup's window giving the keyboard back a moment
    // later than the program knows it.
    static QWindow* whereKeysGoNow() {
        if (QWidget* popup = QApplication::activePopupWidget()) {
            return popup->windowHandle();
        }
        if (QWindow* focus = QGuiApplication::focusWindow(); focus && focus->isVisible()) {
            return focus;
        }
        QWidget* active = QApplication::activeWindow();
        return active && active->isVisible() ? active->windowHandle() : nullptr;
    }

    std::uint64_t tick_ = 0;
    std::uint64_t altWentDown_ = 0;
    std::uint64_t menuOpened_ = 0;
    // A held-back Alt on its way from the window to a control.
    bool handingOn_ = false;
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
