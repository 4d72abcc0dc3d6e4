// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/toolkit/accessibility.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QFocusFrame>
#include <QLabel>
#include <QVariant>

#include "ui/toolkit/announcement.h"
#include "ui/toolkit/picture_box.h"

namespace skelmora {
namespace {

// A caption is known by its buddy alone: a label with no buddy, or with one that is no picture,
// stays an object of its own.
bool isPictureCaption(const QWidget* widget) {
    const auto* label = qobject_cast<const QLabel*>(widget);
    return label && qobject_cast<const PictureBox*>(label->buddy());
}

// Read as part of the control: a picture's caption, and a focus mark, which Qt's own widgets
// leave out too.
bool isPartOfAnother(const QWidget* widget) {
    return isPictureCaption(widget) || qobject_cast<const QFocusFrame*>(widget);
}

// Count, child and index all go through the same filtered list, built anew on each call, so they
// agree with one another and follow changes in the tab order.
class ClientAreaAccessible final : public QAccessibleWidget {
public:
    explicit ClientAreaAccessible(ClientArea* area)
        : QAccessibleWidget(area, QAccessible::Client), area_(area) {}

    int childCount() const override { return static_cast<int>(readingOrder().size()); }

    QAccessibleInterface* child(int index) const override {
        const QList<QWidget*> order = readingOrder();
        return index >= 0 && index < order.size()
                   ? QAccessible::queryAccessibleInterface(order[index])
                   : nullptr;
    }

    int indexOfChild(const QAccessibleInterface* child) const override {
        if (!child) {
            return -1;
        }
        return static_cast<int>(readingOrder().indexOf(qobject_cast<QWidget*>(child->object())));
    }

private:
    QList<QWidget*> readingOrder() const {
        QList<QWidget*> order = area_->readingOrder();
        // With a picture, its caption and a button in the order, two children remain and the
        // button has index 1.
        order.removeIf(isPartOfAnother);
        return order;
    }

    ClientArea* area_;
};

// Shown to screen readers while it has a text, whether or not the widget is.
class AnnouncementAccessible final : public QAccessibleWidget {
public:
    explicit AnnouncementAccessible(Announcement* announcement)
        : QAccessibleWidget(announcement, QAccessible::Notification), announcement_(announcement) {}

    QAccessible::State state() const override {
        QAccessible::State state = QAccessibleWidget::state();
        // Must follow the base call, which sets this bit from the widget's own visibility.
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
        // Read at each query, since a window can become modal after this object is made.
        state.modal = widget()->isModal();
        return state;
    }
};

constexpr char kReadAsDialog[] = "skelmoraReadAsDialog";

// Asked for each class of an object from the most derived up, before Qt's own classes.
QAccessibleInterface* accessibleFor(const QString& className, QObject* object) {
    auto* widget = qobject_cast<QWidget*>(object);
    if (!widget) {
        return nullptr;
    }
    // Stands before the class names so that a marked window is answered at the first class asked;
    // unmarked, the property is invalid and reads as false.
    if (widget->property(kReadAsDialog).toBool()) {
        return new DialogAccessible(widget);
    }
    if (className == QLatin1String("skelmora::ClientArea")) {
        return new ClientAreaAccessible(static_cast<ClientArea*>(widget));
    }
    if (className == QLatin1String("skelmora::PictureBox")) {
        return new QAccessibleWidget(widget, QAccessible::Graphic);
    }
    // A derived window such as HelpInfo gets null for its own name first and matches here when Qt
    // asks again with its base class.
    if (className == QLatin1String("skelmora::DialogWindow")) {
        return new DialogAccessible(widget);
    }
    if (className == QLatin1String("skelmora::Announcement")) {
        return new AnnouncementAccessible(static_cast<Announcement*>(widget));
    }
    return nullptr;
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
    // Guards must end in reverse order: an inner one puts back the empty handler, the outer one
    // the handler before it.
    QAccessible::installUpdateHandler(previous_);
}

void readAsDialog(QWidget& window) {
    installAccessibleInterfaces();
    // Qt keeps the first interface it makes for an object, so a mark set after that query would
    // have no effect.
    window.setProperty(kReadAsDialog, true);
}

void installAccessibleInterfaces() {
    // A static's initialiser runs once, so later calls do nothing.
    static const bool installed = [] {
        QAccessible::installFactory(&accessibleFor);
        return true;
    }();
    Q_UNUSED(installed);
}

}  // namespace skelmora
