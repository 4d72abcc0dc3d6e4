// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QWidget>

#include "ui/print/prn_spread_design.h"
#include "ui/toolkit/forms/control_placer.h"
#include "ui/toolkit/forms/form_builder.h"
#include "ui/toolkit/printing/page_printer.h"

namespace skelmora {

class CaptionLabel;

// The print page: laid out like the sheet it is printed on and never shown. A print fills its
// labels and captures it; it is unloaded after every print, so each print starts from its design.
class PrnSpread final : public QWidget {
    Q_OBJECT

public:
    using Control = prn_spread_design::Control;

    explicit PrnSpread(QWidget* parent = nullptr);

    CaptionLabel* label(Control control) const;
    // The page's client area, which carries the labels.
    QWidget* surface() const;
    // The page as it is laid out now, ready for the printer.
    PrintedPage capture() const;

private:
    static constexpr std::size_t kControlCount = prn_spread_design::kControls.size();

    ControlPlacer placer_;
    Controls<Control, kControlCount> controls_;
};

}  // namespace skelmora
