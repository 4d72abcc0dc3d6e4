/*
 * Fills a widget with one colour through its palette, then paints the stored picture over it,
 * unscaled, at each repaint; a null picture leaves the plain colour.
 */
#include "ui/toolkit/form_surface.h"

#include <QPainter>

#include "ui/toolkit/fonts.h"

namespace skelmora {

FormSurface::FormSurface(Rgb background, QWidget* parent) : QWidget(parent) {
    QPalette palette = this->palette();
    palette.setColor(QPalette::Window, toQColor(background));
    setPalette(palette);
    setAutoFillBackground(true);
}

void FormSurface::setBackgroundPicture(const QPixmap& picture) {
    picture_ = picture;
    update();
}

void FormSurface::paintEvent(QPaintEvent*) {
    if (!picture_.isNull()) {
        QPainter(this).drawPixmap(0, 0, picture_);
    }
}

}  // namespace skelmora
