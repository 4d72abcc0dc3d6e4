#pragma once

#include <QMainWindow>
#include <QPixmap>
#include <array>
#include <optional>

#include "core/cast_slots.h"
#include "core/random_source.h"
#include "core/rune_number.h"
#include "core/spread_catalogue.h"
#include "ui/main/rune_main_design.h"
#include "ui/toolkit/control_placer.h"

class QAction;
class QPushButton;

namespace skelmora {

class CaptionLabel;
class FileDialogs;
class MessageBox;
class PagePrinter;
class PictureBox;
class TextBox;

// The main window: it holds the program's state (the caption that names the spread, the six
// cast slots and the interpretation texts), the board of the four spreads, the reading panel,
// the help panels and the menus. Its behaviour is split by concern: board, reading, help, layout.
class RuneMain : public QMainWindow {
    Q_OBJECT

public:
    struct Services {
        MessageBox& messages;
        FileDialogs& files;
        PagePrinter& printer;
        RandomSource& random;
    };

    using Control = rune_main_design::Control;
    using Menu = rune_main_design::Menu;

    explicit RuneMain(Services services, QWidget* parent = nullptr);

    // State, which the other windows read and write in place.
    const QString& formtitle() const { return formtitle_; }
    void setFormtitle(const QString& title) { formtitle_ = title; }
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

    // Reading panel: one reading operation per position.
    void ShowPositionReading(PositionId position);
    void DoStrChkOdin() { ShowPositionReading(PositionId::OdinsRune); }
    void DoThrRunAct() { ShowPositionReading(PositionId::ThreeRuneAction); }
    void DoThrRunChal() { ShowPositionReading(PositionId::ThreeRuneChallenge); }
    void DoThrRunOvr() { ShowPositionReading(PositionId::ThreeRuneOverview); }
    void DoRcNow() { ShowPositionReading(PositionId::RunicCrossNow); }
    void DoRcPast() { ShowPositionReading(PositionId::RunicCrossPast); }
    void DoRcFuture() { ShowPositionReading(PositionId::RunicCrossFuture); }
    void DoRcFound() { ShowPositionReading(PositionId::RunicCrossFoundation); }
    void DoRcChal() { ShowPositionReading(PositionId::RunicCrossChallenge); }
    void DoRcOut() { ShowPositionReading(PositionId::RunicCrossOutcome); }
    void DoThrLfBirth() { ShowPositionReading(PositionId::ThreeLifeBirth); }
    void DoThrLfPresent() { ShowPositionReading(PositionId::ThreeLifePresent); }
    void DoThrLfFutLf() { ShowPositionReading(PositionId::ThreeLifeFutureInThisLife); }
    void DoThrLfPastInc() { ShowPositionReading(PositionId::ThreeLifePastIncarnation); }
    void DoThrLfFutInc() { ShowPositionReading(PositionId::ThreeLifeFutureIncarnation); }
    void DoStoreColors();
    void DoClearInterp();
    void ShowPositionDescription(PositionId position);

    // Help panels, by their place in the Instructions menu.
    void ShowHelpPanel(int panel);

    // Layout: keeps the design centred as the window's size changes.
    void DoSize();

    // Controls.
    PictureBox* positionImage(PositionId position) const;
    CaptionLabel* positionLabel(PositionId position) const;  // none for Odins Rune
    PictureBox* picture(Control control) const;
    CaptionLabel* label(Control control) const;
    TextBox* helpBox(int panel) const;
    QPushButton* castButton() const;
    QAction* menuItem(Menu menu) const;
    QAction* spreadItem(SpreadKind spread) const;
    QAction* positionItem(PositionId position) const;
    QAction* helpItem(int panel) const;
    const QPixmap& runePicture(RuneNumber number) const;
    const ControlPlacer& placer() const { return placer_; }

Q_SIGNALS:
    // The window is closing; the program's other windows close first.
    void unloading();

protected:
    void closeEvent(QCloseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void buildWindow();
    void connectEvents();
    void load();
    void castRunesClicked();
    void pointerOverPosition(PositionId position);
    void pointerOverInterpretation();
    void pointerOverClouds();
    void showPositionsItemsOf(SpreadKind spread);
    void hideReadingPanel();
    bool anyHelpPanelShown() const;
    QWidget* control(Control control) const;
    QSize outerSizeInTwips() const;

    Services services_;
    QString formtitle_;
    qint32 oldwidth_ = 0;
    qint32 oldheight_ = 0;
    CastSlots slots_;
    std::array<QString, kRuneCount> interpretations_;
    std::array<QPixmap, kRuneCount> runePictures_;
    std::array<QString, kPositionCount> descriptions_;

    ControlPlacer placer_;
    std::array<PictureBox*, kPositionCount> positionImages_{};
    std::array<CaptionLabel*, kPositionCount> positionLabels_{};
    std::array<QWidget*, rune_main_design::kControls.size()> controls_{};
    std::array<QAction*, rune_main_design::kMenuCount> menus_{};
    std::array<QAction*, kSpreadCount> spreadItems_{};
    std::array<QAction*, kPositionCount> positionItems_{};
    std::array<QAction*, rune_main_design::kHelpPanels.size()> helpItems_{};
};

}  // namespace skelmora
