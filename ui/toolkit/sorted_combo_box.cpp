// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/toolkit/sorted_combo_box.h"

#include <QLineEdit>

namespace skelmora {

SortedComboBox::SortedComboBox(QWidget* parent) : QComboBox(parent) {
    setEditable(true);
    setInsertPolicy(QComboBox::NoInsert);
    // Completion, or Enter after typing an entry's name, would choose it from the text field;
    // only the list chooses.
    setCompleter(nullptr);
    QObject::disconnect(lineEdit(), &QLineEdit::editingFinished, this, nullptr);
}

void SortedComboBox::addSortedItem(const QString& text) {
    int at = 0;
    while (at < count() && QString::compare(itemText(at), text, Qt::CaseInsensitive) < 0) {
        ++at;
    }
    insertItem(at, text);
}

}  // namespace skelmora
