// SPDX-License-Identifier: GPL-3.0-or-later
// Writes the main window's design places from main_window_design.h for the end-to-end test,
// which checks them on the screen: first "size WIDTH HEIGHT", the design size in twips, then a
// line for each control, "NAME LEFT TOP WIDTH HEIGHT MOVES", MOVES being "both" or "down".
#include <cstdio>
#include <fstream>

#include "tests/support/main_window_design.h"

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
    out.close();
    return out ? 0 : 1;
}
