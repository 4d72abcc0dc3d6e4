#include "ui/main/rune_main.h"

#include <QAction>
#include <QCloseEvent>
#include <QIcon>
#include <QMenuBar>
#include <QPushButton>
#include <QScreen>

#include "core/built_in_text.h"
#include "core/rune_catalogue.h"
#include "ui/toolkit/caption_label.h"
#include "ui/toolkit/fonts.h"
#include "ui/toolkit/form_builder.h"
#include "ui/toolkit/form_surface.h"
#include "ui/toolkit/picture_box.h"
#include "ui/toolkit/text_box.h"
#include "ui/toolkit/text_encoding.h"
#include "ui/toolkit/twips.h"

namespace skelmora {

namespace design = rune_main_design;

namespace {

QString loadHelpText(std::string_view key) {
    return decodeWindows1252(
        readBuiltIn(QStringLiteral(":/texts/help/%1.txt").arg(toQString(key))));
}

}  // namespace

RuneMain::RuneMain(Services services, QWidget* parent) : QMainWindow(parent), services_(services) {
    // Every rune picture is in memory from the start, so placing a rune reads no file.
    for (RuneNumber number = kFirstRune; number <= kLastRune; ++number) {
        runePictures_[number - 1] = QPixmap(RuneCatalogue::picturePath(number));
    }
    for (const SpreadPosition& position : SpreadCatalogue::allPositions()) {
        descriptions_[static_cast<int>(position.id)] =
            SpreadCatalogue::loadDescription(position.id);
    }
    buildWindow();
    connectEvents();
    load();
}

void RuneMain::buildWindow() {
    setWindowTitle(toQString(kStartupCaption));
    setWindowIcon(QIcon(toQString(design::kIcon)));
    setFont(designFont({FontFace::MsSansSerif, 8.25, false, false}));

    auto* surface = new FormSurface(design::kBackground, this);
    surface->setObjectName(QStringLiteral("RuneMainClient"));
    surface->setBackgroundPicture(QPixmap(toQString(design::kBackgroundPicture)));
    setCentralWidget(surface);

    const std::vector<ControlDesign> board = design::boardControls();
    const std::vector<QWidget*> boardWidgets = buildControls(surface, board, placer_);
    std::size_t next = 0;
    for (const SpreadPosition& position : SpreadCatalogue::allPositions()) {
        positionImages_[static_cast<int>(position.id)] =
            static_cast<PictureBox*>(boardWidgets[next++]);
    }
    for (const SpreadPosition& position : SpreadCatalogue::allPositions()) {
        if (position.hasLabel()) {
            positionLabels_[static_cast<int>(position.id)] =
                static_cast<CaptionLabel*>(boardWidgets[next++]);
        }
    }

    const std::vector<QWidget*> own = buildControls(surface, design::kControls, placer_);
    std::copy(own.begin(), own.end(), controls_.begin());
    for (std::size_t i = 0; i < design::kHelpPanels.size(); ++i) {
        helpBox(static_cast<int>(i))->setText(loadHelpText(design::kHelpPanels[i].textKey));
    }

    const design::MenuLayout layout = design::menuLayout();
    const std::vector<QAction*> actions = buildMenus(menuBar(), layout.entries);
    for (int i = 0; i < design::kMenuCount; ++i) {
        menus_[i] = actions[layout.menus[i]];
    }
    for (int i = 0; i < kSpreadCount; ++i) {
        spreadItems_[i] = actions[layout.spreadItems[i]];
    }
    for (int i = 0; i < kPositionCount; ++i) {
        positionItems_[i] =
            layout.positionItems[i] >= 0 ? actions[layout.positionItems[i]] : nullptr;
    }
    for (std::size_t i = 0; i < helpItems_.size(); ++i) {
        helpItems_[i] = actions[layout.helpItems[i]];
    }
    // These open windows that the program does not have yet.
    for (Menu unavailable : {Menu::mnuView, Menu::mnuPrint, Menu::mnuSave, Menu::mnuLoad,
                             Menu::mnuInfo, Menu::mnuAbout}) {
        menuItem(unavailable)->setEnabled(false);
    }

    const TwipRect place = design::kWindowPlace;
    setGeometry(twipsToPixels(place.left), twipsToPixels(place.top), twipsToPixels(place.width),
                twipsToPixels(place.height));
}

void RuneMain::connectEvents() {
    connect(castButton(), &QPushButton::clicked, this, &RuneMain::castRunesClicked);
    connect(menuItem(Menu::mnuExit), &QAction::triggered, this, &QWidget::close);
    for (const SpreadInfo& spread : SpreadCatalogue::spreads()) {
        connect(spreadItem(spread.kind), &QAction::triggered, this,
                [this, kind = spread.kind] { ChooseSpread(kind); });
    }
    for (const SpreadPosition& position : SpreadCatalogue::allPositions()) {
        connect(positionImage(position.id), &PictureBox::pointerMoved, this,
                [this, id = position.id] { pointerOverPosition(id); });
        if (QAction* item = positionItem(position.id)) {
            connect(item, &QAction::triggered, this,
                    [this, id = position.id] { ShowPositionDescription(id); });
        }
    }
    connect(label(Control::lblInterp), &CaptionLabel::pointerMoved, this,
            &RuneMain::pointerOverInterpretation);
    connect(picture(Control::imgReadBak), &PictureBox::pointerMoved, this,
            &RuneMain::pointerOverClouds);
    for (std::size_t i = 0; i < helpItems_.size(); ++i) {
        connect(helpItems_[i], &QAction::triggered, this,
                [this, panel = static_cast<int>(i)] { ShowHelpPanel(panel); });
    }
}

void RuneMain::load() {
    const QRect screen = this->screen()->geometry();
    move((screen.width() - width()) / 2, (screen.height() - height()) / 2);
    const QSize size = outerSizeInTwips();
    oldwidth_ = static_cast<qint32>(roundHalfEven(size.width()));
    oldheight_ = static_cast<qint32>(roundHalfEven(size.height()));
    DoResetR();
    DoStrInit();
}

void RuneMain::DoStrInit() {
    for (RuneNumber number = kFirstRune; number <= kLastRune; ++number) {
        interpretations_[number - 1] = RuneCatalogue::loadInterpretation(number);
    }
}

QString RuneMain::interpretation(int number) const {
    return isRuneNumber(number) ? interpretations_[number - 1] : QString();
}

std::optional<SpreadKind> RuneMain::CurrentSpread() const {
    return SpreadCatalogue::byIdentifier(windowTitle());
}

void RuneMain::castRunesClicked() {
    DoPickRunes();
    DoCastRunes();
    DoRestoreCol();
    DoClearHelp();
}

void RuneMain::closeEvent(QCloseEvent* event) {
    Q_EMIT unloading();
    event->accept();
}

void RuneMain::resizeEvent(QResizeEvent* event) {
    QMainWindow::resizeEvent(event);
    DoSize();
}

// The window manager's frame is not known before the window is mapped, so the window's own
// geometry stands for its outer size; only changes of size matter to the layout.
QSize RuneMain::outerSizeInTwips() const {
    return {pixelsToTwips(width()), pixelsToTwips(height())};
}

PictureBox* RuneMain::positionImage(PositionId position) const {
    return positionImages_[static_cast<int>(position)];
}

CaptionLabel* RuneMain::positionLabel(PositionId position) const {
    return positionLabels_[static_cast<int>(position)];
}

QWidget* RuneMain::control(Control control) const {
    return controls_[static_cast<int>(control)];
}

PictureBox* RuneMain::picture(Control control) const {
    return static_cast<PictureBox*>(this->control(control));
}

CaptionLabel* RuneMain::label(Control control) const {
    return static_cast<CaptionLabel*>(this->control(control));
}

TextBox* RuneMain::helpBox(int panel) const {
    return static_cast<TextBox*>(control(design::kHelpPanels[panel].box));
}

QPushButton* RuneMain::castButton() const {
    return static_cast<QPushButton*>(control(Control::Command1));
}

QAction* RuneMain::menuItem(Menu menu) const {
    return menus_[static_cast<int>(menu)];
}

QAction* RuneMain::spreadItem(SpreadKind spread) const {
    return spreadItems_[static_cast<int>(spread)];
}

QAction* RuneMain::positionItem(PositionId position) const {
    return positionItems_[static_cast<int>(position)];
}

QAction* RuneMain::helpItem(int panel) const {
    return helpItems_[panel];
}

const QPixmap& RuneMain::runePicture(RuneNumber number) const {
    return runePictures_[number - 1];
}

}  // namespace skelmora
