// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <optional>

#include "core/cast_slots.h"
#include "core/rune_catalogue.h"
#include "ui/toolkit/dialogs/dialog_window.h"
#include "ui/toolkit/forms/control_placer.h"
#include "ui/toolkit/forms/form_builder.h"
#include "ui/toolkit/forms/window_slot.h"
#include "ui/viewer/information_design.h"

namespace skelmora {

class CaptionLabel;
class RuneMain;
class SortedComboBox;

// The rune viewer: a list of the 41 rune states by name. It shows nothing itself; the chosen
// rune appears on the main window's board and reading panel, which it borrows while open and
// gives back, with the cast slots, when it closes. The list itself tells screen readers the
// reading of the rune chosen.
class Information : public DialogWindow {
    Q_OBJECT

public:
    using Control = information_design::Control;

    // Loading: the design state, then the load steps against `main`, which also owns the window.
    explicit Information(RuneMain& main);

    void DoRememberRunes();
    void DoReplaceRunes();
    void GetViewRune();
    void DoInterpInit();
    void DoViewInit();

    // rune1 .. rune6: the main window's slots as they were when the viewer opened.
    const CastSlots& rune() const { return rune_; }

    CaptionLabel* label1() const;
    SortedComboBox* combo1() const;

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    static constexpr std::size_t kControlCount = information_design::kControls.size();

    void fillList();
    void comboClicked();
    // The rune named in the text field, if the text is one of the list's entries.
    std::optional<RuneEntry> runeInTextField() const;

    RuneMain& main_;
    CastSlots rune_;
    ControlPlacer placer_;
    Controls<Control, kControlCount> controls_;
};

// File > View the Runes: clears the main window's board and shows the viewer, loaded afresh,
// modal to the whole program. It returns at once; closing the viewer finishes the job.
void openViewer(RuneMain& main, WindowSlot<Information>& viewer);

}  // namespace skelmora
