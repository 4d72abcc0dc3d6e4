// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/toolkit/dialogs/message_label.h"

#include <QPainter>
#include <QTextLayout>
#include <algorithm>
#include <cmath>
#include <functional>

namespace skelmora {
namespace {

constexpr int kReadingMeasure = 60;

// Each of the text's own lines laid out at `width` (unbounded for QWIDGETSIZE_MAX), one under
// the other; `each` sees every paragraph's layout at its place. Returns the room they take: the
// widest line and the height.
QSize layOut(const QString& text, const QFont& font, int width,
             const std::function<void(const QTextLayout&, qreal)>& each = {}) {
    QTextOption option;
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    int widest = 0;
    int height = 0;
    for (QString paragraph : text.split(u'\n')) {
        if (paragraph.endsWith(u'\r')) {
            paragraph.chop(1);
        }
        QTextLayout layout(paragraph, font);
        layout.setTextOption(option);
        layout.beginLayout();
        qreal y = 0;
        for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
            line.setLineWidth(width);
            line.setPosition(QPointF(0, y));
            y += line.height();
            widest = std::max(widest, static_cast<int>(std::ceil(line.naturalTextWidth())));
        }
        layout.endLayout();
        if (each) {
            each(layout, height);
        }
        height += static_cast<int>(std::ceil(y));
    }
    return {widest, height};
}

}  // namespace

MessageLabel::MessageLabel(const QString& text, QWidget* parent) : QLabel(text, parent) {
    setTextFormat(Qt::PlainText);
    setWordWrap(true);
    setTextInteractionFlags(Qt::NoTextInteraction);
    QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    policy.setHeightForWidth(true);
    setSizePolicy(policy);
}

void MessageLabel::setWidthBounds(int least, int most) {
    least_ = least;
    most_ = std::max(least, most);
    updateGeometry();
}

// The widest line of the text wrapped at the reading measure, so that a short text stands on one
// line and a long one is no wider than its lines.
int MessageLabel::preferredTextWidth() const {
    return layOut(text(), font(), kReadingMeasure * fontMetrics().averageCharWidth()).width();
}

QSize MessageLabel::minimumSizeHint() const {
    const QMargins frame = contentsMargins() + QMargins(margin(), margin(), margin(), margin());
    const int around = frame.left() + frame.right();
    const int width = std::clamp(preferredTextWidth() + around, least_, most_);
    return {width, heightForWidth(width)};
}

QSize MessageLabel::sizeHint() const {
    return minimumSizeHint();
}

bool MessageLabel::hasHeightForWidth() const {
    return true;
}

int MessageLabel::heightForWidth(int width) const {
    const QMargins frame = contentsMargins() + QMargins(margin(), margin(), margin(), margin());
    const int textWidth = std::max(1, width - frame.left() - frame.right());
    // A pixel more: at a fractional scale factor the window's size in device pixels can come out
    // a pixel short of the one asked for, which would cut the last line's foot.
    return layOut(text(), font(), textWidth).height() + 1 + frame.top() + frame.bottom();
}

void MessageLabel::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    drawFrame(&painter);
    const QRect room =
        contentsRect().marginsRemoved(QMargins(margin(), margin(), margin(), margin()));
    painter.setPen(palette().color(foregroundRole()));
    layOut(text(), font(), room.width(), [&](const QTextLayout& layout, qreal top) {
        layout.draw(&painter, QPointF(room.left(), room.top() + top));
    });
}

}  // namespace skelmora
