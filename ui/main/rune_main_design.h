// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The main window's design: the window, its own controls and menu entries, and those the spread
// catalogue's rows give each position and spread, made from the rows here at compile time.

#include <array>
#include <optional>
#include <string_view>

#include "core/spread_rows.h"
#include "ui/main/rune_main_ids.h"
#include "ui/toolkit/forms/design.h"

namespace skelmora::rune_main_design {

inline constexpr WindowDesign kWindow{
    .caption = kStartupCaption,
    // Placed here before the load centres it; opens maximized.
    .place = {1005, 1785, 9300, 6345},
    .background = kBlack,
    .picture = ":/backgrounds/starry-night.jpg",
    .icon = ":/icon/skelmora.ico",
    .frame = Frame::Sizeable,
    .font = {FontFace::MsSansSerif, 8.25, false, false},
};

// Shared by the reading text and every position label, so a change here alters both.
inline constexpr FontDesign kSystemBold{FontFace::System, 9.75, true, false};
inline constexpr Rgb kHelpBackground{138, 193, 234};

// The six help boxes differ only in id and name. They share one rectangle, so two shown together
// would cover each other, and they start hidden.
constexpr ControlRow<Control> helpBox(Control id, std::string_view name) {
    return {id,
            {.kind = ControlKind::TextBox,
             .name = name,
             .place = {5025, 405, 3990, 5505},
             .font = {FontFace::SansNarrow, 8.25, false, false},
             .background = kHelpBackground,
             .visible = false}};
}

using enum Control;

// Order matters twice: a row's place must equal its Control value, and the rows run front to back.
// The help boxes therefore come first, and imgReadBak, the backdrop of the reading panel, comes
// after the labels and the picture that lie on it; placed earlier, it would cover them.
inline constexpr std::array kOwnControls{
    helpBox(txtHelpOdin, "txtHelpOdin"),
    helpBox(txtHelpThrRune, "txtHelpThrRune"),
    helpBox(txtHelpRuneCross, "txtHelpRuneCross"),
    helpBox(txtHelpThrLife, "txtHelpThrLife"),
    helpBox(txtHelpUseRunes, "txtHelpUseRunes"),
    helpBox(txtRuneHistory, "txtRuneHistory"),
    ControlRow<Control>{lblMeaning,
                        {.kind = ControlKind::Label,
                         .name = "lblMeaning",
                         .place = {5685, 1140, 2775, 375},
                         .font = {FontFace::TimesNewRoman, 12, true, false},
                         .foreground = kBlack,
                         .visible = false,
                         .align = TextAlign::Centre}},
    ControlRow<Control>{lblRuneName,
                        {.kind = ControlKind::Label,
                         .name = "lblRuneName",
                         .place = {5310, 510, 3435, 495},
                         .caption = "Birth and Childhood",
                         .font = {FontFace::TimesNewRoman, 18, true, true},
                         .foreground = kBlack,
                         .visible = false,
                         .align = TextAlign::Centre}},
    ControlRow<Control>{lblInterp,
                        {.kind = ControlKind::Label,
                         .name = "lblInterp",
                         .place = {5070, 1800, 3855, 4110},
                         .font = kSystemBold,
                         .foreground = kBlack,
                         .visible = false,
                         .wordWrap = true}},
    ControlRow<Control>{imgIntrp,
                        {.kind = ControlKind::Picture,
                         .name = "imgIntrp",
                         .place = {5025, 405, 615, 855},
                         .visible = false,
                         .fit = PictureFit::Stretch}},
    ControlRow<Control>{imgReadBak,
                        {.kind = ControlKind::Picture,
                         .name = "imgReadBak",
                         .place = {4900, 315, 4200, 5700},
                         .visible = false,
                         .fit = PictureFit::Natural,
                         .picture = ":/backgrounds/clouds.jpg"}},
    ControlRow<Control>{Command1,
                        {.kind = ControlKind::Button,
                         .name = "Command1",
                         .place = {120, 5895, 1020, 360},
                         .caption = "Cast Runes"}},
};
// The array takes its size from the rows listed, so a Control added without a row, or a row
// without a Control, stops the build here.
static_assert(kOwnControls.size() == kControlCount);
static_assert(rowsInIdOrder(kOwnControls), "each control row stands at its id");

using spread_rows::kPositionRows;
using spread_rows::kSpreadRows;

// Sizes both the block of labels among the controls and the block of position items among the
// menus, since a position without a name gets neither. The cast is there because count_if returns
// a signed count.
inline constexpr std::size_t kNamedPositionCount =
    static_cast<std::size_t>(std::ranges::count_if(kPositionRows, &SpreadPosition::isNamed));

// A row of the whole window's table, by its place in it.
enum class Row : std::size_t {};

// Used to look a position up in kPositionRows, which relies on those rows standing in PositionId
// order.
constexpr std::size_t index(PositionId id) {
    return static_cast<std::size_t>(id);
}

// The window's own controls, then every named position's label, then every position's stone:
// front to back.
constexpr std::size_t labelRow(PositionId id) {
    // Labels have no gaps for unnamed positions, so the row is found by counting the named
    // positions before this one. With 12 own controls and three named positions ahead, the label
    // stands at row 15. Ask only for a named position: for an unnamed one the result is the row of
    // whatever follows, which belongs to another control.
    std::size_t row = kControlCount;
    for (std::size_t i = 0; i < index(id); ++i) {
        row += kPositionRows[i].isNamed() ? 1U : 0U;
    }
    return row;
}
constexpr std::size_t imageRow(PositionId id) {
    // Every position has a stone, named or not, so its id is the offset as it stands and nothing
    // needs counting.
    return kControlCount + kNamedPositionCount + index(id);
}

inline constexpr std::size_t kAllControlCount =
    kControlCount + kNamedPositionCount + kPositionRows.size();

// Built by a lambda called on the spot, because filling the table takes loops and the result must
// still be a compile-time constant. Each block writes to rows worked out by labelRow and imageRow,
// so those functions and this table have to change together.
inline constexpr std::array<ControlRow<Row>, kAllControlCount> kControls = [] {
    std::array<ControlRow<Row>, kAllControlCount> rows{};
    // Own controls keep their Control value as their row number; movesSideways relies on this when
    // it casts a row back to a Control.
    for (std::size_t i = 0; i < kControlCount; ++i) {
        rows[i] = {Row{i}, kOwnControls[i].look};
    }
    for (const SpreadPosition& position : kPositionRows) {
        if (position.isNamed()) {
            const std::size_t row = labelRow(position.id);
            // The label starts in its spread's base colour, found by using the spread's value as
            // an index, so kSpreadRows must stand in SpreadKind order.
            rows[row] = {Row{row},
                         {.kind = ControlKind::Label,
                          .name = position.label,
                          .place = position.labelPlace,
                          .caption = position.name,
                          .font = kSystemBold,
                          .foreground = kSpreadRows[static_cast<std::size_t>(position.spread)].base,
                          .visible = false,
                          .align = TextAlign::Centre,
                          .wordWrap = position.labelWraps}};
        }
        const std::size_t row = imageRow(position.id);
        // No picture is given here: a stone gets its rune from placeRune when a spread is cast,
        // and is shown after that.
        rows[row] = {Row{row},
                     {.kind = ControlKind::Picture,
                      .name = position.image,
                      .place = position.imagePlace,
                      .visible = false,
                      .fit = PictureFit::Stretch}};
    }
    return rows;
}();
// Proves that the label and stone blocks meet without overlap or gap, as each row must carry its
// own number.
static_assert(rowsInIdOrder(kControls), "each control row stands at its id");

// The controls a resize moves sideways as well as up and down: the reading panel, the help
// panels and the stones marked centred. Every other control moves only up and down.
constexpr bool movesSideways(Row row) {
    const auto i = static_cast<std::size_t>(row);
    // Stones form the last block, so taking off the two blocks before it gives back the position's
    // index.
    if (i >= kControlCount + kNamedPositionCount) {
        return kPositionRows[i - kControlCount - kNamedPositionCount].centred;
    }
    // The range test has to come first: a label's row lies past the last Control, and casting it
    // would name no control. Labels thus give false, as does the cast button.
    return i < kControlCount && static_cast<Control>(i) != Command1;
}

using enum Menu;
// Short name for the rows that hold other entries; rows that leave the kind out take MenuRow's
// default.
inline constexpr auto kMenu = MenuKind::Menu;

// No item has a shortcut key; '&' marks the access key.
inline constexpr std::array kOwnMenus{
    MenuRow<Menu>{mnuFile, "mnuFile", "&File", std::nullopt, kMenu},
    MenuRow<Menu>{mnuView, "mnuView", "&View the Runes", mnuFile},
    MenuRow<Menu>{mnuPrint, "mnuPrint", "&Print Spread", mnuFile},
    MenuRow<Menu>{mnuSave, "mnuSave", "&Save Spread", mnuFile},
    MenuRow<Menu>{mnuLoad, "mnuLoad", "&Load Spread", mnuFile},
    MenuRow<Menu>{mnuExit, "mnuExit", "E&xit", mnuFile},
    MenuRow<Menu>{mnuPositions, "mnuPositions", "Positions", std::nullopt, kMenu, false},
    MenuRow<Menu>{mnuSpread, "mnuSpread", "&Spread", std::nullopt, kMenu},
    MenuRow<Menu>{mnuHelp, "mnuHelp", "&Help", std::nullopt, kMenu},
    MenuRow<Menu>{mnuInfo, "mnuInfo", "In&fo", mnuHelp},
    MenuRow<Menu>{mnuInstruct, "mnuInstruct", "&Instructions", mnuHelp, kMenu},
    MenuRow<Menu>{mnuInsOdin, "mnuInsOdin", "Odins Rune", mnuInstruct},
    MenuRow<Menu>{mnuInsThrRune, "mnuInsThrRune", "Three Rune Spread", mnuInstruct},
    MenuRow<Menu>{mnuInsRuneCross, "mnuInsRuneCross", "Runic Cross", mnuInstruct},
    MenuRow<Menu>{mnuInsThrLife, "mnuInsThrLife", "Three Life Spread", mnuInstruct},
    MenuRow<Menu>{mnuInsUseRunes, "mnuInsUseRunes", "Using Runes", mnuInstruct},
    MenuRow<Menu>{mnuRuneHistory, "mnuRuneHistory", "History of Runes", mnuInstruct},
    MenuRow<Menu>{mnuAbout, "mnuAbout", "&About", mnuHelp},
};
static_assert(kOwnMenus.size() == kMenuCount);
static_assert(rowsInIdOrder(kOwnMenus), "each menu row stands at its id");

// The whole menu bar in menu order: the Positions items, in the order the Positions menu lists
// them, after mnuPositions, and the Spread items after mnuSpread.
constexpr std::size_t menuRow(Menu menu) {
    // A Menu value counts only the window's own entries, so those after an inserted block shift by
    // its length. With P position items and S spreads, mnuPositions stays at row 6, mnuSpread goes
    // from 7 to 7 + P, and mnuHelp from 8 to 8 + P + S. The comparisons are strict because each
    // block follows the menu that owns it.
    auto row = static_cast<std::size_t>(menu);
    if (menu > mnuPositions) {
        row += kNamedPositionCount;
    }
    if (menu > mnuSpread) {
        row += kSpreadRows.size();
    }
    return row;
}
constexpr std::size_t positionItemRow(PositionId id) {
    // menuOrder counts from 1, so no 1 is added: order 1 gives row 7, just below mnuPositions at
    // row 6. The named positions need the distinct orders 1 to kNamedPositionCount; a repeated one
    // would overwrite an item and leave a row empty.
    return menuRow(mnuPositions) + static_cast<std::size_t>(kPositionRows[index(id)].menuOrder);
}
constexpr std::size_t spreadItemRow(SpreadKind kind) {
    // SpreadKind counts from 0, hence the added 1, without which the first spread would land on
    // mnuSpread itself.
    return menuRow(mnuSpread) + 1 + static_cast<std::size_t>(kind);
}

inline constexpr std::size_t kAllMenuCount = kMenuCount + kNamedPositionCount + kSpreadRows.size();

inline constexpr std::array<MenuRow<Row>, kAllMenuCount> kMenus = [] {
    std::array<MenuRow<Row>, kAllMenuCount> rows{};
    for (const MenuRow<Menu>& own : kOwnMenus) {
        const std::size_t row = menuRow(own.id);
        // The parent has to be translated as well as the id, since both are Menu values and the
        // finished table is numbered by Row. Top-level menus have no parent and keep nullopt.
        rows[row] = {
            Row{row},    own.name,
            own.caption, own.parent ? std::optional(Row{menuRow(*own.parent)}) : std::nullopt,
            own.kind,    own.visible};
    }
    for (const SpreadPosition& position : kPositionRows) {
        // An unnamed position has no item, and its menuOrder must not be used to pick a row.
        if (position.isNamed()) {
            const std::size_t row = positionItemRow(position.id);
            // All spreads' positions are listed under the one menu; showPositionsItemsOf later
            // shows only those of the chosen spread.
            rows[row] = {Row{row}, position.item, position.menuCaption(),
                         Row{menuRow(mnuPositions)}};
        }
    }
    for (const SpreadInfo& spread : kSpreadRows) {
        const std::size_t row = spreadItemRow(spread.kind);
        rows[row] = {Row{row}, spread.item, spread.itemCaption, Row{menuRow(mnuSpread)}};
    }
    return rows;
}();
// Also guards the menuOrder values, since a repeated or skipped order leaves a row that does not
// carry its own number.
static_assert(rowsInIdOrder(kMenus), "each menu row stands at its id");

// The help panels with their menu items and built-in texts, in menu order.
struct HelpPanelDesign {
    HelpPanel id;
    Control box;
    // A Menu value, not a row of kMenus: menuRow turns it into one. The box's Control value, by
    // contrast, is already its row in kControls.
    Menu item;
    std::string_view textKey;
};

inline constexpr std::array kHelpPanels{
    HelpPanelDesign{HelpPanel::OdinsRune, txtHelpOdin, mnuInsOdin, "odins-rune"},
    HelpPanelDesign{HelpPanel::ThreeRune, txtHelpThrRune, mnuInsThrRune, "three-rune-spread"},
    HelpPanelDesign{HelpPanel::RunicCross, txtHelpRuneCross, mnuInsRuneCross, "runic-cross"},
    HelpPanelDesign{HelpPanel::ThreeLife, txtHelpThrLife, mnuInsThrLife, "three-life-spread"},
    HelpPanelDesign{HelpPanel::UsingRunes, txtHelpUseRunes, mnuInsUseRunes, "using-runes"},
    HelpPanelDesign{HelpPanel::History, txtRuneHistory, mnuRuneHistory, "rune-history"},
};
// A HelpPanel added without its row here stops the build, so each panel has a box, a menu item and
// a text key.
static_assert(kHelpPanels.size() == kHelpPanelCount);
static_assert(rowsInIdOrder(kHelpPanels), "each help panel row stands at its id");

}  // namespace skelmora::rune_main_design
