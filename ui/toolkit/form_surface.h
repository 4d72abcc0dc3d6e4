#pragma once

#include <QPixmap>
#include <QWidget>

#include "core/rgb.h"

namespace skelmora {

// A window's client area: a background colour with an optional picture drawn at its own size from
// the top-left corner; the colour shows beyond the picture.
class FormSurface : public QWidget {
    Q_OBJECT

public:
    explicit FormSurface(Rgb background, QWidget* parent = nullptr);

    void setBackgroundPicture(const QPixmap& picture);
    const QPixmap& backgroundPicture() const { return picture_; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QPixmap picture_;
};

}  // namespace skelmora
