// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QFont>
#include <QHash>
#include <QMenuBar>
#include <QString>

namespace skelmora {

// A menu bar that repaints only the item of a menu enabled or disabled: Qt's lays the whole bar
// out again and repaints all of it for any change to any of its menus, though a menu's state
// leaves every item where it was. A change to what places the items (a text, an icon, a font, a
// menu shown or hidden) is left to Qt.
class MenuBar : public QMenuBar {
    Q_OBJECT

public:
    explicit MenuBar(QWidget* parent = nullptr);

protected:
    void actionEvent(QActionEvent* event) override;

private:
    // What the place of a menu's item on the bar depends on.
    struct Place {
        QString text;
        qint64 icon = 0;
        QFont font;
        bool visible = false;
        bool separator = false;
        bool operator==(const Place&) const = default;
    };
    static Place placeOf(const QAction& action);

    QHash<const QAction*, Place> places_;
};

}  // namespace skelmora
