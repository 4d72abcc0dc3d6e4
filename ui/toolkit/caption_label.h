#pragma once

#include <QLabel>

#include "core/rgb.h"

namespace skelmora {

// A label with a transparent background and a changeable text colour that reports every pointer
// movement over it.
class CaptionLabel : public QLabel {
    Q_OBJECT

public:
    explicit CaptionLabel(QWidget* parent = nullptr);

    void setTextColour(Rgb colour);
    Rgb textColour() const { return colour_; }

Q_SIGNALS:
    void pointerMoved();

protected:
    void mouseMoveEvent(QMouseEvent* event) override;

private:
    Rgb colour_ = kBlack;
};

}  // namespace skelmora
