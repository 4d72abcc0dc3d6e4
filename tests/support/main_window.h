// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QAction>
#include <QFocusFrame>
#include <QMenu>
#include <QPushButton>
#include <QStringList>
#include <QTest>
#include <memory>
#include <vector>

#include "core/built_in_text.h"
#include "core/rune_catalogue.h"
#include "tests/support/fakes.h"
#include "tests/support/main_window_design.h"
#include "ui/main/rune_main.h"
#include "ui/toolkit/controls/caption_label.h"
#include "ui/toolkit/controls/picture_box.h"
#include "ui/toolkit/controls/pictures.h"

// Data tables of the tests take spreads as a column.
Q_DECLARE_METATYPE(skelmora::SpreadKind)

namespace skelmora::testing {

inline QStringList sorted(QStringList names) {
    names.sort();
    return names;
}

// A data table's column "spread" with a row for each spread of the catalogue, named by its
// caption.
inline void addEverySpreadRow() {
    QTest::addColumn<SpreadKind>("spread");
    for (const SpreadInfo& spread : SpreadCatalogue::spreads()) {
        QTest::newRow(spread.identifier.data()) << spread.kind;
    }
}

// The reading panel's controls, which show together for a rune's reading.
inline const QStringList kRuneReading{"imgIntrp", "imgReadBak", "lblInterp", "lblMeaning",
                                      "lblRuneName"};

// Rune `number`'s picture as decoded from the program's own assets, once for the whole run: what
// a stone showing that rune must show.
inline const QImage& runeImage(RuneNumber number) {
    static const std::vector<QImage> images = [] {
        std::vector<QImage> decoded;
        for (RuneNumber each = kFirstRune; each <= kLastRune; ++each) {
            decoded.push_back(loadPicture(RuneCatalogue::picturePath(each)).toImage());
        }
        return decoded;
    }();
    return images.at(static_cast<std::size_t>(number - kFirstRune));
}

// Acts on a main window as its user does and reads back what it shows, whoever owns the window:
// a test's own (MainWindowFixture) or the program's.
class MainWindowDriver {
public:
    explicit MainWindowDriver(RuneMain& window) : main(window) {}

    RuneMain& main;

    void choose(SpreadKind spread) const { main.spreadItem(spread)->trigger(); }
    void cast() const { main.castButton()->click(); }

    // The controls that show, by design name and sorted; "Cast Runes" always shows. A focus mark
    // drawn round a control from outside is no control.
    QStringList shownControls() const {
        QStringList names;
        for (QWidget* child :
             main.centralWidget()->findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly)) {
            if (!child->isHidden() && child != main.castButton() &&
                !qobject_cast<QFocusFrame*>(child)) {
                names << child->objectName();
            }
        }
        return sorted(names);
    }

    // The Positions menu's visible items, in menu order.
    QStringList visiblePositionItems() const {
        QStringList names;
        for (QAction* item : main.menuItem(RuneMain::Menu::mnuPositions)->menu()->actions()) {
            if (item->isVisible()) {
                names << item->objectName();
            }
        }
        return names;
    }

    // The position labels, of any spread, that are not in their spread's base colour.
    QStringList highlighted() const {
        QStringList names;
        for (const DesignPosition& position : kDesignPositions) {
            if (const CaptionLabel* label = labelNamed(position.label);
                label && label->textColour() != designSpread(position.spread).base) {
                names << label->objectName();
            }
        }
        return names;
    }

    // A spread's position images and labels, sorted: what its cast shows.
    static QStringList boardOf(SpreadKind spread) {
        QStringList names;
        for (const DesignPosition& position : kDesignPositions) {
            if (position.spread == spread) {
                names << toQString(position.image);
                if (!position.label.empty()) {
                    names << toQString(position.label);
                }
            }
        }
        return sorted(names);
    }

    // The rune whose picture a picture control shows, told by the picture itself: 0 for none of
    // the 41.
    int runeIn(const PictureBox* box) const {
        if (box->picture().isNull()) {
            return 0;
        }
        const QImage shown = box->picture().toImage();
        for (RuneNumber number = kFirstRune; number <= kLastRune; ++number) {
            if (runeImage(number) == shown) {
                return number;
            }
        }
        return 0;
    }
    int runeShownAt(PositionId position) const { return runeIn(main.positionImage(position)); }

    QString text(RuneMain::Control label) const { return main.label(label)->text(); }

private:
    const CaptionLabel* labelNamed(std::string_view name) const {
        return name.empty() ? nullptr
                            : main.centralWidget()->findChild<CaptionLabel*>(toQString(name));
    }
};

// What a main window of a test's own stands on: fake services and a fake owner of the windows.
// Each cast draws 12, 3, 38, 20, 9 and 27 into slots 1 to 6 until a test scripts other draws.
struct MainWindowParts {
    MainWindowParts() {
        fakes.random.repeatEachCast();
        window = std::make_unique<RuneMain>(fakes.services(), windows);
    }

    FakeServices fakes;
    FakeProgramWindows windows;
    std::unique_ptr<RuneMain> window;
};

// A main window of the test's own, loaded as the program loads it (not yet shown), with the
// driver's acts and readings.
struct MainWindowFixture : MainWindowParts, MainWindowDriver {
    MainWindowFixture() : MainWindowDriver(*window) {}

    ScriptedRandomSource& random = fakes.random;
};

}  // namespace skelmora::testing
