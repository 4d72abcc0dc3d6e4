#pragma once

#include <optional>
#include <string_view>

#include "core/rgb.h"
#include "core/twip_rect.h"

namespace skelmora {

enum class ControlKind { Picture, Label, Button, TextBox };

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
};

enum class PictureFit { Stretch, Natural };
enum class TextAlign { Left, Centre };

// One control of a window's design. Tables of these are listed front to back.
struct ControlDesign {
    ControlKind kind = ControlKind::Label;
    std::string_view name;
    TwipRect place;
    std::string_view caption = {};
    FontDesign font = {};
    std::optional<Rgb> foreground = std::nullopt;
    std::optional<Rgb> background = std::nullopt;  // none: transparent
    bool visible = true;
    PictureFit fit = PictureFit::Stretch;
    std::string_view picture = {};  // resource path
    TextAlign align = TextAlign::Left;
    bool wordWrap = false;
};

enum class MenuKind { Menu, Item };

// One entry of a menu bar. `parent` indexes an earlier Menu entry of the same table, or is -1 for
// the menu bar itself.
struct MenuDesign {
    std::string_view name;
    std::string_view caption;
    int parent = -1;
    MenuKind kind = MenuKind::Item;
    bool visible = true;
};

}  // namespace skelmora
