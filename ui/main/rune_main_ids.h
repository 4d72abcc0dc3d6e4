// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The ids of the main window's own controls and menu entries, apart from their design (in
// rune_main_design.h), so that a change of the design recompiles only what builds from it. A
// position's stone, label and Positions item, and a spread's Spread item, are reached by the
// position and the spread.

#include <cstddef>

namespace skelmora::rune_main_design {

// The window's controls that are not a position's, front to back; the positions' labels and
// then their stones stand behind them.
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
};
inline constexpr std::size_t kControlCount = static_cast<std::size_t>(Control::Command1) + 1;

// The menu entries that are not a position's or a spread's, in menu order; the Positions items
// follow mnuPositions, the Spread items mnuSpread.
enum class Menu {
    mnuFile,
    mnuView,
    mnuPrint,
    mnuSave,
    mnuLoad,
    mnuExit,
    mnuPositions,
    mnuSpread,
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
inline constexpr std::size_t kMenuCount = static_cast<std::size_t>(Menu::mnuAbout) + 1;

enum class HelpPanel { OdinsRune, ThreeRune, RunicCross, ThreeLife, UsingRunes, History };
inline constexpr std::size_t kHelpPanelCount = static_cast<std::size_t>(HelpPanel::History) + 1;

}  // namespace skelmora::rune_main_design
