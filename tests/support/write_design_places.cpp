// SPDX-License-Identifier: GPL-3.0-or-later
// Writes the main window's design from main_window_design.h and runes.h, and the program's
// messages, for the scripts that check the built program on a screen and over AT-SPI:
//   size WIDTH HEIGHT                         the design size in twips
//   NAME LEFT TOP WIDTH HEIGHT MOVES          a control's place; MOVES is "both" or "down"
//   spread|ITEM|CAPTION|BASE|HIGHLIGHT|STONES|LABELS|NAMES
//                                             a spread, in Spread menu order: its menu item, its
//                                             caption, its labels' colours ("R G B"), and its
//                                             stones, labels and position names in reading order
//                                             (space-separated, names '/'-separated)
//   rune|ENTRY|NAME|MEANING                   a rune state, in the viewer list's order
//   help|BOX|ITEM|CAPTION                     a help text, in the Instructions menu's order: its
//                                             text box, its menu item and the item's caption
//   message|NAME|question or notice|TEXT      a message of the program's inventory, its
//                                             arguments as %1, %2, its line breaks as \n
#include <cstdio>
#include <fstream>
#include <string>

#include "core/messages.h"
#include "tests/support/main_window_design.h"
#include "tests/support/runes.h"

namespace {

std::string colour(skelmora::Rgb rgb) {
    return std::to_string(rgb.red) + ' ' + std::to_string(rgb.green) + ' ' +
           std::to_string(rgb.blue);
}

}  // namespace

int main(int argc, char* argv[]) {
    using namespace skelmora::testing;
    if (argc != 2) {
        std::fputs("usage: write_design_places FILE\n", stderr);
        return 2;
    }
    std::ofstream out(argv[1]);
    out << "size " << kMainDesignWidth << ' ' << kMainDesignHeight << '\n';
    for (const DesignPlace& control : kMainDesignPlaces) {
        const skelmora::TwipRect& at = control.place;
        out << control.name << ' ' << at.left << ' ' << at.top << ' ' << at.width << ' '
            << at.height << ' ' << (control.moves == Moves::Both ? "both" : "down") << '\n';
    }
    for (const DesignSpread& spread : kDesignSpreads) {
        std::string stones;
        std::string labels;
        std::string names;
        for (const DesignPosition& position : kDesignPositions) {
            if (position.spread != spread.kind) {
                continue;
            }
            stones += (stones.empty() ? "" : " ") + std::string(position.image);
            if (!position.label.empty()) {
                labels += (labels.empty() ? "" : " ") + std::string(position.label);
                names += (names.empty() ? "" : "/") + std::string(position.name);
            }
        }
        out << "spread|" << spread.item << '|' << spread.identifier << '|' << colour(spread.base)
            << '|' << colour(spread.highlight) << '|' << stones << '|' << labels << '|' << names
            << '\n';
    }
    for (const DesignRune& rune : kDesignRunes) {
        out << "rune|" << rune.entry << '|' << rune.name << '|' << rune.meaning << '\n';
    }
    for (const DesignHelpText& help : kDesignHelpTexts) {
        out << "help|" << help.box << '|' << help.item << '|' << help.caption << '\n';
    }
    for (const skelmora::MessageRow& message : skelmora::kMessages) {
        std::string text;
        for (std::size_t at = 0; at < message.text.size(); ++at) {
            if (message.text.compare(at, 2, "\r\n") == 0) {
                text += "\\n";
                ++at;
            } else {
                text += message.text[at];
            }
        }
        out << "message|" << message.name << '|' << (message.question ? "question" : "notice")
            << '|' << text << '\n';
    }
    out.close();
    return out ? 0 : 1;
}
