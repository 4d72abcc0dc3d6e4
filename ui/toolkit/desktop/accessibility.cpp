// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/toolkit/desktop/accessibility.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QApplication>
#include <QHash>
#include <QVariant>
#include <QWindow>

#include "ui/toolkit/desktop/announcement.h"

namespace skelmora {
namespace {

// Shown to screen readers while it has a text, whether or not the widget is.
class AnnouncementAccessible final : public QAccessibleWidget {
public:
    explicit AnnouncementAccessible(Announcement* announcement)
        : QAccessibleWidget(announcement, QAccessible::Notification), announcement_(announcement) {}

    QAccessible::State state() const override {
        QAccessible::State state = QAccessibleWidget::state();
        state.invisible = announcement_->said().isEmpty();
        return state;
    }

private:
    Announcement* announcement_;
};

class DialogAccessible final : public QAccessibleWidget {
public:
    explicit DialogAccessible(QWidget* window) : QAccessibleWidget(window, QAccessible::Dialog) {}

    QAccessible::State state() const override {
        QAccessible::State state = QAccessibleWidget::state();
        state.modal = widget()->isModal();
        return state;
    }
};

// As the keyboard goes from one window to another, Qt first tells the window it leaves, and its
// bridge then tells screen readers of that window's activation as it stands: still the active
// one, since Qt moves the activation only after. A message that comes up right after a file
// dialog, once the window manager has handed the keyboard back to the main window, was so
// followed by the main window's activation, and a screen reader read that window instead of the
// message. The window left is not handed the keyboard's leaving: screen readers hear of it as
// Qt deactivates the window, right after. A menu of its own opening leaves it the active one.
class NoActivationOnLeaving final : public QObject {
public:
    explicit NoActivationOnLeaving(QObject* parent) : QObject(parent) {}

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() != QEvent::FocusOut || !watched->isWindowType()) {
            return false;
        }
        const QWidget* active = QApplication::activeWindow();
        if (active == nullptr || active->windowHandle() != watched) {
            return false;
        }
        const QWindow* next = QGuiApplication::focusWindow();
        return next == nullptr || (next->type() != Qt::Popup && next->type() != Qt::ToolTip);
    }
};

constexpr char kReadAsDialog[] = "skelmoraReadAsDialog";

QHash<QString, AccessibleMaker>& makers() {
    static QHash<QString, AccessibleMaker> makers;
    return makers;
}

// Asked for each class of an object from the most derived up, before Qt's own classes.
QAccessibleInterface* accessibleFor(const QString& className, QObject* object) {
    auto* widget = qobject_cast<QWidget*>(object);
    if (!widget) {
        return nullptr;
    }
    if (widget->property(kReadAsDialog).toBool()) {
        return new DialogAccessible(widget);
    }
    if (className == QLatin1String("skelmora::Announcement")) {
        return new AnnouncementAccessible(static_cast<Announcement*>(widget));
    }
    const AccessibleMaker make = makers().value(className);
    return make ? make(widget) : nullptr;
}

}  // namespace

void setDescriptionForScreenReaders(QWidget* control, const QString& description) {
    if (control->accessibleDescription() != description) {
        control->setAccessibleDescription(description);
    }
}

UntoldToScreenReaders::UntoldToScreenReaders()
    : previous_(QAccessible::installUpdateHandler([](QAccessibleEvent*) {})) {}

UntoldToScreenReaders::~UntoldToScreenReaders() {
    QAccessible::installUpdateHandler(previous_);
}

void installAccessibleInterface(const char* className, AccessibleMaker make) {
    installAccessibleInterfaces();
    makers().insert(QLatin1String(className), make);
}

QAccessibleInterface* accessibleAsDialog(QWidget* window) {
    return new DialogAccessible(window);
}

void readAsDialog(QWidget& window) {
    installAccessibleInterfaces();
    window.setProperty(kReadAsDialog, true);
}

void installAccessibleInterfaces() {
    static const bool installed = [] {
        QAccessible::installFactory(&accessibleFor);
        if (qApp) {
            qApp->installEventFilter(new NoActivationOnLeaving(qApp));
        }
        return true;
    }();
    Q_UNUSED(installed);
}

}  // namespace skelmora
