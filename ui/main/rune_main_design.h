// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <array>
#include <optional>
#include <string_view>

#include "core/spread_catalogue.h"
#include "ui/toolkit/design.h"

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

// Every control of the window, front to back.
enum class Control {
    txtHelpOdin,
    txtHelpThrRune,
    txtHelpRuneCross,
    txtHelpThrLife,
    txtHelpUseRunes,
    txtRuneHistory,
    lblMeaning,
    lblRuneName,
    lblInterp,
    imgIntrp,
    imgReadBak,
    Command1,
    lblThrRuneAct,
    lblThrRuneChal,
    lblThrRuneOvr,
    lblRcNow,
    lblRcPast,
    lblRcFuture,
    lblRcFound,
    lblRcChal,
    lblRcOut,
    lblThrLfBirth,
    lblThrLfPresent,
    lblThrLfFutLf,
    lblThrLfPastInc,
    lblThrLfFutInc,
    imgRune1,
    imgThrRuneAct,
    imgThrRuneChal,
    imgThrRuneOvr,
    imgRcNow,
    imgRcPast,
    imgRcFuture,
    imgRcFound,
    imgRcChal,
    imgRcOut,
    imgThrLfBirth,
    imgThrLfPresent,
    imgThrLfFutLf,
    imgThrLfPastInc,
    imgThrLfFutInc,
};

inline constexpr FontDesign kSystemBold{FontFace::System, 9.75, true, false};
inline constexpr Rgb kHelpBackground{138, 193, 234};

constexpr ControlRow<Control> helpBox(Control id, std::string_view name) {
    return {id,
            {.kind = ControlKind::TextBox,
             .name = name,
             .place = {5025, 405, 3990, 5505},
             .font = {FontFace::SansNarrow, 8.25, false, false},
             .background = kHelpBackground,
             .visible = false}};
}

constexpr ControlRow<Control> positionLabel(Control id, std::string_view name, TwipRect place,
                                            std::string_view caption, Rgb colour,
                                            bool wordWrap = false) {
    return {id,
            {.kind = ControlKind::Label,
             .name = name,
             .place = place,
             .caption = caption,
             .font = kSystemBold,
             .foreground = colour,
             .visible = false,
             .align = TextAlign::Centre,
             .wordWrap = wordWrap}};
}

constexpr ControlRow<Control> positionImage(Control id, std::string_view name, TwipRect place) {
    return {id,
            {.kind = ControlKind::Picture,
             .name = name,
             .place = place,
             .visible = false,
             .fit = PictureFit::Stretch}};
}

using enum Control;

inline constexpr std::array kControls{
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
    positionLabel(lblThrRuneAct, "lblThrRuneAct", {210, 3795, 1170, 405}, "Action", kRed),
    positionLabel(lblThrRuneChal, "lblThrRuneChal", {1860, 3800, 1170, 405}, "Challenge", kRed),
    positionLabel(lblThrRuneOvr, "lblThrRuneOvr", {3510, 3795, 1170, 405}, "Overview", kRed),
    positionLabel(lblRcNow, "lblRcNow", {2145, 4365, 585, 270}, "Now", kGreen),
    positionLabel(lblRcPast, "lblRcPast", {3885, 3600, 630, 270}, "Past", kGreen),
    positionLabel(lblRcFuture, "lblRcFuture", {330, 3600, 705, 270}, "Future", kGreen),
    positionLabel(lblRcFound, "lblRcFound", {1845, 5970, 1185, 270}, "Foundation", kGreen),
    positionLabel(lblRcChal, "lblRcChal", {1905, 2715, 1065, 270}, "Challenge", kGreen),
    positionLabel(lblRcOut, "lblRcOut", {1950, 1185, 945, 270}, "Outcome", kGreen),
    // The Three Life labels wrap; those 510 twips high have room for two lines.
    positionLabel(lblThrLfBirth, "lblThrLfBirth", {3660, 3645, 1155, 510}, "Birth and Childhood",
                  kBlue, true),
    positionLabel(lblThrLfPresent, "lblThrLfPresent", {1935, 3645, 1020, 330}, "Present", kBlue,
                  true),
    positionLabel(lblThrLfFutLf, "lblThrLfFutLf", {75, 3645, 1155, 510}, "Future in This Life",
                  kBlue, true),
    positionLabel(lblThrLfPastInc, "lblThrLfPastInc", {1770, 5715, 1365, 510}, "Past Incarnation",
                  kBlue, true),
    positionLabel(lblThrLfFutInc, "lblThrLfFutInc", {1875, 1485, 1155, 510}, "Future Incarnation",
                  kBlue, true),
    positionImage(imgRune1, "imgRune1", {1560, 1680, 1800, 2400}),
    positionImage(imgThrRuneAct, "imgThrRuneAct", {345, 2505, 900, 1200}),
    positionImage(imgThrRuneChal, "imgThrRuneChal", {2000, 2500, 900, 1200}),
    positionImage(imgThrRuneOvr, "imgThrRuneOvr", {3645, 2505, 900, 1200}),
    positionImage(imgRcNow, "imgRcNow", {2040, 3240, 795, 1095}),
    positionImage(imgRcPast, "imgRcPast", {3795, 2490, 795, 1095}),
    positionImage(imgRcFuture, "imgRcFuture", {285, 2490, 795, 1095}),
    positionImage(imgRcFound, "imgRcFound", {2040, 4845, 795, 1095}),
    positionImage(imgRcChal, "imgRcChal", {2040, 1650, 795, 1095}),
    positionImage(imgRcOut, "imgRcOut", {2040, 75, 795, 1095}),
    positionImage(imgThrLfBirth, "imgThrLfBirth", {3795, 2370, 900, 1200}),
    positionImage(imgThrLfPresent, "imgThrLfPresent", {1995, 2370, 900, 1200}),
    positionImage(imgThrLfFutLf, "imgThrLfFutLf", {195, 2370, 900, 1200}),
    positionImage(imgThrLfPastInc, "imgThrLfPastInc", {1995, 4470, 900, 1200}),
    positionImage(imgThrLfFutInc, "imgThrLfFutInc", {2025, 210, 900, 1200}),
};
static_assert(rowsInIdOrder(kControls), "each control row stands at its id");

enum class Menu {
    mnuFile,
    mnuView,
    mnuPrint,
    mnuSave,
    mnuLoad,
    mnuExit,
    mnuPositions,
    mnuOverview,
    mnuThrRuneChal,
    mnuAction,
    mnuNow,
    mnuPast,
    mnuFuture,
    mnuFoundation,
    mnuChallenge,
    mnuOutcome,
    mnuBirthChild,
    mnuPresent,
    mnuFutLf,
    mnuPastInc,
    mnuFutInc,
    mnuSpread,
    mnuOdin,
    mnuThrRune,
    mnuRuneCrs,
    mnuThrLife,
    mnuHelp,
    mnuInfo,
    mnuInstruct,
    mnuInsOdin,
    mnuInsThrRune,
    mnuInsRuneCross,
    mnuInsThrLife,
    mnuInsUseRunes,
    mnuRuneHistory,
    mnuAbout,
};

using enum Menu;
using MenuDesign = MenuRow<Menu>;
inline constexpr auto kMenu = MenuKind::Menu;

// No item has a shortcut key; '&' marks the access key.
inline constexpr std::array kMenus{
    MenuDesign{mnuFile, "mnuFile", "&File", std::nullopt, kMenu},
    MenuDesign{mnuView, "mnuView", "&View the Runes", mnuFile},
    MenuDesign{mnuPrint, "mnuPrint", "&Print Spread", mnuFile},
    MenuDesign{mnuSave, "mnuSave", "&Save Spread", mnuFile},
    MenuDesign{mnuLoad, "mnuLoad", "&Load Spread", mnuFile},
    MenuDesign{mnuExit, "mnuExit", "E&xit", mnuFile},
    MenuDesign{mnuPositions, "mnuPositions", "Positions", std::nullopt, kMenu, false},
    MenuDesign{mnuOverview, "mnuOverview", "Overview", mnuPositions},
    MenuDesign{mnuThrRuneChal, "mnuThrRuneChal", "Challenge", mnuPositions},
    MenuDesign{mnuAction, "mnuAction", "Action", mnuPositions},
    MenuDesign{mnuNow, "mnuNow", "Now", mnuPositions},
    MenuDesign{mnuPast, "mnuPast", "Past", mnuPositions},
    MenuDesign{mnuFuture, "mnuFuture", "Future", mnuPositions},
    MenuDesign{mnuFoundation, "mnuFoundation", "Foundation", mnuPositions},
    MenuDesign{mnuChallenge, "mnuChallenge", "Challenge", mnuPositions},
    MenuDesign{mnuOutcome, "mnuOutcome", "Outcome", mnuPositions},
    MenuDesign{mnuBirthChild, "mnuBirthChild", "Birth and Childhood", mnuPositions},
    MenuDesign{mnuPresent, "mnuPresent", "Present", mnuPositions},
    // The item reads "this" where the label reads "This".
    MenuDesign{mnuFutLf, "mnuFutLf", "Future in this Life", mnuPositions},
    MenuDesign{mnuPastInc, "mnuPastInc", "Past Incarnation", mnuPositions},
    MenuDesign{mnuFutInc, "mnuFutInc", "Future Incarnation", mnuPositions},
    MenuDesign{mnuSpread, "mnuSpread", "&Spread", std::nullopt, kMenu},
    MenuDesign{mnuOdin, "mnuOdin", "Odins Rune", mnuSpread},
    // Two blanks here; choosing it still sets the caption "Three Rune Spread".
    MenuDesign{mnuThrRune, "mnuThrRune", "Three  Rune Spread", mnuSpread},
    MenuDesign{mnuRuneCrs, "mnuRuneCrs", "Runic Cross", mnuSpread},
    MenuDesign{mnuThrLife, "mnuThrLife", "Three Life Spread", mnuSpread},
    MenuDesign{mnuHelp, "mnuHelp", "&Help", std::nullopt, kMenu},
    MenuDesign{mnuInfo, "mnuInfo", "In&fo", mnuHelp},
    MenuDesign{mnuInstruct, "mnuInstruct", "&Instructions", mnuHelp, kMenu},
    MenuDesign{mnuInsOdin, "mnuInsOdin", "Odins Rune", mnuInstruct},
    MenuDesign{mnuInsThrRune, "mnuInsThrRune", "Three Rune Spread", mnuInstruct},
    MenuDesign{mnuInsRuneCross, "mnuInsRuneCross", "Runic Cross", mnuInstruct},
    MenuDesign{mnuInsThrLife, "mnuInsThrLife", "Three Life Spread", mnuInstruct},
    MenuDesign{mnuInsUseRunes, "mnuInsUseRunes", "Using Runes", mnuInstruct},
    MenuDesign{mnuRuneHistory, "mnuRuneHistory", "History of Runes", mnuInstruct},
    MenuDesign{mnuAbout, "mnuAbout", "&About", mnuHelp},
};
static_assert(rowsInIdOrder(kMenus), "each menu row stands at its id");

// Each spread's Spread menu item and the colours of its position labels.
struct SpreadDesign {
    SpreadKind kind;
    Menu item;
    Rgb base;
    Rgb highlight;
};

inline constexpr std::array kSpreads{
    SpreadDesign{SpreadKind::OdinsRune, mnuOdin, kBlack, kBlack},  // it has no label
    SpreadDesign{SpreadKind::ThreeRune, mnuThrRune, kRed, kWhite},
    SpreadDesign{SpreadKind::RunicCross, mnuRuneCrs, kGreen, kRed},
    SpreadDesign{SpreadKind::ThreeLife, mnuThrLife, kBlue, kRed},
};
static_assert(kSpreads.size() == SpreadCatalogue::kSpreadCount);
static_assert(rowsInIdOrder(kSpreads, &SpreadDesign::kind), "each spread row stands at its kind");

// Each position's reading operation (by its design name: ShowPositionReading carries them all
// out), its controls and its Positions menu item.
struct PositionDesign {
    PositionId id;
    std::string_view reading;
    Control image;
    std::optional<Control> label;
    std::optional<Menu> item;
};

inline constexpr std::array kPositions{
    PositionDesign{PositionId::OdinsRune, "DoStrChkOdin", imgRune1, std::nullopt, std::nullopt},
    PositionDesign{PositionId::ThreeRuneAction, "DoThrRunAct", imgThrRuneAct, lblThrRuneAct,
                   mnuAction},
    PositionDesign{PositionId::ThreeRuneChallenge, "DoThrRunChal", imgThrRuneChal, lblThrRuneChal,
                   mnuThrRuneChal},
    PositionDesign{PositionId::ThreeRuneOverview, "DoThrRunOvr", imgThrRuneOvr, lblThrRuneOvr,
                   mnuOverview},
    PositionDesign{PositionId::RunicCrossNow, "DoRcNow", imgRcNow, lblRcNow, mnuNow},
    PositionDesign{PositionId::RunicCrossPast, "DoRcPast", imgRcPast, lblRcPast, mnuPast},
    PositionDesign{PositionId::RunicCrossFuture, "DoRcFuture", imgRcFuture, lblRcFuture, mnuFuture},
    PositionDesign{PositionId::RunicCrossFoundation, "DoRcFound", imgRcFound, lblRcFound,
                   mnuFoundation},
    PositionDesign{PositionId::RunicCrossChallenge, "DoRcChal", imgRcChal, lblRcChal, mnuChallenge},
    PositionDesign{PositionId::RunicCrossOutcome, "DoRcOut", imgRcOut, lblRcOut, mnuOutcome},
    PositionDesign{PositionId::ThreeLifeBirth, "DoThrLfBirth", imgThrLfBirth, lblThrLfBirth,
                   mnuBirthChild},
    PositionDesign{PositionId::ThreeLifePresent, "DoThrLfPresent", imgThrLfPresent, lblThrLfPresent,
                   mnuPresent},
    PositionDesign{PositionId::ThreeLifeFutureInThisLife, "DoThrLfFutLf", imgThrLfFutLf,
                   lblThrLfFutLf, mnuFutLf},
    PositionDesign{PositionId::ThreeLifePastIncarnation, "DoThrLfPastInc", imgThrLfPastInc,
                   lblThrLfPastInc, mnuPastInc},
    PositionDesign{PositionId::ThreeLifeFutureIncarnation, "DoThrLfFutInc", imgThrLfFutInc,
                   lblThrLfFutInc, mnuFutInc},
};
static_assert(kPositions.size() == SpreadCatalogue::kPositionCount);
static_assert(rowsInIdOrder(kPositions), "each position row stands at its id");

enum class HelpPanel { OdinsRune, ThreeRune, RunicCross, ThreeLife, UsingRunes, History };

// The six help panels with their menu items and built-in texts, in menu order.
struct HelpPanelDesign {
    HelpPanel id;
    Control box;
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
static_assert(rowsInIdOrder(kHelpPanels), "each help panel row stands at its id");

// The controls Layout moves sideways as well as up and down; every other placed control moves
// only up and down.
inline constexpr std::array kCentredControls{
    imgReadBak,  imgIntrp,       lblInterp,        lblRuneName,    lblMeaning,      imgRune1,
    txtHelpOdin, txtHelpThrRune, txtHelpRuneCross, txtHelpThrLife, txtHelpUseRunes, txtRuneHistory};

}  // namespace skelmora::rune_main_design
