#include "ui/toolkit/message_box.h"

#include <QMessageBox>

namespace skelmora {

void QtMessageBox::show(const QString& text) {
    QMessageBox box(QMessageBox::NoIcon, QString::fromLatin1(kProgramTitle), text, QMessageBox::Ok,
                    parent_);
    box.exec();
}

}  // namespace skelmora
