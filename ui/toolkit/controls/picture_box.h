// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QPixmap>
#include <QPointer>
#include <QWidget>
#include <optional>

#include "core/rgb.h"
#include "ui/toolkit/controls/looks.h"
#include "ui/toolkit/desktop/focus_mark.h"

namespace skelmora {

// A picture control: stretches its picture to its own size or shows it at the picture's size in
// logical pixels (one of pixel ratio 2 covers half its pixel width and height) from the top-left
// corner, over an optional background colour that shows beyond it. It reports every pointer
// movement over it, with or without a button, and clicks. Screen readers know it as an image.
class PictureBox : public QWidget {
    Q_OBJECT

public:
    explicit PictureBox(PictureFit fit, QWidget* parent = nullptr);

    void setPicture(const QPixmap& picture);
    void copyPictureFrom(const PictureBox& other) { setPicture(other.picture()); }
    const QPixmap& picture() const { return picture_; }
    PictureFit fit() const { return fit_; }
    void setBackgroundColour(Rgb colour);
    std::optional<Rgb> backgroundColour() const { return background_; }
    // Lets Tab and Shift+Tab reach the picture, which then shows a focus mark around itself; so
    // does focus given back to it by a key (Qt::ShortcutFocusReason).
    void setTakesKeyboardFocus(bool takes);
    bool showsFocusMark() const;

Q_SIGNALS:
    void pointerMoved();
    void clicked();
    void focused();                             // by Tab or Shift+Tab
    void focusArrived(Qt::FocusReason reason);  // however it came, after focused()

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;

private:
    void updateOpaqueness();
    const QPixmap& stretchedPicture();

    PictureFit fit_;
    QPixmap picture_;
    std::optional<Rgb> background_;
    // The picture drawn at the box's size, and the picture it was drawn from.
    QPixmap stretched_;
    qint64 stretchedFrom_ = 0;
};

// A window's client area: a picture box that holds the window's controls, over the window's
// background colour and picture. Screen readers list its controls in their reading order.
class ClientArea : public PictureBox {
    Q_OBJECT

public:
    explicit ClientArea(QWidget* parent = nullptr) : PictureBox(PictureFit::Natural, parent) {}

    // The controls that read first, in this order; the others follow from front to back.
    void setReadingOrder(const QList<QWidget*>& controls);
    QList<QWidget*> readingOrder() const;

protected:
    bool focusNextPrevChild(bool next) override;

private:
    QList<QPointer<QWidget>> readingOrder_;
};

}  // namespace skelmora
