// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QComboBox>

namespace skelmora {

// An editable drop-down list that keeps its entries in alphabetical order. Typing into its text
// field adds nothing to the list; choosing an entry by the mouse or by the Up and Down keys
// emits `activated`.
class SortedComboBox : public QComboBox {
    Q_OBJECT

public:
    explicit SortedComboBox(QWidget* parent = nullptr);

    // Adds the entries to the list at once, so that a screen reader is told of the list once,
    // not of each entry as it comes.
    void addSortedItems(const QStringList& texts);
};

}  // namespace skelmora
