// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <array>

#include "ui/toolkit/forms/design.h"

namespace skelmora::timer_form_design {

inline constexpr Rgb kNavy{0, 0, 128};

inline constexpr WindowDesign kWindow{
    .caption = "Timer",           // never shown: the window has no title bar
    .place = {0, 0, 6780, 5430},  // its load centres it
    .background = kNavy,
    .frame = Frame::None,
    .minimizeButton = false,
    .maximizeButton = false,
    .inTaskbar = false,
};

// Front to back.
enum class Control { Label2, Label1, Image1 };

inline constexpr FontDesign kNoticeFont{FontFace::System, 9.75, true, false};

using enum Control;

inline constexpr std::array kControls{
    ControlRow<Control>{Label2,
                        {.kind = ControlKind::Label,
                         .name = "Label2",
                         .place = {525, 2370, 1725, 525},
                         .caption = "Use this time to clear your mind",
                         .font = kNoticeFont,
                         .foreground = kRed,
                         .wordWrap = true}},
    // The notice takes two lines of its box; a label of fixed size wraps its caption.
    ControlRow<Control>{Label1,
                        {.kind = ControlKind::Label,
                         .name = "Label1",
                         .place = {525, 1590, 1650, 570},
                         .caption = "Please Wait, Loading Runes",
                         .font = kNoticeFont,
                         .foreground = kRed,
                         .wordWrap = true}},
    ControlRow<Control>{Image1,
                        {.kind = ControlKind::Picture,
                         .name = "Image1",
                         .place = {15, 15, 6750, 5400},
                         .fit = PictureFit::Natural,
                         .picture = ":/splash/splash.jpg"}},
};
static_assert(rowsInIdOrder(kControls), "each control row stands at its id");

enum class Timer { Timer2, Timer1 };

using enum Timer;

inline constexpr std::array kTimers{
    TimerRow<Timer>{Timer2, "Timer2", 500, true},   // blinks the notice
    TimerRow<Timer>{Timer1, "Timer1", 6000, true},  // the end of the wait
};
static_assert(rowsInIdOrder(kTimers), "each timer row stands at its id");

}  // namespace skelmora::timer_form_design
