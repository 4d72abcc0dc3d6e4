// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// How a window's design says a control shows its text and its picture: the words the controls
// themselves understand, apart from the rest of the design, which only the form builder reads.

namespace skelmora {

// The design's font names; the toolkit maps them to free fonts that every machine has.
enum class FontFace {
    Default,
    System,
    MsSansSerif,
    TimesNewRoman,
    SansNarrow,  // fits the help texts' 57-character lines into their boxes
};

struct FontDesign {
    FontFace face = FontFace::Default;
    double points = 0;
    bool bold = false;
    bool italic = false;

    friend constexpr bool operator==(const FontDesign&, const FontDesign&) = default;
};

enum class PictureFit { Stretch, Natural };
enum class TextAlign { Left, Centre };

}  // namespace skelmora
