// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <array>
#include <cstddef>

#include "core/spread_catalogue.h"
#include "ui/toolkit/forms/design.h"

namespace skelmora::information_design {

inline constexpr WindowDesign kWindow{
    .caption = "View the Runes",
    .place = {1515, 2070, 3375, 930},
    // The picture is larger than the client area, so this never shows.
    .background = {192, 192, 192},
    .picture = ":/backgrounds/viewer.bmp",
    .icon = ":/icon/skelmora.ico",
    .frame = Frame::FixedSingle,
    .minimizeButton = false,
    .maximizeButton = false,
    .font = {FontFace::MsSansSerif, 8.25, false, false},
};

// The viewer's left and top edges on the screen while the main window is maximized.
struct ScreenPlace {
    int left;
    int top;
};
inline constexpr ScreenPlace kPlaceOverMaximized{200, 800};

enum class Control { Label1, Combo1 };

inline constexpr FontDesign kSansBold{FontFace::MsSansSerif, 8.25, true, false};
inline constexpr Rgb kDarkBlue{0, 0, 192};

using enum Control;

// Combo1's background is the system's button face, which no fixed colour names; the window sets
// it.
inline constexpr std::array kControls{
    ControlRow<Control>{Label1,
                        {.kind = ControlKind::Label,
                         .name = "Label1",
                         .place = {240, 120, 1215, 255},
                         .caption = "Rune Name",
                         .font = kSansBold,
                         .foreground = kBlack}},
    ControlRow<Control>{Combo1,
                        {.kind = ControlKind::ComboBox,
                         .name = "Combo1",
                         .place = {240, 480, 2370, 315},
                         .caption = "Select a Rune",
                         .font = kSansBold,
                         .foreground = kDarkBlue}},
};
static_assert(rowsInIdOrder(kControls), "each control row stands at its id");

}  // namespace skelmora::information_design
