// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QLabel>
#include <QPointer>

#include "core/rgb.h"
#include "ui/toolkit/controls/looks.h"
#include "ui/toolkit/desktop/focus_mark.h"

class QTextDocument;

namespace skelmora {

// A label with a transparent background and a changeable text colour that reports every pointer
// movement over it. One that grows downward keeps its width and takes the height its text needs.
class CaptionLabel : public QLabel {
    Q_OBJECT

public:
    explicit CaptionLabel(QWidget* parent = nullptr);
    ~CaptionLabel() override;

    // Hides QLabel::setText so that a growing label fits every text it is given; the program
    // reaches its labels only as CaptionLabel.
    void setText(const QString& text);
    void setTextColour(Rgb colour);
    Rgb textColour() const { return colour_; }
    TextAlign textAlign() const;
    void setGrowsDownward(bool grows);
    bool growsDownward() const { return growsDownward_; }
    // Gives the label the keyboard focus, where a screen reader reads it; neither Tab nor a click
    // gives it. It stays focusable only while it keeps the focus: a focusable label lays its text
    // out through a text document of its own, for nothing once it is no longer read there. A
    // focus given as the result of a key shows a focus mark round the label, outside its text.
    void takeFocus(Qt::FocusReason reason);
    bool showsFocusMark() const { return hasFocus() && focusMark_.shown(); }

Q_SIGNALS:
    void pointerMoved();

protected:
    void mouseMoveEvent(QMouseEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;

private:
    void fitHeight();
    QTextDocument* focusDocument() const;
    void showFocusMark();

    Rgb colour_ = kBlack;
    bool growsDownward_ = false;
    FocusMark focusMark_;
    // Made when the label first takes the focus.
    QPointer<OutsideFocusMark> outsideMark_;
};

}  // namespace skelmora
