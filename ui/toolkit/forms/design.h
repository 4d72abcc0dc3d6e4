// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <optional>
#include <string_view>

#include "core/rgb.h"
#include "core/rows_in_id_order.h"
#include "core/twip_rect.h"
#include "ui/toolkit/controls/looks.h"

namespace skelmora {

enum class ControlKind { Picture, Label, Button, TextBox, ComboBox };

// One control of a window's design, without its id.
struct ControlLook {
    ControlKind kind = ControlKind::Label;
    std::string_view name;
    TwipRect place;
    std::string_view caption = {};
    FontDesign font = {};
    std::optional<Rgb> foreground = std::nullopt;
    std::optional<Rgb> background = std::nullopt;  // none: transparent, or the platform's own
    bool visible = true;
    PictureFit fit = PictureFit::Stretch;
    std::string_view picture = {};  // resource path
    TextAlign align = TextAlign::Left;
    bool wordWrap = false;
    bool growsDownward = false;  // a label that keeps its width and grows to fit its text
};

// A row of a window's control table, listed front to back. Its id is its index in the table,
// which `rowsInIdOrder` lets each table check at compile time.
template <class Id>
struct ControlRow {
    Id id;
    ControlLook look;
};

enum class MenuKind { Menu, Item };

// One entry of a menu bar; `parent` is an earlier Menu entry of the same table, none for the bar.
template <class Id>
struct MenuRow {
    Id id;
    std::string_view name;
    std::string_view caption;
    std::optional<Id> parent = std::nullopt;
    MenuKind kind = MenuKind::Item;
    bool visible = true;
};

template <class Id>
struct TimerRow {
    Id id;
    std::string_view name;
    int intervalMs;
    bool enabled;
};

enum class Frame { Sizeable, FixedSingle, None };

// The window itself: everything the platform needs before its first showing.
struct WindowDesign {
    std::string_view caption;
    TwipRect place;  // on the screen; width and height are the client area's
    Rgb background;
    std::string_view picture = {};  // drawn at its own size from the top-left corner
    std::string_view icon = {};
    Frame frame = Frame::Sizeable;
    bool minimizeButton = true;
    bool maximizeButton = true;
    bool inTaskbar = true;
    FontDesign font = {};
};

}  // namespace skelmora
