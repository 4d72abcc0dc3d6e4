// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/toolkit/dialogs/message_box.h"

#include <QApplication>
#include <QGridLayout>
#include <QLabel>
#include <QMessageBox>
#include <QScreen>

#include "ui/toolkit/dialogs/message_label.h"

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

// Qt fits a message box to its text unwrapped, up to a width near the screen's, and wraps it only
// there, at words alone, so that a long file name runs off the box; it leaves the title no more
// than 50 pixels beyond the title's own width, which the title bar spends on the icon and the
// buttons first. The box's text is shown by a label of ours in the place of Qt's: wrapped at a
// width that reads with ease, at least as wide as the title needs and never wider than the
// screen. Qt's own label keeps the text, hidden, for what the box does with it (copying it).
class TitledMessageBox final : public QMessageBox {
public:
    TitledMessageBox(const QString& text, StandardButtons buttons, QWidget* parent)
        : QMessageBox(NoIcon, QGuiApplication::applicationDisplayName(), text, buttons, parent) {
        auto* qtLabel = findChild<QLabel*>(QStringLiteral("qt_msgbox_label"));
        auto* grid = qobject_cast<QGridLayout*>(layout());
        if (qtLabel == nullptr || grid == nullptr || grid->indexOf(qtLabel) < 0) {
            return;
        }
        int row = 0;
        int column = 0;
        int rows = 0;
        int columns = 0;
        grid->getItemPosition(grid->indexOf(qtLabel), &row, &column, &rows, &columns);
        label_ = new MessageLabel(text, this);
        label_->setObjectName(QStringLiteral("messageText"));
        // Read before the buttons, as Qt's label was.
        label_->stackUnder(qtLabel);
        grid->addWidget(label_, row, column, rows, columns);
        qtLabel->hide();
    }

protected:
    // The screen is the one the box opens on, known only now.
    void showEvent(QShowEvent* event) override {
        if (label_ != nullptr) {
            const QMargins margins = layout()->contentsMargins();
            // Beside the text: the box's margins and, left of the text, the room of an icon.
            const int beside = margins.left() + margins.right() + kIndent;
            int most = QWIDGETSIZE_MAX;
            if (const QScreen* shown = screen()) {
                // A tenth of the screen for the window manager's frame.
                most = shown->availableGeometry().width() * 9 / 10 - beside;
            }
            label_->setWidthBounds(titleBarWidth(windowTitle()) - beside, most);
        }
        QMessageBox::showEvent(event);
    }

private:
    // Qt's room left of the text where a box has no icon.
    static constexpr int kIndent = 15;

    MessageLabel* label_ = nullptr;
};

}  // namespace

// A message that comes while a dialog is open belongs to that dialog: over it, and given the
// keyboard back when it closes.
QWidget* QtMessageBox::owner() const {
    if (QWidget* modal = QApplication::activeModalWidget()) {
        return modal;
    }
    return parent_;
}

void QtMessageBox::show(const QString& text) {
    TitledMessageBox box(text, QMessageBox::Ok, owner());
    box.exec();
}

bool QtMessageBox::ask(const QString& text) {
    TitledMessageBox box(text, QMessageBox::Yes | QMessageBox::No, owner());
    box.setDefaultButton(QMessageBox::Yes);
    return box.exec() == QMessageBox::Yes;
}

}  // namespace skelmora
