/*
 * Paints a pixmap over an optional background colour, stretched or at its own size from the
 * top-left corner, and turns mouse events into signals.
 */
#include "ui/toolkit/picture_box.h"

#include <QMouseEvent>
#include <QPainter>

#include "ui/toolkit/fonts.h"

namespace skelmora {

PictureBox::PictureBox(PictureFit fit, QWidget* parent) : QWidget(parent), fit_(fit) {
    // Without tracking, Qt sends move events only while a button is held.
    setMouseTracking(true);
}

void PictureBox::setPicture(const QPixmap& picture) {
    picture_ = picture;
    update();
}

void PictureBox::setBackgroundColour(Rgb colour) {
    background_ = colour;
    QPalette palette = this->palette();
    palette.setColor(QPalette::Window, toQColor(colour));
    setPalette(palette);
    // A child widget does not paint its palette's window colour unless this is set.
    setAutoFillBackground(true);
}

void PictureBox::paintEvent(QPaintEvent*) {
    if (picture_.isNull()) {
        return;
    }
    QPainter painter(this);
    if (fit_ == PictureFit::Stretch) {
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
        painter.drawPixmap(rect(), picture_);
    } else {
        painter.drawPixmap(0, 0, picture_);
    }
}

void PictureBox::mouseMoveEvent(QMouseEvent* event) {
    Q_EMIT pointerMoved();
    event->accept();
}

void PictureBox::mouseReleaseEvent(QMouseEvent* event) {
    // The widget pressed also gets releases outside it, so dragging off before letting go cancels
    // the click.
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint())) {
        Q_EMIT clicked();
    }
    event->accept();
}

}  // namespace skelmora
