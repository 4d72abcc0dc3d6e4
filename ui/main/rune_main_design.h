#pragma once

#include <array>
#include <string_view>
#include <vector>

#include "core/rgb.h"
#include "core/spread_catalogue.h"
#include "core/twip_rect.h"
#include "ui/toolkit/design.h"

namespace skelmora::rune_main_design {

// Placed here before the load centres it; opens maximized.
inline constexpr TwipRect kWindowPlace{1005, 1785, 9300, 6345};
inline constexpr Rgb kBackground = kBlack;
inline constexpr std::string_view kBackgroundPicture = ":/backgrounds/starry-night.jpg";
inline constexpr std::string_view kIcon = ":/icon/skelmora.ico";

inline constexpr FontDesign kSystemBold{FontFace::System, 9.75, true, false};

// The window's own controls, front to back. The board's controls come from the spread catalogue.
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

inline constexpr TwipRect kHelpPlace{5025, 405, 3990, 5505};
inline constexpr Rgb kHelpBackground{138, 193, 234};

inline constexpr ControlDesign helpBox(std::string_view name) {
    return {.kind = ControlKind::TextBox,
            .name = name,
            .place = kHelpPlace,
            .font = {FontFace::SansNarrow, 8.25, false, false},
            .background = kHelpBackground,
            .visible = false};
}

inline constexpr std::array<ControlDesign, 12> kControls{{
    helpBox("txtHelpOdin"),
    helpBox("txtHelpThrRune"),
    helpBox("txtHelpRuneCross"),
    helpBox("txtHelpThrLife"),
    helpBox("txtHelpUseRunes"),
    helpBox("txtRuneHistory"),
    {.kind = ControlKind::Label,
     .name = "lblMeaning",
     .place = {5685, 1140, 2775, 375},
     .font = {FontFace::TimesNewRoman, 12, true, false},
     .foreground = kBlack,
     .visible = false,
     .align = TextAlign::Centre},
    {.kind = ControlKind::Label,
     .name = "lblRuneName",
     .place = {5310, 510, 3435, 495},
     .caption = "Birth and Childhood",
     .font = {FontFace::TimesNewRoman, 18, true, true},
     .foreground = kBlack,
     .visible = false,
     .align = TextAlign::Centre},
    {.kind = ControlKind::Label,
     .name = "lblInterp",
     .place = {5070, 1800, 3855, 4110},
     .font = kSystemBold,
     .foreground = kBlack,
     .visible = false,
     .wordWrap = true},
    {.kind = ControlKind::Picture,
     .name = "imgIntrp",
     .place = {5025, 405, 615, 855},
     .visible = false,
     .fit = PictureFit::Stretch},
    {.kind = ControlKind::Picture,
     .name = "imgReadBak",
     .place = {4900, 315, 4200, 5700},
     .visible = false,
     .fit = PictureFit::Natural,
     .picture = ":/backgrounds/clouds.jpg"},
    {.kind = ControlKind::Button,
     .name = "Command1",
     .place = {120, 5895, 1020, 360},
     .caption = "Cast Runes"},
}};

// The board: every position image and label of the four spreads, hidden, from the catalogue.
std::vector<ControlDesign> boardControls();

// The six help panels with their menu items and built-in texts, in menu order.
struct HelpPanelDesign {
    Control box;
    std::string_view menuItem;
    std::string_view menuCaption;
    std::string_view textKey;
    int length;    // characters, CR LF counted as two
    int lineEnds;  // CR LF pairs
};

inline constexpr std::array<HelpPanelDesign, 6> kHelpPanels{{
    {Control::txtHelpOdin, "mnuInsOdin", "Odins Rune", "odins-rune", 1162, 33},
    {Control::txtHelpThrRune, "mnuInsThrRune", "Three Rune Spread", "three-rune-spread", 1084, 33},
    {Control::txtHelpRuneCross, "mnuInsRuneCross", "Runic Cross", "runic-cross", 934, 31},
    {Control::txtHelpThrLife, "mnuInsThrLife", "Three Life Spread", "three-life-spread", 1098, 34},
    {Control::txtHelpUseRunes, "mnuInsUseRunes", "Using Runes", "using-runes", 4737, 132},
    {Control::txtRuneHistory, "mnuRuneHistory", "History of Runes", "rune-history", 4111, 102},
}};

// Menu items that are not built from the catalogues.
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
    mnuAbout,
};

inline constexpr int kMenuCount = 12;

// The whole menu bar in order, with where each entry of the result sits.
struct MenuLayout {
    std::vector<MenuDesign> entries;
    std::array<int, kMenuCount> menus{};
    std::array<int, kSpreadCount> spreadItems{};
    std::array<int, kPositionCount> positionItems{};  // -1 for Odins Rune's position
    std::array<int, kHelpPanels.size()> helpItems{};
};

MenuLayout menuLayout();

}  // namespace skelmora::rune_main_design
