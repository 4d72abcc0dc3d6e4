// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/toolkit/controls/sorted_combo_box.h"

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

void SortedComboBox::addSortedItems(const QStringList& texts) {
    QStringList all;
    for (int at = 0; at < count(); ++at) {
        all << itemText(at);
    }
    // Each goes before the first entry that does not sort before it.
    for (const QString& text : texts) {
        qsizetype at = 0;
        while (at < all.size() && QString::compare(all.at(at), text, Qt::CaseInsensitive) < 0) {
            ++at;
        }
        all.insert(at, text);
    }
    clear();
    addItems(all);
}

}  // namespace skelmora
