#include "ui/toolkit/page_printer.h"

#include <QPainter>
#include <QPrinter>
#include <QWidget>

namespace skelmora {

bool QtPagePrinter::printPage(QWidget& page) {
    QPrinter printer(QPrinter::HighResolution);
    if (!printer.isValid()) {
        return false;
    }
    QPainter painter;
    if (!painter.begin(&printer)) {
        return false;
    }
    // The page is laid out in logical pixels at 96 dots per inch; keep its size on paper.
    const double scale = printer.resolution() / 96.0;
    painter.scale(scale, scale);
    page.render(&painter, QPoint(), QRegion(), QWidget::DrawChildren);
    return painter.end();
}

}  // namespace skelmora
