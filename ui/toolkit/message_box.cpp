#include "ui/toolkit/message_box.h"

#include <QGuiApplication>
#include <QMessageBox>

namespace skelmora {

void QtMessageBox::show(const QString& text) {
    QMessageBox box(QMessageBox::NoIcon, QGuiApplication::applicationDisplayName(), text,
                    QMessageBox::Ok, parent_);
    box.exec();
}

}  // namespace skelmora
