// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QColor>
#include <QFocusFrame>
#include <QPointer>
#include <Qt>

class QPainter;
class QRect;

namespace skelmora {

// Whether a control shows that it has the keyboard focus: it does when the focus came by the
// keyboard (Tab, Shift+Tab, or given to it by a key, Qt::ShortcutFocusReason), not when it came
// by the mouse or by the program. A menu, the menu bar or another window that takes the focus
// for a while gives it back as it was. A window that opens gives its first focus as the result of
// the user's last act, marked when that was a key. A key pressed on a control marks it: whoever
// acts on a control by the keyboard sees which it is.
class FocusMark {
public:
    enum class Line { Dashed, Solid };

    // Set on a window while a mark's look samples the pixels it is drawn on, off screen.
    static constexpr const char* kSamplingProperty = "skelmora_sampling_focus_mark";

    void focusIn(Qt::FocusReason reason);
    void focusOut(Qt::FocusReason reason);
    void keyPressed() { shown_ = true; }
    bool shown() const { return shown_; }

    // How a mark is drawn: its colour, and, where no colour stands out from the pixels on both
    // sides of it (a picture's light and dark, a text's glyphs on light clouds), a line of one
    // pixel along the mark on one side, black or white, that it stands out from; the mark is then
    // solid, since its gaps would show the pixels it does not stand out from.
    struct Look {
        QColor colour;
        QColor edging;  // none when the mark needs none
        Line line = Line::Dashed;
    };
    enum class Side { Inner, Outer };

    // The mark itself: a frame two pixels wide at the very edge of `area`. Dashed round a picture
    // or a text; solid round a button, whose mark has to stand out from the button's face inside
    // it and from whatever lies around it. Its edging runs along it on `side`.
    static void paint(QPainter& painter, const QRect& area, const Look& look, Side side);
    // The look of a mark whose two pixels lie at the edge of `band` in `control`'s window: the
    // palette's highlight where it stands 3:1 from every pixel next to it as the window shows
    // them now, else the nearest colour of its hue that does; where none does, the nearest that
    // does on the side away from `edgingSide`, with an edging.
    static Look lookFor(const QWidget& control, const QRect& band, Line line, Side edgingSide);

private:
    bool shown_ = false;
    // Left for a menu or another window, to come back as it was.
    bool away_ = false;
};

// The mark drawn over a control's own outer two pixels, above its children (a text box's
// viewport, its scroll bar, a list's field), for every control the keyboard reaches: the
// program's own and those Qt's dialogs are made of. It is a focus frame of Qt's own, which screen
// readers know to leave out, and lets the mouse through.
class InsideFocusMark final : public QFocusFrame {
    Q_OBJECT

public:
    InsideFocusMark(QWidget* control, FocusMark::Line line);

    // The one a control has, if any.
    static InsideFocusMark* of(const QWidget* control);

    void focusIn(Qt::FocusReason reason);
    void focusOut(Qt::FocusReason reason);
    void keyPressed();
    bool shown() const { return mark_.shown(); }
    QColor colour() const { return look_.colour; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    void showAsMarked();

    QWidget* control_;
    FocusMark::Line line_;
    FocusMark mark_;
    FocusMark::Look look_;
};

// The mark drawn round a control from just outside it, for a control whose text may run to its
// very edges, so that the text stays as it is: a focus frame of Qt's own, placed round the
// control, which screen readers know to leave out.
class OutsideFocusMark final : public QFocusFrame {
    Q_OBJECT

public:
    explicit OutsideFocusMark(QWidget* parent);
    // Marks `control`, or nothing.
    void mark(QWidget* control);
    const QWidget* control() const { return control_; }
    QColor colour() const { return look_.colour; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    void place();

    QPointer<QWidget> control_;
    FocusMark::Look look_;
};

// The focus reason that says how the user's last action came: Qt::ShortcutFocusReason after a
// key, Qt::MouseFocusReason after a mouse button. A control that takes the focus as the result
// of a menu item is given it with this reason, so that it shows a mark only for a keyboard user.
// Every window the toolkit builds starts the watch, before the user's first input; the same watch
// gives every control the keyboard reaches its mark, Qt's own controls in its dialogs as well.
Qt::FocusReason focusReasonOfLastInput();
void watchInputOrigin();

}  // namespace skelmora
