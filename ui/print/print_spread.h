// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "ui/main/rune_main.h"
#include "ui/main/services.h"
#include "ui/print/prn_spread.h"
#include "ui/toolkit/forms/window_slot.h"
#include "ui/toolkit/printing/system_paper.h"

namespace skelmora {

// File > Print Spread: the reading of the current cast, one page for Odins Rune and one page per
// position, in the order of the Positions menu, for the other spreads, all in one job. Without a
// cast it says so; a caption that names no spread prints nothing. Where nothing can be printed
// now it says why and offers a PDF file on the system's paper. The page window is unloaded at
// the end whatever happened, so the next print starts from its design.
void printSpreadReport(RuneMain& main, WindowSlot<PrnSpread>& page, const Services& services,
                       const PaperSetting& paper);

}  // namespace skelmora
