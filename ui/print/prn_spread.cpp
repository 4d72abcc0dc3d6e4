// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/print/prn_spread.h"

#include "ui/toolkit/controls/caption_label.h"

namespace skelmora {

namespace design = prn_spread_design;

PrnSpread::PrnSpread(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("PrnSpread"));
    controls_ = buildForm(*this, design::kWindow, design::kControls, placer_);
}

CaptionLabel* PrnSpread::label(Control control) const {
    return controls_.get<CaptionLabel>(control);
}

QWidget* PrnSpread::surface() const {
    // The labels are built on the client area, so the title's parent is that area.
    return label(Control::lblTitle)->parentWidget();
}

PrintedPage PrnSpread::capture() const {
    // The size is the design's 11490 by 7365, not the widget's current one, so a long
    // interpretation does not enlarge it.
    return capturePage(*surface(), placer_, design::kWindow.place.width,
                       design::kWindow.place.height);
}

}  // namespace skelmora
