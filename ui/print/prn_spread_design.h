// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <array>

#include "ui/toolkit/forms/design.h"

namespace skelmora::prn_spread_design {

// A sheet of paper, never shown on the screen: only printed.
inline constexpr WindowDesign kWindow{
    .caption = "",
    .place = {0, 0, 11490, 7365},
    .background = kWhite,
    .frame = Frame::None,
    .minimizeButton = false,
    .maximizeButton = false,
    .inTaskbar = false,
};

// Every control of the page, front to back.
enum class Control { lblTitle, lblPos, lblRuneName1, lblMean1, lblInt1 };

constexpr ControlRow<Control> pageLabel(Control id, std::string_view name, TwipRect place,
                                        std::string_view caption, FontDesign font,
                                        TextAlign align) {
    return {id,
            {.kind = ControlKind::Label,
             .name = name,
             .place = place,
             .caption = caption,
             .font = font,
             .foreground = kBlack,
             .align = align}};
}

using enum Control;
inline constexpr auto kTimes = FontFace::TimesNewRoman;

// The captions are placeholders that every print replaces.
inline constexpr std::array kControls{
    pageLabel(lblTitle, "lblTitle", {30, 1035, 11400, 570}, "Title", {kTimes, 24, true, false},
              TextAlign::Centre),
    pageLabel(lblPos, "lblPos", {45, 1950, 11430, 645}, "Position", {kTimes, 18, true, false},
              TextAlign::Centre),
    pageLabel(lblRuneName1, "lblRuneName1", {1440, 2925, 4005, 450}, "RuneName1",
              {kTimes, 20.25, true, true}, TextAlign::Left),
    pageLabel(lblMean1, "lblMean1", {45, 3600, 11400, 450}, "Meaning 1",
              {kTimes, 14.25, true, false}, TextAlign::Centre),
    // The interpretation keeps its width and grows downward to hold its whole text.
    ControlRow<Control>{lblInt1,
                        {.kind = ControlKind::Label,
                         .name = "lblInt1",
                         .place = {1140, 4335, 9180, 330},
                         .caption = "Interpretation 1 Autosize",
                         .font = {kTimes, 14.25, true, true},
                         .foreground = kBlack,
                         .align = TextAlign::Left,
                         .wordWrap = true,
                         .growsDownward = true}},
};
static_assert(rowsInIdOrder(kControls), "each control row stands at its id");

}  // namespace skelmora::prn_spread_design
