// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/main/rune_main.h"

#include <QAction>
#include <QCloseEvent>
#include <QKeyEvent>
#include <QMenuBar>
#include <QPushButton>
#include <QScreen>
#include <algorithm>
#include <cmath>

#include "core/built_in_text.h"
#include "core/rune_catalogue.h"
#include "ui/main/rune_main_design.h"
#include "ui/toolkit/controls/caption_label.h"
#include "ui/toolkit/controls/menu_bar.h"
#include "ui/toolkit/controls/picture_box.h"
#include "ui/toolkit/controls/pictures.h"
#include "ui/toolkit/controls/text_box.h"
#include "ui/toolkit/desktop/accessibility.h"
#include "ui/toolkit/desktop/announcement.h"
#include "ui/toolkit/dialogs/dialog_window.h"
#include "ui/toolkit/forms/twips.h"

namespace skelmora {

namespace design = rune_main_design;

namespace {

const design::HelpPanelDesign& designOf(RuneMain::HelpPanel panel) {
    return design::kHelpPanels.at(static_cast<std::size_t>(panel));
}

// The entries of a whole built table that are the window's own, by their own ids.
template <class Own, std::size_t OwnCount, class Built>
std::array<Own*, OwnCount> ownOf(const Built& built, std::size_t (*rowOf)(std::size_t)) {
    std::array<Own*, OwnCount> own{};
    for (std::size_t i = 0; i < OwnCount; ++i) {
        own[i] = built.all().at(rowOf(i));
    }
    return own;
}

// Every rune picture is built into the program, so placing a rune reads no file; a stone is
// decoded when it is first placed, kept in a compact copy from then on, and let go whole once no
// control shows it.
std::vector<QString> runePicturePaths() {
    std::vector<QString> paths;
    for (RuneNumber number = kFirstRune; number <= kLastRune; ++number) {
        paths.push_back(RuneCatalogue::picturePath(number));
    }
    return paths;
}

std::size_t pictureIndex(RuneNumber number) {
    return static_cast<std::size_t>(number - kFirstRune);
}

}  // namespace

RuneMain::RuneMain(Services services, ProgramWindows& windows, QWidget* parent)
    : QMainWindow(parent),
      services_(services),
      windows_(windows),
      runePictures_(runePicturePaths()) {
    setObjectName(QStringLiteral("RuneMain"));
    for (const SpreadPosition& position : SpreadCatalogue::allPositions()) {
        descriptions_.at(static_cast<std::size_t>(position.id)) =
            SpreadCatalogue::loadDescription(position.id);
    }
    const auto controls = buildForm(*this, design::kWindow, design::kControls, placer_);
    setMenuBar(new MenuBar);
    const auto menus = buildMenus(menuBar(), design::kMenus);
    allControls_.assign(controls.all().begin(), controls.all().end());
    controls_ = Controls<Control, design::kControlCount>(
        ownOf<QWidget, design::kControlCount>(controls, [](std::size_t i) { return i; }));
    menus_ = MenuItems<Menu, design::kMenuCount>(ownOf<QAction, design::kMenuCount>(
        menus, [](std::size_t i) { return design::menuRow(static_cast<Menu>(i)); }));
    for (const SpreadPosition& position : SpreadCatalogue::allPositions()) {
        const auto at = static_cast<std::size_t>(position.id);
        stones_.at(at) = controls.get<PictureBox>(design::Row{design::imageRow(position.id)});
        if (position.isNamed()) {
            labels_.at(at) = controls.get<CaptionLabel>(design::Row{design::labelRow(position.id)});
            positionItems_.at(at) = menus.get(design::Row{design::positionItemRow(position.id)});
        }
    }
    for (const SpreadInfo& spread : SpreadCatalogue::spreads()) {
        spreadItems_.at(static_cast<std::size_t>(spread.kind)) =
            menus.get(design::Row{design::spreadItemRow(spread.kind)});
    }
    for (const design::HelpPanelDesign& panel : design::kHelpPanels) {
        TextBox* box = controls_.get<TextBox>(panel.box);
        helpBoxes_.at(static_cast<std::size_t>(panel.id)) = box;
        box->setText(
            readBuiltInText(QStringLiteral(":/texts/help/%1.txt").arg(toQString(panel.textKey))));
    }
    announcement_ = new Announcement(this);
    connectEvents();
    enableKeyboardReading();
    nameControlsForScreenReaders();
    load();
}

// A stone is named by its position's label, which is then read as part of it; Odins Rune's has
// no label and is named after the spread.
void RuneMain::nameControlsForScreenReaders() {
    for (const SpreadPosition& position : SpreadCatalogue::allPositions()) {
        if (CaptionLabel* caption = positionLabel(position.id)) {
            caption->setBuddy(positionImage(position.id));
        } else {
            positionImage(position.id)
                ->setAccessibleName(toQString(SpreadCatalogue::spread(position.spread).identifier));
        }
    }
    // The panel's title (a rune's or a position's name) names the text under it.
    label(Control::lblRuneName)->setBuddy(label(Control::lblInterp));
    for (const design::HelpPanelDesign& panel : design::kHelpPanels) {
        helpBox(panel.id)->setAccessibleName(
            QString(menuItem(panel.item)->text()).remove(QLatin1Char('&')));
    }
    picture(Control::imgReadBak)->setAccessibleName(QStringLiteral("Reading"));
    picture(Control::imgIntrp)->setAccessibleName(QStringLiteral("Picture of the rune read"));
}

void RuneMain::placeRune(PositionId position, RuneNumber number) {
    const std::optional<RuneEntry> rune = RuneCatalogue::byNumber(number);
    if (!rune) {
        return;
    }
    PictureBox* image = positionImage(position);
    image->setPicture(runePicture(number));
    runePictures_.letGoOfUnused();
    tellWhatTheStoneShows(position, number);
}

// Tab brings the stone's reading into view with the focus, and the stone tells all of it. The
// focus coming back to it from a menu, another window or a text closed with Escape brings
// nothing new into view: the stone tells its rune alone, and a screen reader does not read a
// whole interpretation again before whatever the user went for (Info's name, say).
void RuneMain::focusArrivedOnStone(PositionId position, Qt::FocusReason reason) {
    if (reason != Qt::TabFocusReason && reason != Qt::BacktabFocusReason) {
        readingToldBy_.reset();
    }
    tellWhatTheStoneShows(position, slots_[SpreadCatalogue::position(position).slot]);
}

// The job's readings went by on no screen: the stone with the focus, which kept it all along,
// would otherwise tell the reading it had on the way.
void RuneMain::tellRunesAlone() {
    readingToldBy_.reset();
    if (const std::optional<SpreadKind> spread = CurrentSpread()) {
        for (const SpreadPosition& position : SpreadCatalogue::positions(*spread)) {
            tellWhatTheStoneShows(position.id, slots_[position.slot]);
        }
    }
}

// Read after the position's name when the stone has the focus.
void RuneMain::tellWhatTheStoneShows(PositionId position, RuneNumber number) {
    const std::optional<RuneEntry> rune = RuneCatalogue::byNumber(number);
    if (!rune) {
        return;
    }
    setDescriptionForScreenReaders(
        positionImage(position),
        readingShown_ == position && readingToldBy_ == position
            ? spokenReading(number)
            : QStringLiteral("%1, %2").arg(toQString(rune->name), toQString(rune->meaning)));
}

void RuneMain::decodeRunePictures(const std::vector<RuneNumber>& numbers) {
    std::vector<std::size_t> indexes;
    for (RuneNumber number : numbers) {
        if (isRuneNumber(number)) {
            indexes.push_back(pictureIndex(number));
        }
    }
    runePictures_.decode(indexes);
}

QString RuneMain::spokenReading(RuneNumber number) const {
    const std::optional<RuneEntry> rune = RuneCatalogue::byNumber(number);
    if (!rune) {
        return {};
    }
    return QStringLiteral("%1, %2. %3")
        .arg(toQString(rune->name), toQString(rune->meaning), interpretation(number));
}

void RuneMain::describeBoard() {
    QString description;
    if (const std::optional<SpreadKind> spread = CurrentSpread()) {
        QStringList runes;
        for (PositionId id : SpreadCatalogue::readingOrder(*spread)) {
            const SpreadPosition& position = SpreadCatalogue::position(id);
            if (const std::optional<RuneEntry> rune =
                    RuneCatalogue::byNumber(slots_[position.slot])) {
                runes << (position.isNamed()
                              ? QStringLiteral("%1, %2").arg(toQString(position.name),
                                                             toQString(rune->viewerEntry))
                              : toQString(rune->viewerEntry));
            }
        }
        if (!runes.isEmpty()) {
            description =
                QStringLiteral("%1: %2").arg(toQString(SpreadCatalogue::spread(*spread).identifier),
                                             runes.join(QStringLiteral("; ")));
        }
    }
    setDescriptionForScreenReaders(castButton(), description);
}

// A shown stone takes the focus with Tab, after "Cast Runes" and in the order the spread is
// read, and a focused stone reads as a pointed-at one does. Screen readers list the window's
// controls in the same order, followed by the reading panel and the help panels.
void RuneMain::enableKeyboardReading() {
    QWidget* previous = castButton();
    QList<QWidget*> readingOrder{previous};
    for (const SpreadInfo& spread : SpreadCatalogue::spreads()) {
        for (PositionId id : SpreadCatalogue::readingOrder(spread.kind)) {
            PictureBox* image = positionImage(id);
            image->setTakesKeyboardFocus(true);
            connect(image, &PictureBox::focused, this, [this, id] { pointerOverPosition(id); });
            connect(image, &PictureBox::focusArrived, this,
                    [this, id](Qt::FocusReason reason) { focusArrivedOnStone(id, reason); });
            setTabOrder(previous, image);
            previous = image;
            readingOrder << image;
        }
    }
    for (Control control : {Control::imgReadBak, Control::imgIntrp, Control::lblRuneName,
                            Control::lblMeaning, Control::lblInterp}) {
        readingOrder << controls_.get(control);
    }
    for (const design::HelpPanelDesign& panel : design::kHelpPanels) {
        readingOrder << helpBox(panel.id);
    }
    qobject_cast<ClientArea*>(centralWidget())->setReadingOrder(readingOrder);
}

void RuneMain::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Escape) {
        escapePressed();
        event->accept();
        return;
    }
    QMainWindow::keyPressEvent(event);
}

void RuneMain::connectEvents() {
    connect(castButton(), &QPushButton::clicked, this, &RuneMain::castRunesClicked);
    connect(menuItem(Menu::mnuView), &QAction::triggered, this, [this] { windows_.viewRunes(); });
    // The file dialogs and message boxes are windows of their own; once they have closed, this
    // window is the active one again.
    connect(menuItem(Menu::mnuPrint), &QAction::triggered, this, [this] {
        printClicked();
        activateAgain(*this);
    });
    connect(menuItem(Menu::mnuSave), &QAction::triggered, this, [this] {
        SaveSpread();
        activateAgain(*this);
    });
    connect(menuItem(Menu::mnuLoad), &QAction::triggered, this, [this] {
        LoadSpread();
        activateAgain(*this);
    });
    connect(menuItem(Menu::mnuExit), &QAction::triggered, this, [this] { windows_.exitProgram(); });
    connect(menuItem(Menu::mnuInfo), &QAction::triggered, this, [this] { windows_.showInfo(); });
    connect(menuItem(Menu::mnuAbout), &QAction::triggered, this, [this] { windows_.showAbout(); });
    for (const SpreadInfo& spread : SpreadCatalogue::spreads()) {
        connect(spreadItem(spread.kind), &QAction::triggered, this,
                [this, kind = spread.kind] { ChooseSpread(kind); });
    }
    for (const SpreadPosition& position : SpreadCatalogue::allPositions()) {
        connect(positionImage(position.id), &PictureBox::pointerMoved, this,
                [this, id = position.id] { pointerOverPosition(id); });
        if (QAction* item = positionItem(position.id)) {
            connect(item, &QAction::triggered, this,
                    [this, id = position.id] { positionsItemChosen(id); });
        }
    }
    connect(label(Control::lblInterp), &CaptionLabel::pointerMoved, this,
            &RuneMain::pointerOverInterpretation);
    connect(picture(Control::imgReadBak), &PictureBox::pointerMoved, this,
            &RuneMain::pointerOverClouds);
    for (const design::HelpPanelDesign& panel : design::kHelpPanels) {
        connect(menuItem(panel.item), &QAction::triggered, this,
                [this, id = panel.id] { helpItemChosen(id); });
    }
}

void RuneMain::load() {
    const QRect screen = this->screen()->geometry();
    move((screen.width() - width()) / 2, (screen.height() - height()) / 2);
    const QSize size = outerSizeInTwips();
    oldwidth_ = size.width();
    oldheight_ = size.height();
    DoResetR();
    DoStrInit();
}

void RuneMain::DoStrInit() {
    for (RuneNumber number = kFirstRune; number <= kLastRune; ++number) {
        interpretations_.at(static_cast<std::size_t>(number - 1)) =
            RuneCatalogue::loadInterpretation(number);
    }
}

QString RuneMain::interpretation(int number) const {
    return isRuneNumber(number) ? interpretations_.at(static_cast<std::size_t>(number - 1))
                                : QString();
}

std::optional<SpreadKind> RuneMain::CurrentSpread() const {
    return SpreadCatalogue::byIdentifier(windowTitle());
}

// The button keeps the focus; screen readers hear what was cast without moving.
void RuneMain::castRunesClicked() {
    DoPickRunes();
    DoCastRunes();
    DoRestoreCol();
    DoClearHelp();
    announcement_->say(castButton()->accessibleDescription());
}

void RuneMain::announce(const QString& text) {
    announcement_->say(text);
}

void RuneMain::printClicked() {
    DoPrintSpread();
    DoClearHelp();
    DoClearInterp();
}

void RuneMain::closeEvent(QCloseEvent* event) {
    windows_.mainWindowClosing();
    event->accept();
}

// Qt activates the hidden window on the way to the About window and, finding its focus control
// hidden, moves the focus on to the next one; it comes back where it was.
void RuneMain::hideEvent(QHideEvent* event) {
    QMainWindow::hideEvent(event);
    if (!event->spontaneous()) {
        focusWhenHidden_ = focusWidget();
    }
}

void RuneMain::showEvent(QShowEvent* event) {
    QMainWindow::showEvent(event);
    if (focusWhenHidden_ && focusWhenHidden_->isVisible() && focusWhenHidden_->isEnabled()) {
        focusWhenHidden_->setFocus(Qt::ActiveWindowFocusReason);
    }
    focusWhenHidden_.clear();
}

void RuneMain::resizeEvent(QResizeEvent* event) {
    QMainWindow::resizeEvent(event);
    DoSize();
}

// The window manager's frame is not known before the window is mapped, so the window's own
// geometry stands for its outer size; only changes of size matter to the layout. Whole pixels
// give whole twips, so no rounding is needed.
QSize RuneMain::outerSizeInTwips() const {
    return {pixelsToTwips(width()), pixelsToTwips(height())};
}

PictureBox* RuneMain::positionImage(PositionId position) const {
    return stones_.at(static_cast<std::size_t>(position));
}

CaptionLabel* RuneMain::positionLabel(PositionId position) const {
    return labels_.at(static_cast<std::size_t>(position));
}

PictureBox* RuneMain::picture(Control control) const {
    return controls_.get<PictureBox>(control);
}

CaptionLabel* RuneMain::label(Control control) const {
    return controls_.get<CaptionLabel>(control);
}

TextBox* RuneMain::helpBox(HelpPanel panel) const {
    return helpBoxes_.at(static_cast<std::size_t>(panel));
}

QPushButton* RuneMain::castButton() const {
    return controls_.get<QPushButton>(Control::Command1);
}

QAction* RuneMain::menuItem(Menu menu) const {
    return menus_.get(menu);
}

QAction* RuneMain::spreadItem(SpreadKind spread) const {
    return spreadItems_.at(static_cast<std::size_t>(spread));
}

QAction* RuneMain::positionItem(PositionId position) const {
    return positionItems_.at(static_cast<std::size_t>(position));
}

QAction* RuneMain::helpItem(HelpPanel panel) const {
    return menuItem(designOf(panel).item);
}

QPixmap RuneMain::runePicture(RuneNumber number) const {
    Q_ASSERT(isRuneNumber(number));
    return runePictures_.picture(pictureIndex(number));
}

void RuneMain::setLabelColour(PositionId position, bool highlighted) {
    if (CaptionLabel* label = positionLabel(position)) {
        const SpreadInfo& spread =
            SpreadCatalogue::spread(SpreadCatalogue::position(position).spread);
        label->setTextColour(highlighted ? spread.highlight : spread.base);
    }
}

}  // namespace skelmora
