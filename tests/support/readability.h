// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QFile>
#include <QHash>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPalette>
#include <QPlainTextEdit>
#include <QRegularExpression>
#include <QStyle>
#include <QStyleFactory>
#include <QStyleOptionComboBox>
#include <QTextEdit>
#include <QWidget>
#include <algorithm>
#include <array>
#include <optional>
#include <utility>
#include <vector>

#include "tests/support/focus_mark.h"

namespace skelmora::testing {

// The desktop looks a user may have: the platform's own palette, Fusion with the dark palette
// people give it, and qt6ct's "darker" colour scheme.
enum class Desktop { Default, FusionDark, Qt6ctDarker };

// Each desktop look with the name its test rows take.
inline constexpr std::array<std::pair<const char*, Desktop>, 3> kDesktops{{
    {"default palette", Desktop::Default},
    {"Fusion, dark palette", Desktop::FusionDark},
    {"qt6ct, darker", Desktop::Qt6ctDarker},
}};

inline QPalette fusionDarkPalette() {
    QPalette dark;
    const QColor window(53, 53, 53);
    dark.setColor(QPalette::Window, window);
    dark.setColor(QPalette::WindowText, Qt::white);
    dark.setColor(QPalette::Base, QColor(42, 42, 42));
    dark.setColor(QPalette::AlternateBase, QColor(66, 66, 66));
    dark.setColor(QPalette::ToolTipBase, window);
    dark.setColor(QPalette::ToolTipText, Qt::white);
    dark.setColor(QPalette::Text, Qt::white);
    dark.setColor(QPalette::Button, window);
    dark.setColor(QPalette::ButtonText, Qt::white);
    dark.setColor(QPalette::BrightText, Qt::red);
    dark.setColor(QPalette::Link, QColor(42, 130, 218));
    dark.setColor(QPalette::Highlight, QColor(42, 130, 218));
    dark.setColor(QPalette::HighlightedText, Qt::black);
    dark.setColor(QPalette::Light, QColor(80, 80, 80));
    dark.setColor(QPalette::Midlight, QColor(66, 66, 66));
    dark.setColor(QPalette::Mid, QColor(40, 40, 40));
    dark.setColor(QPalette::Dark, QColor(30, 30, 30));
    dark.setColor(QPalette::Shadow, Qt::black);
    for (const QPalette::ColorRole role :
         {QPalette::WindowText, QPalette::Text, QPalette::ButtonText}) {
        dark.setColor(QPalette::Disabled, role, QColor(127, 127, 127));
    }
    return dark;
}

// qt6ct's scheme as qt6ct gives it to Qt: each group's colours in the order of the roles.
inline std::optional<QPalette> qt6ctPalette(const QString& scheme) {
    QFile file(QStringLiteral("/usr/share/qt6ct/colors/%1.conf").arg(scheme));
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text)) {
        return std::nullopt;
    }
    QPalette palette;
    const QHash<QString, QPalette::ColorGroup> groups{{"active_colors", QPalette::Active},
                                                      {"inactive_colors", QPalette::Inactive},
                                                      {"disabled_colors", QPalette::Disabled}};
    while (!file.atEnd()) {
        const QString line = QString::fromUtf8(file.readLine()).trimmed();
        const qsizetype equals = line.indexOf('=');
        if (equals < 0 || !groups.contains(line.left(equals))) {
            continue;
        }
        const QStringList colours = line.mid(equals + 1).split(',', Qt::SkipEmptyParts);
        for (int role = 0; role < colours.size() && role < QPalette::NColorRoles; ++role) {
            palette.setColor(groups.value(line.left(equals)), QPalette::ColorRole(role),
                             QColor::fromString(colours.at(role).trimmed()));
        }
    }
    return palette;
}

// Gives the application a desktop's palette for as long as it lives, then the one it had.
class DesktopLook {
public:
    explicit DesktopLook(Desktop desktop) : before_(QApplication::palette()) {
        switch (desktop) {
            case Desktop::Default:
                QApplication::setPalette(QApplication::style()->standardPalette());
                break;
            case Desktop::FusionDark:
                QApplication::setPalette(fusionDarkPalette());
                break;
            case Desktop::Qt6ctDarker:
                if (const std::optional<QPalette> darker = qt6ctPalette(QStringLiteral("darker"))) {
                    QApplication::setPalette(*darker);
                } else {
                    missing_ = true;
                }
                break;
        }
    }
    ~DesktopLook() { QApplication::setPalette(before_); }
    DesktopLook(const DesktopLook&) = delete;
    DesktopLook& operator=(const DesktopLook&) = delete;
    // qt6ct is not installed.
    bool missing() const { return missing_; }

private:
    QPalette before_;
    bool missing_ = false;
};

// In a test of the desktop rows: the row's desktop look, `look`, for the rest of the test, or the
// test skipped where that desktop's tool is not installed.
#define SKELMORA_DESKTOP_LOOK(look)                     \
    QFETCH(skelmora::testing::Desktop, desktop);        \
    const skelmora::testing::DesktopLook look(desktop); \
    if (look.missing()) {                               \
        QSKIP("qt6ct is not installed");                \
    }                                                   \
    static_assert(true)

// How a text reads where it is drawn: the lowest contrast of its pen against the pixels behind
// its glyphs. A glyph is a run of touching pixels that the text changes; its pen is told by the
// one of them that stands out most from what lies behind it, a pixel the glyph covers whole, as
// its stem does. Text in a selection has a pen and a ground of its own.
struct TextReading {
    int glyphPixels = 0;
    QRgb pen = 0;
    QRgb behind = 0;
    QPoint at;
    double lowest = 21;
};

inline TextReading readText(const QImage& shown, const QImage& bare) {
    TextReading reading;
    const auto differ = [](QRgb a, QRgb b) {
        return std::abs(qRed(a) - qRed(b)) + std::abs(qGreen(a) - qGreen(b)) +
                   std::abs(qBlue(a) - qBlue(b)) >
               24;
    };
    const int w = shown.width();
    const int h = shown.height();
    const auto index = [w](QPoint p) { return static_cast<std::size_t>(p.y() * w + p.x()); };
    std::vector<bool> glyph(static_cast<std::size_t>(w * h), false);
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            glyph[index({x, y})] = differ(shown.pixel(x, y), bare.pixel(x, y));
        }
    }
    // The glyphs, each with the pixel that stands out most, grouped by the ground they stand
    // on: a thin glyph need not cover a pixel whole, but the stems of its neighbours do.
    struct Glyph {
        std::vector<QPoint> pixels;
        QPoint pen;
        double standsOut = 0;
    };
    QHash<int, std::vector<Glyph>> grounds;
    std::vector<bool> seen(glyph.size(), false);
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            if (!glyph[index({x, y})] || seen[index({x, y})]) {
                continue;
            }
            Glyph found;
            found.pixels.push_back({x, y});
            seen[index({x, y})] = true;
            for (std::size_t next = 0; next < found.pixels.size(); ++next) {
                const QPoint p = found.pixels[next];
                for (int dy = -1; dy <= 1; ++dy) {
                    for (int dx = -1; dx <= 1; ++dx) {
                        const QPoint n(p.x() + dx, p.y() + dy);
                        if (n.x() >= 0 && n.y() >= 0 && n.x() < w && n.y() < h && glyph[index(n)] &&
                            !seen[index(n)]) {
                            seen[index(n)] = true;
                            found.pixels.push_back(n);
                        }
                    }
                }
            }
            int red = 0;
            int green = 0;
            int blue = 0;
            for (const QPoint p : found.pixels) {
                const QRgb under = bare.pixel(p);
                red += qRed(under);
                green += qGreen(under);
                blue += qBlue(under);
                const double standsOut = contrastRatio(shown.pixel(p), under);
                if (standsOut > found.standsOut) {
                    found.standsOut = standsOut;
                    found.pen = p;
                }
            }
            const int count = static_cast<int>(found.pixels.size());
            const int ground =
                (red / count / 64) << 4 | (green / count / 64) << 2 | blue / count / 64;
            reading.glyphPixels += count;
            grounds[ground].push_back(std::move(found));
        }
    }
    for (const std::vector<Glyph>& glyphs : std::as_const(grounds)) {
        const Glyph& boldest = *std::max_element(
            glyphs.begin(), glyphs.end(),
            [](const Glyph& a, const Glyph& b) { return a.standsOut < b.standsOut; });
        const QRgb pen = shown.pixel(boldest.pen);
        for (const Glyph& each : glyphs) {
            for (const QPoint p : each.pixels) {
                const double ratio = contrastRatio(pen, bare.pixel(p));
                if (ratio < reading.lowest) {
                    reading.lowest = ratio;
                    reading.pen = pen;
                    reading.behind = bare.pixel(p);
                    reading.at = p;
                }
            }
        }
    }
    return reading;
}

// The text a control draws, read from its window as the user sees it: the window's picture of
// the control's place with its text and again with every text colour of the control made
// transparent, which leaves what lies behind the text.
inline TextReading readTextOf(QWidget* control, QRect area = {}) {
    if (area.isNull()) {
        area = control->rect();
    }
    // A scroll bar's arrows are pictures; the words stand in the viewport.
    if (auto* scrolled = qobject_cast<QAbstractScrollArea*>(control)) {
        area = scrolled->viewport()->geometry();
    }
    // A list's arrow is a picture, drawn in the text's colour; the words stand in the field.
    if (auto* combo = qobject_cast<QComboBox*>(control)) {
        QStyleOptionComboBox option;
        option.initFrom(combo);
        option.editable = combo->isEditable();
        area = combo->style()->subControlRect(QStyle::CC_ComboBox, &option,
                                              QStyle::SC_ComboBoxEditField, combo);
    }
    QWidget* window = control->window();
    const QRect place(control->mapTo(window, area.topLeft()), area.size());
    const QImage shown = window->grab(place).toImage();
    const QPalette own = control->palette();
    QPalette bare = own;
    // Each of its colours as it was, but see-through, so that what is drawn from them is the same.
    for (const QPalette::ColorGroup group :
         {QPalette::Active, QPalette::Inactive, QPalette::Disabled}) {
        for (const QPalette::ColorRole role :
             {QPalette::WindowText, QPalette::Text, QPalette::ButtonText, QPalette::HighlightedText,
              QPalette::BrightText, QPalette::PlaceholderText, QPalette::ToolTipText}) {
            QColor clear = own.color(group, role);
            clear.setAlpha(0);
            bare.setColor(group, role, clear);
        }
    }
    control->setPalette(bare);
    const QImage behind = window->grab(place).toImage();
    control->setPalette(own);
    return readText(shown, behind);
}

inline QString describe(const TextReading& reading) {
    return QStringLiteral("#%1 on #%2 at (%3, %4), %5:1, of %6 glyph pixels")
        .arg(reading.pen & 0xffffffu, 6, 16, QLatin1Char('0'))
        .arg(reading.behind & 0xffffffu, 6, 16, QLatin1Char('0'))
        .arg(reading.at.x())
        .arg(reading.at.y())
        .arg(reading.lowest, 0, 'f', 2)
        .arg(reading.glyphPixels);
}

// What a control says in words, empty for none.
inline QString wordsOf(const QWidget* control) {
    if (const auto* label = qobject_cast<const QLabel*>(control)) {
        return label->text();
    }
    if (const auto* button = qobject_cast<const QAbstractButton*>(control)) {
        return button->text();
    }
    if (const auto* combo = qobject_cast<const QComboBox*>(control)) {
        return combo->currentText();
    }
    if (const auto* edit = qobject_cast<const QLineEdit*>(control)) {
        return edit->text().isEmpty() ? edit->placeholderText() : edit->text();
    }
    if (const auto* plain = qobject_cast<const QPlainTextEdit*>(control)) {
        return plain->toPlainText();
    }
    if (const auto* rich = qobject_cast<const QTextEdit*>(control)) {
        return rich->toPlainText();
    }
    if (const auto* view = qobject_cast<const QAbstractItemView*>(control)) {
        return view->model() && view->model()->rowCount(view->rootIndex()) > 0
                   ? QStringLiteral("entries")
                   : QString();
    }
    if (const auto* menu = qobject_cast<const QMenu*>(control)) {
        return menu->actions().isEmpty() ? QString() : QStringLiteral("items");
    }
    if (const auto* bar = qobject_cast<const QMenuBar*>(control)) {
        return bar->actions().isEmpty() ? QString() : QStringLiteral("titles");
    }
    return {};
}

// Every control of a window that shows words now, enabled (the text of a disabled control
// need not stand out) and not drawn as a part of another such control.
inline QList<QWidget*> wordedControls(QWidget* window) {
    QList<QWidget*> found;
    if (!wordsOf(window).isEmpty()) {
        found << window;
    }
    for (QWidget* control : window->findChildren<QWidget*>()) {
        if (!control->isVisible() || !control->isEnabled() || control->window() != window ||
            wordsOf(control).trimmed().isEmpty()) {
            continue;
        }
        bool part = false;
        for (QWidget* up = control->parentWidget(); up && up != window; up = up->parentWidget()) {
            part = part || qobject_cast<QComboBox*>(up) || qobject_cast<QAbstractButton*>(up);
        }
        if (!part) {
            found << control;
        }
    }
    return found;
}

// The controls of a window whose words read less than 4.5:1 against what lies behind them, or
// do not show at all where nothing covers them, each with its reading; empty when all read.
inline QStringList unreadableTexts(QWidget* window, const QStringList& exempt = {}) {
    QStringList faults;
    for (QWidget* control : wordedControls(window)) {
        if (exempt.contains(control->objectName())) {
            continue;
        }
        const TextReading reading = readTextOf(control);
        const QWidget* front = window->childAt(control->mapTo(window, control->rect().center()));
        const bool covered = front && front != control && !control->isAncestorOf(front);
        if ((reading.glyphPixels == 0 && !covered) || reading.lowest < 4.5) {
            faults << QStringLiteral("%1 (%2 \"%3\"): %4")
                          .arg(control->objectName(), control->metaObject()->className(),
                               wordsOf(control).left(30), describe(reading));
        }
    }
    return faults;
}

}  // namespace skelmora::testing
