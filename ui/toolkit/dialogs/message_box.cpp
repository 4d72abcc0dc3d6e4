// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/toolkit/dialogs/message_box.h"

#include <QApplication>
#include <QLabel>
#include <QLayout>
#include <QMessageBox>
#include <QScreen>
#include <algorithm>

namespace skelmora {
namespace {

// Room in a window manager's title bar for `title` in a bold font a quarter larger than the one
// Qt takes for title bars, beside the window's icon and four buttons (help, minimize, maximize,
// close) of one and a half times its height each.
int titleBarWidth(const QString& title) {
    QFont font = QApplication::font("QMdiSubWindowTitleBar");
    font.setBold(true);
    if (font.pointSizeF() > 0) {
        font.setPointSizeF(font.pointSizeF() * 1.25);
    } else {
        font.setPixelSize(font.pixelSize() * 5 / 4);
    }
    const QFontMetrics metrics(font);
    return metrics.horizontalAdvance(title) + 5 * metrics.height() * 3 / 2;
}

// Qt fits a message box to its text and leaves its title 50 pixels beyond the title's own width,
// which the title bar spends on the icon and the buttons first: "File doesn't exist" came out
// under a title that read "Sk…a". Qt sizes the box from its layout's minimum width whenever it
// lays it out, so the text's label is given the width the title needs.
class TitledMessageBox final : public QMessageBox {
public:
    TitledMessageBox(const QString& text, StandardButtons buttons, QWidget* parent)
        : QMessageBox(NoIcon, QGuiApplication::applicationDisplayName(), text, buttons, parent) {
        auto* label = findChild<QLabel*>(QStringLiteral("qt_msgbox_label"));
        if (label == nullptr || layout() == nullptr) {
            return;
        }
        const QMargins margins = layout()->contentsMargins();
        int width = titleBarWidth(windowTitle());
        if (const QScreen* shown = screen()) {
            width = std::min(width, shown->availableGeometry().width());
        }
        label->setMinimumWidth(width - margins.left() - margins.right());
    }
};

}  // namespace

void QtMessageBox::show(const QString& text) {
    TitledMessageBox box(text, QMessageBox::Ok, parent_);
    box.exec();
}

bool QtMessageBox::ask(const QString& text) {
    TitledMessageBox box(text, QMessageBox::Yes | QMessageBox::No, parent_);
    box.setDefaultButton(QMessageBox::Yes);
    return box.exec() == QMessageBox::Yes;
}

}  // namespace skelmora
