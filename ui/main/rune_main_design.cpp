/*
 * Turns the spread catalogue and the help panel table into two lists, the board's controls and the
 * menu entries. The menu list is flat: an entry names its parent by index, so a parent has to be
 * added before its children. The layout also records the index at which each menu, position,
 * spread and help item landed, so that an item can be found without searching.
 */
#include "ui/main/rune_main_design.h"

namespace skelmora::rune_main_design {

// All the pictures come first, then the labels, both in catalogue order. Everything starts hidden,
// and DoCastRunes shows the controls of the chosen spread.
std::vector<ControlDesign> boardControls() {
    std::vector<ControlDesign> controls;
    for (const SpreadPosition& position : SpreadCatalogue::allPositions()) {
        controls.push_back({.kind = ControlKind::Picture,
                            .name = position.image,
                            .place = position.imagePlace,
                            .visible = false,
                            .fit = PictureFit::Stretch});
    }
    for (const SpreadPosition& position : SpreadCatalogue::allPositions()) {
        // A position without a label adds no row, so a label's place among the labels can differ
        // from its position's id. The check also guards the dereference of labelPlace below.
        if (!position.hasLabel()) {
            continue;
        }
        const bool threeLife = position.spread == SpreadKind::ThreeLife;
        controls.push_back({.kind = ControlKind::Label,
                            .name = position.label,
                            .place = *position.labelPlace,
                            .caption = position.name,
                            .font = kSystemBold,
                            .foreground = SpreadCatalogue::spread(position.spread).baseColour,
                            .visible = false,
                            .align = TextAlign::Centre,
                            .wordWrap = threeLife});
    }
    return controls;
}

MenuLayout menuLayout() {
    MenuLayout layout;
    // A position that the Positions menu order leaves out keeps -1, which is no valid index.
    layout.positionItems.fill(-1);
    auto& entries = layout.entries;
    // Returns the new entry's index, which stays valid as the list grows. File gets 0, its five
    // items 1 to 5 with parent 0, and Positions 6.
    const auto add = [&entries](MenuDesign design) {
        entries.push_back(design);
        return static_cast<int>(entries.size()) - 1;
    };
    const auto menu = [&layout](Menu id) -> int& { return layout.menus[static_cast<int>(id)]; };

    // No item has a shortcut key; '&' marks the access key.
    menu(Menu::mnuFile) = add({"mnuFile", "&File", -1, MenuKind::Menu});
    const int file = menu(Menu::mnuFile);
    menu(Menu::mnuView) = add({"mnuView", "&View the Runes", file});
    menu(Menu::mnuPrint) = add({"mnuPrint", "&Print Spread", file});
    menu(Menu::mnuSave) = add({"mnuSave", "&Save Spread", file});
    menu(Menu::mnuLoad) = add({"mnuLoad", "&Load Spread", file});
    menu(Menu::mnuExit) = add({"mnuExit", "E&xit", file});

    menu(Menu::mnuPositions) = add({"mnuPositions", "Positions", -1, MenuKind::Menu, false});
    for (PositionId id : SpreadCatalogue::positionsMenuOrder()) {
        const SpreadPosition& position = SpreadCatalogue::position(id);
        layout.positionItems[static_cast<int>(id)] =
            add({position.menuItem, position.menuCaption, menu(Menu::mnuPositions)});
    }

    menu(Menu::mnuSpread) = add({"mnuSpread", "&Spread", -1, MenuKind::Menu});
    for (const SpreadInfo& spread : SpreadCatalogue::spreads()) {
        layout.spreadItems[static_cast<int>(spread.kind)] =
            add({spread.menuItem, spread.menuCaption, menu(Menu::mnuSpread)});
    }

    menu(Menu::mnuHelp) = add({"mnuHelp", "&Help", -1, MenuKind::Menu});
    const int help = menu(Menu::mnuHelp);
    menu(Menu::mnuInfo) = add({"mnuInfo", "In&fo", help});
    // Both an item of Help and the parent of the help panel items.
    menu(Menu::mnuInstruct) = add({"mnuInstruct", "&Instructions", help, MenuKind::Menu});
    for (std::size_t i = 0; i < kHelpPanels.size(); ++i) {
        layout.helpItems[i] =
            add({kHelpPanels[i].menuItem, kHelpPanels[i].menuCaption, menu(Menu::mnuInstruct)});
    }
    menu(Menu::mnuAbout) = add({"mnuAbout", "&About", help});
    return layout;
}

}  // namespace skelmora::rune_main_design
