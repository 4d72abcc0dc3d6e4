// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QAccessible>
#include <QStringList>
#include <QWidget>

namespace skelmora::testing {

// A widget as a screen reader finds it: through the accessibility interfaces that Qt's AT-SPI
// bridge reads.
inline QAccessibleInterface* accessibleOf(QObject* object) {
    return QAccessible::queryAccessibleInterface(object);
}

inline QString spoken(QObject* object, QAccessible::Text text) {
    return accessibleOf(object)->text(text);
}

inline QAccessible::Role roleOf(QObject* object) {
    return accessibleOf(object)->role();
}

// The names of the objects that label it.
inline QStringList labelledBy(QObject* object) {
    QStringList names;
    for (const auto& [label, relation] : accessibleOf(object)->relations(QAccessible::Label)) {
        names << label->text(QAccessible::Name);
    }
    return names;
}

// Its children in the order a screen reader lists them, by object name.
inline QStringList accessibleChildren(QObject* object) {
    QStringList names;
    QAccessibleInterface* parent = accessibleOf(object);
    for (int i = 0; i < parent->childCount(); ++i) {
        QAccessibleInterface* child = parent->child(i);
        names << child->object()->objectName();
        if (parent->indexOfChild(child) != i) {
            names << QStringLiteral("(not found at %1)").arg(i);
        }
    }
    return names;
}

}  // namespace skelmora::testing
