// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/toolkit/desktop/accessibility.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QHash>
#include <QVariant>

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
        return true;
    }();
    Q_UNUSED(installed);
}

}  // namespace skelmora
