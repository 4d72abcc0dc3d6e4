// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QMainWindow>
#include <QPixmap>
#include <QPointer>
#include <array>
#include <optional>
#include <vector>

#include "core/cast_slots.h"
#include "core/rune_number.h"
#include "core/spread_catalogue.h"
#include "ui/main/rune_main_ids.h"
#include "ui/main/services.h"
#include "ui/toolkit/controls/pictures.h"
#include "ui/toolkit/forms/control_placer.h"
#include "ui/toolkit/forms/form_builder.h"

class QPushButton;

namespace skelmora {

class Announcement;
class CaptionLabel;
class PictureBox;
class TextBox;

// The main window: it holds the program's state (the caption that names the spread, the six
// cast slots and the interpretation texts), the board of every spread, the reading panel,
// the help panels and the menus. Its behaviour is split by concern: board, reading, help,
// layout, spread files.
class RuneMain : public QMainWindow {
    Q_OBJECT

public:
    using Control = rune_main_design::Control;
    using Menu = rune_main_design::Menu;
    using HelpPanel = rune_main_design::HelpPanel;

    RuneMain(Services services, ProgramWindows& windows, QWidget* parent = nullptr);

    // State, which the other windows read and write in place.
    const QString& formtitle() const { return formtitle_; }
    // Window size in twips at the last layout; wide enough for any screen.
    qint32 oldwidth() const { return oldwidth_; }
    qint32 oldheight() const { return oldheight_; }
    CastSlots& castSlots() { return slots_; }
    const CastSlots& castSlots() const { return slots_; }
    // strUruz .. strOdin: the text installed for a rune number, empty for anything else.
    QString interpretation(int number) const;
    std::optional<SpreadKind> CurrentSpread() const;

    // Board.
    void DoPickRunes();
    void DoResetR();
    void DoClearRunes();
    void DoCastRunes();
    void DoRestoreCol();
    void DoFixPositions();
    void DoClearHelp();
    void ChooseSpread(SpreadKind spread);
    void DoStrInit();

    // Reading panel: one reading operation per position, named in the position table.
    void ShowPositionReading(PositionId position);
    void DoStrChkOdin() { ShowPositionReading(PositionId::OdinsRune); }
    // What reading `positions` one after another leaves behind, with the reading panel kept
    // hidden: each stone shows its slot's rune, the labels their base colours, and the panel the
    // texts and picture of the last one read. The panel is neither shown nor laid out on the way.
    void rereadPositions(const std::vector<PositionId>& positions);
    void DoStoreColors();
    void DoClearInterp();
    void ShowPositionDescription(PositionId position);

    // Help panels.
    void ShowHelpPanel(HelpPanel panel);

    // Layout: keeps the design centred as the window's size changes.
    void DoSize();

    // Spread files.
    void SaveSpread();
    void LoadSpread();

    // Printing, carried out by the program's print page.
    void DoPrintSpread() { windows_.printSpread(); }

    // Puts rune `number`'s picture on a position's stone and says which rune it is to screen
    // readers.
    void placeRune(PositionId position, RuneNumber number);
    // Decodes the pictures of those of `numbers` that no control shows, side by side, ahead of
    // placing them; numbers of no rune are passed over.
    void decodeRunePictures(const std::vector<RuneNumber>& numbers);
    // A rune's reading as screen readers hear it: "Dagaz, Breakthrough. " and its interpretation.
    QString spokenReading(RuneNumber number) const;
    // What a stone tells screen readers after its position's name: its rune's whole reading
    // when that came into view with it (the pointer on it, Tab to it), else the rune alone
    // ("Dagaz, Breakthrough"): the ear gets no text the eye cannot see, nor the same text again.
    void focusArrivedOnStone(PositionId position, Qt::FocusReason reason);
    // After readings shown to no one (a print job's pages), each stone tells its rune alone.
    void tellRunesAlone();
    // "Cast Runes" tells screen readers which runes the board shows, in the order the spread is
    // read: "Runic Cross: Now, Dagaz; Past, Uruz (Reversed); ...".
    void describeBoard();

    // Controls.
    PictureBox* positionImage(PositionId position) const;
    CaptionLabel* positionLabel(PositionId position) const;  // none for Odins Rune
    PictureBox* picture(Control control) const;
    CaptionLabel* label(Control control) const;
    TextBox* helpBox(HelpPanel panel) const;
    QPushButton* castButton() const;
    QAction* menuItem(Menu menu) const;
    QAction* spreadItem(SpreadKind spread) const;
    QAction* positionItem(PositionId position) const;  // none for Odins Rune
    QAction* helpItem(HelpPanel panel) const;
    // Rune `number`'s picture: the one every control showing that rune shares, decoded now if
    // none does.
    QPixmap runePicture(RuneNumber number) const;
    // How many rune pictures are decoded and held now. For the tests, and here because only the
    // store knows it: the controls tell which pictures are in use, this whether the store has let
    // go of every other one; the memory soak takes those held off what it measures.
    std::size_t runePicturesHeld() const { return runePictures_.heldCount(); }
    const Announcement* announcement() const { return announcement_; }
    // Tells screen readers `text` at once, whatever has the focus.
    void announce(const QString& text);
    const ControlPlacer& placer() const { return placer_; }

protected:
    void closeEvent(QCloseEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    static constexpr std::size_t kPositionCount = SpreadCatalogue::kPositionCount;

    void connectEvents();
    void enableKeyboardReading();
    void nameControlsForScreenReaders();
    void load();
    void castRunesClicked();
    void printClicked();
    void pointerOverPosition(PositionId position);
    void pointerOverInterpretation();
    void pointerOverClouds();
    void helpItemChosen(HelpPanel panel);
    void positionsItemChosen(PositionId position);
    void escapePressed();
    void rememberWhereTheFocusIs();
    bool isHelpBox(const QWidget* widget) const;
    bool isReadingFocus(const QWidget* widget) const;
    void giveFocusBack(Qt::FocusReason reason);
    void showPositionsItemsOf(SpreadKind spread);
    void tellWhatTheStoneShows(PositionId position, RuneNumber number);
    void hideReadingPanel();
    enum class ReadingLines { WithMeaning, WithoutMeaning };
    void storeColours(ReadingLines lines);
    void restoreBaseColours();
    bool anyHelpPanelShown() const;
    void setLabelColour(PositionId position, bool highlighted);
    QSize outerSizeInTwips() const;

    Services services_;
    ProgramWindows& windows_;
    QString formtitle_;
    QString getFileName_;  // GetFile's file name: the one the next file dialog starts with
    qint32 oldwidth_ = 0;
    qint32 oldheight_ = 0;
    CastSlots slots_;
    std::array<QString, kRuneCount> interpretations_;
    // Decoded on first use and kept compact for the run; whole while a control shows them.
    mutable PictureStore runePictures_;
    std::array<QString, kPositionCount> descriptions_;

    ControlPlacer placer_;
    Controls<Control, rune_main_design::kControlCount> controls_;
    // Made from the spread catalogue's rows: by position and by spread.
    std::array<PictureBox*, kPositionCount> stones_{};
    std::array<CaptionLabel*, kPositionCount> labels_{};  // none for Odins Rune
    std::array<QAction*, kPositionCount> positionItems_{};
    std::array<QAction*, SpreadCatalogue::kSpreadCount> spreadItems_{};
    std::array<TextBox*, rune_main_design::kHelpPanelCount> helpBoxes_{};
    // Every control in the design's order, which the layout moves.
    std::vector<QWidget*> allControls_;
    MenuItems<Menu, rune_main_design::kMenuCount> menus_;
    Announcement* announcement_ = nullptr;
    // The position whose reading the reading panel shows, if any, and the stone that tells it.
    std::optional<PositionId> readingShown_;
    std::optional<PositionId> readingToldBy_;
    // Where the keyboard focus was before a help panel or a position's description took it.
    QPointer<QWidget> focusBeforeReading_;
    // Where it was when the About window hid the window.
    QPointer<QWidget> focusWhenHidden_;
};

}  // namespace skelmora
