// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <array>

#include "ui/toolkit/forms/design.h"

namespace skelmora::help_info_design {

inline constexpr WindowDesign kWindow{
    .caption = "HelpInfo Form",   // never shown: the window has no title bar
    .place = {0, 0, 6690, 6090},  // its load centres it
    .background = kBlack,
    .icon = ":/icon/skelmora.ico",
    .frame = Frame::None,
    .inTaskbar = false,
    .font = {FontFace::MsSansSerif, 8.25, true, false},
};

// Front to back.
enum class Control { Command1, Label1, Image3, Image1, Image2 };

using enum Control;

inline constexpr std::array kControls{
    ControlRow<Control>{Command1,
                        {.kind = ControlKind::Button,
                         .name = "Command1",
                         .place = {5745, 5640, 855, 360},
                         .caption = "&OK",
                         .font = {FontFace::MsSansSerif, 8.25, false, false}}},
    ControlRow<Control>{Label1,
                        {.kind = ControlKind::Label,
                         .name = "Label1",
                         .place = {105, 1890, 6465, 300},
                         .caption = "Skelmora Version 4.0",
                         .font = {FontFace::MsSansSerif, 9.75, true, false},
                         .foreground = Rgb{0, 192, 0},
                         .align = TextAlign::Centre}},
    ControlRow<Control>{Image3,
                        {.kind = ControlKind::Picture,
                         .name = "Image3",
                         .place = {-60, 1890, 6780, 4200},
                         .fit = PictureFit::Natural,
                         .picture = ":/about/backdrop.jpg"}},
    ControlRow<Control>{Image1,
                        {.kind = ControlKind::Picture,
                         .name = "Image1",
                         .place = {-1800, 30, 1890, 1890},
                         .fit = PictureFit::Stretch,
                         .picture = ":/about/glider1.jpg"}},
    ControlRow<Control>{Image2,
                        {.kind = ControlKind::Picture,
                         .name = "Image2",
                         .place = {-1200, 300, 1245, 1305},
                         .visible = false,
                         .fit = PictureFit::Stretch,
                         .picture = ":/about/glider2.jpg"}},
};
static_assert(rowsInIdOrder(kControls), "each control row stands at its id");

enum class Timer { Timer1 };

inline constexpr std::array kTimers{
    TimerRow<Timer>{Timer::Timer1, "Timer1", 30, true},  // one step of the gliders
};
static_assert(rowsInIdOrder(kTimers), "each timer row stands at its id");

// The animation, in twips: each tick moves both gliders right by one step. When the first
// reaches kSecondEnters the second starts again from kSecondStart; when the first reaches
// kFirstLeaves it goes back to its design left.
inline constexpr int kStep = 30;
inline constexpr int kSecondEnters = 2640;
inline constexpr int kSecondStart = -1400;
inline constexpr int kFirstLeaves = 6600;

}  // namespace skelmora::help_info_design
