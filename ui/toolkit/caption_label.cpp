/*
 * Shows plain text in a colour kept both as a value and in the palette, and signals pointer
 * movement.
 */
#include "ui/toolkit/caption_label.h"

#include <QMouseEvent>

#include "ui/toolkit/fonts.h"

namespace skelmora {

CaptionLabel::CaptionLabel(QWidget* parent) : QLabel(parent) {
    // Without tracking, Qt sends move events only while a mouse button is held.
    setMouseTracking(true);
    setAutoFillBackground(false);
    setTextFormat(Qt::PlainText);
    setTextColour(kBlack);
}

void CaptionLabel::setTextColour(Rgb colour) {
    colour_ = colour;
    QPalette palette = this->palette();
    palette.setColor(QPalette::WindowText, toQColor(colour));
    setPalette(palette);
}

void CaptionLabel::mouseMoveEvent(QMouseEvent* event) {
    Q_EMIT pointerMoved();
    event->accept();
}

}  // namespace skelmora
