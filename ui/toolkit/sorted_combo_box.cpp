#include "ui/toolkit/sorted_combo_box.h"

#include <QLineEdit>

namespace skelmora {

SortedComboBox::SortedComboBox(QWidget* parent) : QComboBox(parent) {
    setEditable(true);
    setInsertPolicy(QComboBox::NoInsert);
    // Completion would choose an entry while the user types.
    setCompleter(nullptr);
}

void SortedComboBox::addSortedItem(const QString& text) {
    int at = 0;
    while (at < count() && QString::compare(itemText(at), text, Qt::CaseInsensitive) < 0) {
        ++at;
    }
    insertItem(at, text);
}

}  // namespace skelmora
