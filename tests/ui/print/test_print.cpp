// SPDX-License-Identifier: GPL-3.0-or-later
#include <sys/resource.h>
#include <unistd.h>

#include <QAction>
#include <QTemporaryDir>
#include <QtTest>
#include <csignal>

#include "core/rune_catalogue.h"
#include "tests/support/child_process.h"
#include "tests/support/events.h"
#include "tests/support/main_window.h"
#include "tests/support/messages.h"
#include "tests/support/runes.h"
#include "tests/ui/print/pdf_document.h"
#include "ui/main/rune_main.h"
#include "ui/print/print_spread.h"
#include "ui/print/prn_spread.h"
#include "ui/toolkit/controls/caption_label.h"
#include "ui/toolkit/controls/fonts.h"
#include "ui/toolkit/controls/picture_box.h"
#include "ui/toolkit/printing/system_paper.h"

using namespace skelmora;
using namespace skelmora::testing;
using Control = PrnSpread::Control;
using MainControl = RuneMain::Control;
using HelpPanel = RuneMain::HelpPanel;

Q_DECLARE_METATYPE(CastSlots)
Q_DECLARE_METATYPE(TwipRect)
Q_DECLARE_METATYPE(Rgb)
Q_DECLARE_METATYPE(PrintResult)

namespace {

// One page of a PDF file as poppler reads it back: its size, and its text lines as pdftotext lays
// them out, trimmed, empty ones left out.
struct PdfPage {
    QSizeF points;
    QStringList lines;
};

std::vector<PdfPage> readPdf(const QString& path) {
    std::vector<PdfPage> pages;
    for (const QSizeF& size : readPdfDocument(path).pages) {
        pages.push_back({size, {}});
    }
    const QStringList texts = popplerOutput(QStringLiteral("pdftotext"),
                                            {QStringLiteral("-layout"), path, QStringLiteral("-")})
                                  .split(QLatin1Char('\f'));
    for (std::size_t i = 0; i < pages.size() && i < static_cast<std::size_t>(texts.size()); ++i) {
        for (const QString& line : texts.at(static_cast<qsizetype>(i)).split(QLatin1Char('\n'))) {
            if (!line.trimmed().isEmpty()) {
                pages[i].lines << line.trimmed();
            }
        }
    }
    return pages;
}

// A sheet of US Letter, 8.5 x 11 inches, the paper the fixture's PDF file is on.
bool onLetter(const PdfPage& page) {
    return page.points == QSizeF(612, 792);
}

QByteArray contentsOf(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// The system's paper as a test sets it: a paper, or none.
class FakePaperSetting final : public PaperSetting {
public:
    std::optional<QPageSize> paper() const override { return set; }
    std::optional<QPageSize> set = QPageSize(QPageSize::Letter);
};

QString interpretationOf(int rune) {
    return RuneCatalogue::loadInterpretation(static_cast<RuneNumber>(rune)).simplified();
}

enum class Paper { PdfFile, FakePrinter };

enum class PdfTrap {
    ReadOnlyFile,
    NewFileInReadOnlyFolder,
    ReadOnlyDisk,
    NewFileOnReadOnlyDisk,
    FullDisk,
    SizeLimit,
};

// A main window of its own whose Print Spread prints, to a PDF file or to the fake printer alone.
struct Fixture : MainWindowFixture {
    explicit Fixture(Paper paper = Paper::PdfFile) {
        if (paper == Paper::PdfFile) {
            fakes.printer.passTo = &pdf;
        }
        windows.actions[QStringLiteral("printSpread")] = [this] {
            printSpreadReport(main, page, fakes.services(), systemPaper);
        };
    }

    QTemporaryDir dir;
    QString pdfPath = dir.filePath(QStringLiteral("report.pdf"));
    PdfFilePrinter pdf{pdfPath, QPageSize(QPageSize::Letter)};
    FakePaperSetting systemPaper;
    WindowSlot<PrnSpread> page{[] { return new PrnSpread; }};

    // In place of the driver's own two, since a print starts from any caption and any slots:
    // the caption as the Spread menu or a spread file leaves it,
    void choose(const QString& caption) {
        if (caption == main.windowTitle()) {
            return;
        }
        if (const auto spread = SpreadCatalogue::byIdentifier(caption)) {
            main.ChooseSpread(*spread);
        } else {
            main.setWindowTitle(caption);
        }
    }
    // and the runes laid out as a cast or a spread file does.
    void cast(const CastSlots& slots) {
        main.castSlots() = slots;
        main.DoCastRunes();
        main.DoRestoreCol();
    }
    void print() { main.menuItem(RuneMain::Menu::mnuPrint)->trigger(); }
    // What a print must not leave behind: the page window, a help panel, the reading panel.
    QStringList leftBehind() const {
        QStringList shown;
        if (page.isLoaded()) {
            shown << QStringLiteral("PrnSpread");
        }
        for (QWidget* control : main.centralWidget()->findChildren<QWidget*>()) {
            const QString name = control->objectName();
            const bool panel =
                name.startsWith(QLatin1String("txt")) ||
                QStringList{"imgReadBak", "imgIntrp", "lblRuneName", "lblMeaning", "lblInterp"}
                    .contains(name);
            if (panel && !control->isHidden()) {
                shown << name;
            }
        }
        return shown;
    }
};

// The placeholders that must never reach the paper, as whole lines of any page.
QStringList designCaptionsOn(const std::vector<PdfPage>& pages) {
    QStringList found;
    for (const PdfPage& page : pages) {
        for (const QString caption :
             {"Title", "Position", "RuneName1", "Meaning 1", "Interpretation 1 Autosize"}) {
            if (page.lines.contains(caption)) {
                found << caption;
            }
        }
    }
    return found;
}

}  // namespace

Q_DECLARE_METATYPE(PdfTrap)

class TestPrint : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { installFontSubstitutions(); }
    void cleanup() { QTRY_VERIFY(QApplication::topLevelWidgets().isEmpty()); }

    void pageWindow();
    void pageLabels_data();
    void pageLabels();
    void nothingCast_data();
    void nothingCast();
    void odinsRunePage_data();
    void odinsRunePage();
    void pageAtTrueSize();
    void spreadPages_data();
    void spreadPages();
    void boardAfterALoadGivenUpStaysEmpty();
    void longestInterpretationWhole();
    void pageGrowsWithItsText();
    void captionNamingNoSpread();
    void cannotPrintNow_data();
    void cannotPrintNow();
    void pdfOffer_data();
    void pdfOffer();
    void failedPdfKeepsTheEarlierFile_data();
    void failedPdfKeepsTheEarlierFile();
    void systemPaper_data();
    void systemPaper();
    void printerReports_data();
    void printerReports();
};

void TestPrint::pageWindow() {
    PrnSpread window;
    QCOMPARE(window.objectName(), QStringLiteral("PrnSpread"));
    QCOMPARE(window.size(), QSize(766, 491));  // 11490 x 7365 twips
    QVERIFY(window.windowFlags().testFlag(Qt::FramelessWindowHint));
    QCOMPARE(window.windowType(), Qt::Tool);  // no taskbar entry
    QCOMPARE(qobject_cast<PictureBox*>(window.surface())->backgroundColour(), kWhite);
    const PrintedPage page = window.capture();
    QCOMPARE(page.widthTwips, 11490);
    QCOMPARE(page.heightTwips, 7365);
    QCOMPARE(page.texts.size(), std::size_t{5});
}

void TestPrint::pageLabels_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<TwipRect>("place");
    QTest::addColumn<QString>("caption");
    QTest::addColumn<bool>("centred");
    QTest::addColumn<double>("points");
    QTest::addColumn<bool>("bold");
    QTest::addColumn<bool>("italic");
    QTest::addColumn<bool>("wraps");

    QTest::newRow("title") << "lblTitle" << TwipRect{30, 1035, 11400, 570} << "Title" << true
                           << 24.0 << true << false << false;
    QTest::newRow("position") << "lblPos" << TwipRect{45, 1950, 11430, 645} << "Position" << true
                              << 18.0 << true << false << false;
    QTest::newRow("rune name") << "lblRuneName1" << TwipRect{1440, 2925, 4005, 450} << "RuneName1"
                               << false << 20.25 << true << true << false;
    QTest::newRow("meaning") << "lblMean1" << TwipRect{45, 3600, 11400, 450} << "Meaning 1" << true
                             << 14.25 << true << false << false;
    QTest::newRow("interpretation")
        << "lblInt1" << TwipRect{1140, 4335, 9180, 330} << "Interpretation 1 Autosize" << false
        << 14.25 << true << true << true;
}

// Each label of the design page as it would reach the paper.
void TestPrint::pageLabels() {
    QFETCH(QString, name);
    QFETCH(TwipRect, place);
    QFETCH(QString, caption);
    QFETCH(bool, centred);
    QFETCH(double, points);
    QFETCH(bool, bold);
    QFETCH(bool, italic);
    QFETCH(bool, wraps);

    const PrnSpread window;
    const auto* label = window.surface()->findChild<CaptionLabel*>(name);
    QVERIFY(label);
    QCOMPARE(label->text(), caption);
    QCOMPARE(label->growsDownward(), wraps);

    const PrintedPage page = window.capture();
    const auto found = std::ranges::find(page.texts, caption, &PrintedText::text);
    QVERIFY(found != page.texts.end());
    const PrintedText& text = *found;
    QCOMPARE(text.place, place);
    QCOMPARE(text.font.family(), QStringLiteral("Times New Roman"));
    QCOMPARE(text.font.pointSizeF(), points);
    QCOMPARE(text.font.bold(), bold);
    QCOMPARE(text.font.italic(), italic);
    QCOMPARE(text.alignment & Qt::AlignHorizontal_Mask, centred ? Qt::AlignHCenter : Qt::AlignLeft);
    QCOMPARE(text.wordWrap, wraps);
    QCOMPARE(text.colour, QColor(Qt::black));
}

void TestPrint::nothingCast_data() {
    QTest::addColumn<QString>("caption");
    QTest::addColumn<CastSlots>("slots");

    QTest::newRow("start-up") << "Skelmora" << CastSlots{};
    for (const SpreadInfo& spread : SpreadCatalogue::spreads()) {
        const std::string_view caption = designSpread(spread.kind).identifier;
        QTest::newRow(caption.data()) << toQString(caption) << CastSlots{};
    }
    QTest::newRow("caption naming no spread") << "Runic cross" << CastSlots{};
    // Only the first slot counts, as from a spread file with the others filled.
    QTest::newRow("first slot empty") << "Runic Cross" << CastSlots{0, 5, 9, 13, 17, 21};
}

void TestPrint::nothingCast() {
    QFETCH(QString, caption);
    QFETCH(CastSlots, slots);

    Fixture f(Paper::FakePrinter);
    f.choose(caption);
    f.cast(slots);
    f.main.ShowHelpPanel(HelpPanel::UsingRunes);
    f.print();

    QCOMPARE(f.fakes.messages.shown, QStringList{messages::kNothingCast});
    QVERIFY(f.fakes.printer.jobs.empty());
    QCOMPARE(f.main.castSlots(), slots);
    QCOMPARE(f.main.windowTitle(), caption);
    QCOMPARE(f.leftBehind(), QStringList());
}

void TestPrint::odinsRunePage_data() {
    QTest::addColumn<QString>("caption");
    QTest::addColumn<int>("rune");
    QTest::addColumn<int>("readBefore");  // a rune whose reading the panel showed before
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("meaning");
    QTest::addColumn<int>("interpretation");

    const auto row = [](const char* name, const QString& caption, int rune, int readBefore) {
        // A slot that names no rune leaves the panel as it was, and the page prints what it shows.
        const DesignRune& shown = designRune(isRuneNumber(rune) ? rune : readBefore);
        QTest::newRow(name) << caption << rune << readBefore << toQString(shown.name)
                            << toQString(shown.meaning) << shown.number;
    };
    const QString odinsRune = toQString(designSpread(SpreadKind::OdinsRune).identifier);
    row("upright", odinsRune, 1, 0);
    row("reversed", odinsRune, 2, 0);
    row("start-up caption", QStringLiteral("Skelmora"), 38, 0);
    row("odd slot", odinsRune, 99, 24);
}

void TestPrint::odinsRunePage() {
    QFETCH(QString, caption);
    QFETCH(int, rune);
    QFETCH(int, readBefore);
    QFETCH(QString, name);
    QFETCH(QString, meaning);
    QFETCH(int, interpretation);

    Fixture f;
    f.choose(caption);
    if (readBefore != 0) {
        f.cast({static_cast<RuneNumber>(readBefore)});
        movePointerOver(f.main.positionImage(PositionId::OdinsRune));
    }
    f.cast({static_cast<RuneNumber>(rune), 7, 12, 20, 33, 41});
    f.main.ShowHelpPanel(HelpPanel::OdinsRune);

    // Twice: the second print starts again from the page's design.
    std::vector<std::vector<PdfPage>> prints;
    for (int i = 0; i < 2; ++i) {
        f.print();
        QCOMPARE(f.leftBehind(), QStringList());
        prints.push_back(readPdf(f.pdfPath));
        QCOMPARE(readPdfDocument(f.pdfPath).title, QStringLiteral("Skelmora: Odins Rune Spread"));
        QVERIFY(QFile::remove(f.pdfPath));
    }
    const std::vector<PdfPage>& pages = prints.front();
    QCOMPARE(pages.size(), std::size_t{1});
    const QStringList& lines = pages.front().lines;
    QVERIFY2(lines.size() > 3, qPrintable(lines.join(QLatin1Char('\n'))));
    // No position line between the title and the rune.
    QCOMPARE(lines.mid(0, 3), (QStringList{"Odins Rune Spread", name, meaning}));
    QCOMPARE(lines.mid(3).join(QLatin1Char(' ')).simplified(), interpretationOf(interpretation));
    QCOMPARE(designCaptionsOn(pages), QStringList());
    QCOMPARE(prints.back().size(), std::size_t{1});
    QCOMPARE(prints.back().front().lines, lines);
    QCOMPARE(prints.back().front().points, pages.front().points);

    QVERIFY(f.fakes.messages.shown.isEmpty());
    QCOMPARE(f.main.castSlots().r1, rune);
    QVERIFY(!f.main.positionImage(PositionId::OdinsRune)->isHidden());
    QCOMPARE(f.main.label(MainControl::lblRuneName)->text(), name);
}

// The page reaches the paper at its true size: places in twips, fonts in points.
void TestPrint::pageAtTrueSize() {
    Fixture f;
    f.cast({1});
    f.print();
    const std::vector<PdfPage> pages = readPdf(f.pdfPath);
    QCOMPARE(pages.size(), std::size_t{1});
    const QSizeF points = pages.front().points;
    QVERIFY2(onLetter(pages.front()),
             qPrintable(QStringLiteral("%1 x %2").arg(points.width()).arg(points.height())));

    const PdfDocument document = readPdfDocument(f.pdfPath);
    const PdfDocumentWord* odins = document.word(QStringLiteral("Odins"));
    const PdfDocumentWord* spread = document.word(QStringLiteral("Spread"));
    // Rune 1's name, the first word of its meaning and of its interpretation.
    const auto firstWord = [](std::string_view text) {
        return toQString(text).split(QLatin1Char(' ')).front();
    };
    const DesignRune& rune = designRune(1);
    const PdfDocumentWord* uruz = document.word(firstWord(rune.name));
    const PdfDocumentWord* strength = document.word(firstWord(rune.meaning));
    const PdfDocumentWord* ending = document.word(firstWord(rune.opening));
    QVERIFY(odins && spread && uruz && strength && ending);
    // The title is centred across its 11400 twips from 30: about 286.5 points.
    QVERIFY(qAbs((odins->box.left() + spread->box.right()) / 2 - 286.5) < 1);
    QVERIFY(qAbs(odins->box.top() - 1035 / 20.0) < 3);
    // The rune name starts 1440 twips in, the interpretation 1140 twips in at 4335 down.
    QVERIFY(qAbs(uruz->box.left() - 72) < 1.5);
    QVERIFY(qAbs(ending->box.left() - 57) < 1.5);
    QVERIFY(qAbs(ending->box.top() - 4335 / 20.0) < 3);
    // A line's box is the face's height, a fixed multiple of its size in points.
    const double perPoint = strength->box.height() / 14.25;
    QVERIFY2(perPoint > 1 && perPoint < 1.25, qPrintable(QString::number(perPoint)));
    QVERIFY(qAbs(odins->box.height() / perPoint - 24) < 0.3);
    QVERIFY(qAbs(uruz->box.height() / perPoint - 20.25) < 0.3);
}

void TestPrint::spreadPages_data() {
    QTest::addColumn<QString>("caption");
    QTest::addColumn<CastSlots>("slots");
    // For each page, in order: the position, the rune's name and meaning and its number.
    QTest::addColumn<QStringList>("positions");
    QTest::addColumn<QStringList>("names");
    QTest::addColumn<QStringList>("meanings");
    QTest::addColumn<QList<int>>("runes");
    QTest::addColumn<Rgb>("labelColour");  // the spread's base colour

    // Every spread of many runes, a page a position in the order it is read: the Three Rune
    // Spread's Overview, Challenge, Action are slots 3, 2, 1. Slot 2 holds a reversed rune.
    const CastSlots slots{3, 6, 15, 20, 27, 41};
    for (const SpreadInfo& spread : SpreadCatalogue::spreads()) {
        if (spread.positionCount == 1) {
            continue;
        }
        const DesignSpread& design = designSpread(spread.kind);
        QStringList positions;
        QStringList names;
        QStringList meanings;
        QList<int> runes;
        for (const DesignPosition& position : kDesignPositions) {
            if (position.spread == spread.kind) {
                const DesignRune& rune = designRune(slots[position.slot]);
                positions << toQString(position.name);
                names << toQString(rune.name);
                meanings << toQString(rune.meaning);
                runes << rune.number;
            }
        }
        QTest::newRow(design.identifier.data())
            << toQString(design.identifier) << slots << positions << names << meanings << runes
            << design.base;
    }
}

void TestPrint::spreadPages() {
    QFETCH(QString, caption);
    QFETCH(CastSlots, slots);
    QFETCH(QStringList, positions);
    QFETCH(QStringList, names);
    QFETCH(QStringList, meanings);
    QFETCH(QList<int>, runes);
    QFETCH(Rgb, labelColour);

    Fixture f;
    f.choose(caption);
    f.cast(slots);
    const SpreadKind spread = *f.main.CurrentSpread();
    // A reading shown and its label highlighted, then a help text over it.
    movePointerOver(f.main.positionImage(SpreadCatalogue::positions(spread).front().id));
    f.main.ShowHelpPanel(HelpPanel::History);
    f.print();
    QCOMPARE(f.leftBehind(), QStringList());
    QVERIFY(f.fakes.messages.shown.isEmpty());

    const std::vector<PdfPage> pages = readPdf(f.pdfPath);
    QCOMPARE(pages.size(), static_cast<std::size_t>(positions.size()));
    for (std::size_t i = 0; i < pages.size(); ++i) {
        const auto at = static_cast<qsizetype>(i);
        const QStringList& lines = pages[i].lines;
        QVERIFY2(lines.size() > 4, qPrintable(lines.join(QLatin1Char('\n'))));
        QCOMPARE(lines.mid(0, 4),
                 (QStringList{caption, positions.at(at), names.at(at), meanings.at(at)}));
        QCOMPARE(lines.mid(4).join(QLatin1Char(' ')).simplified(), interpretationOf(runes.at(at)));
        QVERIFY(onLetter(pages[i]));
    }
    QCOMPARE(designCaptionsOn(pages), QStringList());
    QCOMPARE(readPdfDocument(f.pdfPath).title, QStringLiteral("Skelmora: ") + caption);

    // The labels are back in their base colour; the board and the slots are as they were.
    for (const SpreadPosition& position : SpreadCatalogue::positions(spread)) {
        CaptionLabel* label = f.main.positionLabel(position.id);
        QCOMPARE(label->textColour(), labelColour);
        QVERIFY(!label->isHidden());
        QVERIFY(!f.main.positionImage(position.id)->isHidden());
    }
    QCOMPARE(f.main.castSlots(), slots);
    QCOMPARE(f.main.windowTitle(), caption);
}

// A load given up clears the board and keeps the cast, which prints whole; the stones stay off
// the board, where they would show without their labels.
void TestPrint::boardAfterALoadGivenUpStaysEmpty() {
    Fixture f(Paper::FakePrinter);
    f.choose(QStringLiteral("Runic Cross"));
    f.cast(CastSlots{3, 8, 15, 20, 27, 41});
    f.fakes.files.nextName.clear();
    f.main.menuItem(RuneMain::Menu::mnuLoad)->trigger();
    QCOMPARE(f.shownControls(), QStringList());
    f.print();
    QCOMPARE(f.fakes.printer.jobs.size(), std::size_t{1});
    QCOMPARE(f.fakes.printer.jobs.front().size(), std::size_t{6});
    QCOMPARE(f.shownControls(), QStringList());
    QCOMPARE(f.leftBehind(), QStringList());
}

// The longest interpretation reaches the paper whole.
void TestPrint::longestInterpretationWhole() {
    const DesignRune& longest =
        std::ranges::max(kDesignRunes, {}, &DesignRune::interpretationLength);
    QCOMPARE(RuneCatalogue::loadInterpretation(static_cast<RuneNumber>(longest.number)).size(),
             longest.interpretationLength);
    Fixture f;
    f.cast({static_cast<RuneNumber>(longest.number)});
    f.print();
    const std::vector<PdfPage> pages = readPdf(f.pdfPath);
    QCOMPARE(pages.size(), std::size_t{1});
    QCOMPARE(
        pages.front().lines.mid(0, 3),
        (QStringList{"Odins Rune Spread", toQString(longest.name), toQString(longest.meaning)}));
    QCOMPARE(pages.front().lines.mid(3).join(QLatin1Char(' ')).simplified(),
             interpretationOf(longest.number));
    QVERIFY(onLetter(pages.front()));
}

// A text that would pass the sheet's bottom keeps its width and takes its page down with it; the
// other pages of the job stay sheets of the paper.
void TestPrint::pageGrowsWithItsText() {
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("long.pdf"));
    PrnSpread window;
    const PrintedPage designPage = window.capture();
    const QString text = (interpretationOf(41) + QLatin1Char(' ')).repeated(8).trimmed();
    window.label(Control::lblInt1)->setText(text);
    const PrintJob job{QStringLiteral("Long"), {designPage, window.capture(), designPage}};
    QCOMPARE(PdfFilePrinter(path, QPageSize(QPageSize::Letter)).print(job).outcome,
             PrintResult::Outcome::Printed);

    const std::vector<PdfPage> printed = readPdf(path);
    QCOMPARE(printed.size(), std::size_t{3});
    QVERIFY(onLetter(printed[0]));
    QCOMPARE(printed[1].points.width(), 612);
    QVERIFY(printed[1].points.height() > 792 + 100);
    QVERIFY(onLetter(printed[2]));
    const QStringList& lines = printed[1].lines;
    QVERIFY(lines.size() > 4);
    QCOMPARE(lines.mid(4).join(QLatin1Char(' ')).simplified(), text);
    // It wraps inside its 9180 twips: no word passes 1140 + 9180 twips.
    for (const PdfDocumentWord& word : readPdfDocument(path).words) {
        QVERIFY2(word.box.right() <= (1140 + 9180) / 20.0 + 1, qPrintable(word.text));
    }
}

void TestPrint::captionNamingNoSpread() {
    Fixture f(Paper::FakePrinter);
    f.choose(QStringLiteral("Runic Cross"));
    f.cast({3, 8, 15, 20, 27, 41});
    f.choose(QStringLiteral("Three  Rune Spread"));  // as a spread file may give it
    f.print();
    QVERIFY(f.fakes.printer.jobs.empty());
    QVERIFY(f.fakes.messages.shown.isEmpty());
    QCOMPARE(f.leftBehind(), QStringList());
}

void TestPrint::cannotPrintNow_data() {
    QTest::addColumn<PrintResult>("result");
    QTest::addColumn<QString>("question");

    QTest::newRow("no printer installed")
        << PrintResult{PrintResult::Outcome::NoPrinter, {}, {}} << messages::kNoPrinter;
    QTest::newRow("printers, but no default")
        << PrintResult{PrintResult::Outcome::NoDefaultPrinter, {}, {}, {}, {"office", "photo"}}
        << messages::noDefaultPrinter({"office", "photo"});
    QTest::newRow("printing service not running")
        << PrintResult{PrintResult::Outcome::NoPrintService, {}, {}} << messages::kNoPrintService;
    QTest::newRow("printing service not answering")
        << PrintResult{PrintResult::Outcome::NoAnswer} << messages::kNoAnswer;
}

// Each state that keeps the report from paper now says which it is and offers the PDF file.
void TestPrint::cannotPrintNow() {
    QFETCH(PrintResult, result);
    QFETCH(QString, question);

    Fixture f(Paper::FakePrinter);
    f.fakes.printer.result = result;
    f.choose(QStringLiteral("Runic Cross"));
    f.cast({3, 8, 15, 20, 27, 41});
    f.print();
    QCOMPARE(f.leftBehind(), QStringList());
    QCOMPARE(f.fakes.printer.jobs.size(), std::size_t{1});
    QCOMPARE(f.fakes.printer.jobs.front().size(), std::size_t{6});
    QCOMPARE(f.fakes.printer.titles, QStringList{"Skelmora: Runic Cross"});
    QCOMPARE(f.fakes.messages.asked, QStringList{question});
    // Declined: no dialog, nothing more to say.
    QVERIFY(f.fakes.files.requests.empty());
    QVERIFY(f.fakes.messages.shown.isEmpty());
}

void TestPrint::pdfOffer_data() {
    QTest::addColumn<QString>("paper");     // the system's setting: "Letter", "A4" or "none"
    QTest::addColumn<bool>("yes");          // the answer to the offer
    QTest::addColumn<QString>("fileName");  // what the user names in the Save dialog
    QTest::addColumn<QString>("failure");   // the message shown when it is not saved

    QTest::newRow("on Letter") << "Letter" << true << "saved.pdf"
                               << "";
    QTest::newRow("on A4") << "A4" << true << "saved.pdf"
                           << "";
    QTest::newRow("no paper set") << "none" << true << "saved.pdf"
                                  << "";
    QTest::newRow("declined") << "Letter" << false << "saved.pdf"
                              << "";
    QTest::newRow("dialog cancelled") << "Letter" << true << ""
                                      << "";
    QTest::newRow("folder missing")
        << "Letter" << true << "gone/saved.pdf"
        << messages::pdfNotSaved("saved.pdf", "the folder does not exist");
    QTest::newRow("in /proc")
        << "Letter" << true << "/proc/report.pdf"
        << messages::pdfNotSaved("report.pdf",
                                 "that folder holds the running system's own files and takes no "
                                 "others");
}

// The PDF is a sheet of the system's paper for each page, the report on it as on a printed sheet.
void TestPrint::pdfOffer() {
    QFETCH(QString, paper);
    QFETCH(bool, yes);
    QFETCH(QString, fileName);
    QFETCH(QString, failure);

    Fixture f(Paper::FakePrinter);
    f.fakes.printer.result = {PrintResult::Outcome::NoPrinter, {}, {}};
    f.fakes.messages.answer = yes;
    f.systemPaper.set = paper == QLatin1String("Letter")
                            ? std::optional(QPageSize(QPageSize::Letter))
                        : paper == QLatin1String("A4") ? std::optional(QPageSize(QPageSize::A4))
                                                       : std::nullopt;
    // With none set the locale decides (the rule itself is pinned in systemPaper).
    const bool letter = paper == QLatin1String("Letter") ||
                        (paper == QLatin1String("none") &&
                         QLocale::system().measurementSystem() == QLocale::ImperialUSSystem);
    const QSizeF sheet = letter ? QSizeF(612, 792) : QSizeF(595, 842);
    const QString path =
        fileName.isEmpty() || fileName.startsWith(u'/') ? fileName : f.dir.filePath(fileName);
    f.fakes.files.nextName = path;
    f.choose(QStringLiteral("Runic Cross"));
    f.cast({3, 8, 15, 20, 27, 41});
    f.print();
    QCOMPARE(f.leftBehind(), QStringList());

    QCOMPARE(f.fakes.messages.asked.size(), 1);
    QCOMPARE(f.fakes.files.requests.size(), yes ? std::size_t{1} : std::size_t{0});
    if (yes) {
        const FileDialogRequest& request = f.fakes.files.requests.front();
        QVERIFY(f.fakes.files.saves.front());
        QCOMPARE(request.title, QStringLiteral("Save Report as PDF"));
        QCOMPARE(request.filter, QStringLiteral("PDF Files|*.pdf"));
        QCOMPARE(request.defaultSuffix, QStringLiteral("pdf"));
        QCOMPARE(request.fileName, QStringLiteral("Runic Cross.pdf"));
    }
    const bool saved = yes && !fileName.isEmpty() && failure.isEmpty();
    QCOMPARE(QFile::exists(f.dir.filePath(QStringLiteral("saved.pdf"))), saved);
    QCOMPARE(f.fakes.messages.shown, failure.isEmpty() ? QStringList() : QStringList{failure});
    if (!saved) {
        return;
    }
    const std::vector<PdfPage> pages = readPdf(path);
    QCOMPARE(pages.size(), std::size_t{6});
    for (const PdfPage& page : pages) {
        QCOMPARE(page.points, sheet);
    }
    // Now, slot 1, first and Outcome, slot 6, last.
    const QString title = toQString(designSpread(SpreadKind::RunicCross).identifier);
    QCOMPARE(pages.front().lines.mid(0, 3),
             (QStringList{title, toQString(designPosition(PositionId::RunicCrossNow).name),
                          toQString(designRune(3).name)}));
    QCOMPARE(pages.back().lines.mid(0, 3),
             (QStringList{title, toQString(designPosition(PositionId::RunicCrossOutcome).name),
                          toQString(designRune(41).name)}));
    QCOMPARE(readPdfDocument(path).title, QStringLiteral("Skelmora: Runic Cross"));
    // From the sheet's corner: the title centred on its 11400 twips from 30, 1035 twips down;
    // the rune name 1440 twips in.
    const PdfDocument document = readPdfDocument(path);
    const PdfDocumentWord* runic = document.word(QStringLiteral("Runic"));
    const PdfDocumentWord* cross = document.word(QStringLiteral("Cross"));
    const PdfDocumentWord* othila = document.word(toQString(designRune(3).name));
    QVERIFY(runic && cross && othila);
    QVERIFY(qAbs((runic->box.left() + cross->box.right()) / 2 - 286.5) < 1);
    QVERIFY(qAbs(runic->box.top() - 1035 / 20.0) < 3);
    QVERIFY(qAbs(othila->box.left() - 72) < 1.5);
}

void TestPrint::failedPdfKeepsTheEarlierFile_data() {
    QTest::addColumn<PdfTrap>("trap");
    QTest::addColumn<QString>("reason");
    QTest::newRow("read-only file") << PdfTrap::ReadOnlyFile << "the file is read-only";
    QTest::newRow("new file in a read-only folder")
        << PdfTrap::NewFileInReadOnlyFolder << "you do not have permission to write in that folder";
    QTest::newRow("read-only disk") << PdfTrap::ReadOnlyDisk << "the disk is read-only";
    QTest::newRow("new file on a read-only disk")
        << PdfTrap::NewFileOnReadOnlyDisk << "the disk is read-only";
    QTest::newRow("full disk") << PdfTrap::FullDisk << "the disk is full";
    QTest::newRow("size limit") << PdfTrap::SizeLimit
                                << "the file would be larger than this system allows";
}

// A failed export says why, in the words a failed spread file save uses, and leaves an earlier
// file of the name byte for byte as it was. Each trap is set in a child process of its own, as
// nobody where the modes decide, on a small disk of its own where the disk does.
void TestPrint::failedPdfKeepsTheEarlierFile() {
    QFETCH(PdfTrap, trap);
    QFETCH(QString, reason);

    Fixture f(Paper::FakePrinter);
    f.fakes.printer.result = {PrintResult::Outcome::NoPrinter};
    f.fakes.messages.answer = true;
    QVERIFY(QFile::setPermissions(
        f.dir.path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner | QFile::ExeOther));
    const QString folder = f.dir.filePath(QStringLiteral("reports"));
    QVERIFY(QDir().mkdir(folder));
    const QString path = folder + QStringLiteral("/report.pdf");
    f.fakes.files.nextName = path;
    const QByteArray earlier = "%PDF-1.4 an earlier report\n";
    const bool newFile =
        trap == PdfTrap::NewFileInReadOnlyFolder || trap == PdfTrap::NewFileOnReadOnlyDisk;
    const bool ownDisk = trap == PdfTrap::ReadOnlyDisk || trap == PdfTrap::NewFileOnReadOnlyDisk ||
                         trap == PdfTrap::FullDisk;
    const bool byNobody = ::geteuid() == 0 && (trap == PdfTrap::ReadOnlyFile ||
                                               trap == PdfTrap::NewFileInReadOnlyFolder);
    const auto writeEarlier = [&path, &earlier] {
        QFile out(path);
        return out.open(QIODevice::WriteOnly) && out.write(earlier) == earlier.size();
    };
    if (!newFile && !ownDisk) {
        QVERIFY(writeEarlier());
    }
    if (byNobody) {
        QVERIFY(testing::handOverToNobody(folder));
    }
    f.cast({1});

    // What the user was told, and what the folder holds afterwards: its names, and whether the
    // earlier file is as it was.
    const testing::ChildOutcome outcome = testing::inChild([&] {
        if (ownDisk && !testing::mountPrivateDisk(folder, 16 * 1024)) {
            ::_exit(2);
        }
        if (!newFile && ownDisk && !writeEarlier()) {
            ::_exit(3);
        }
        switch (trap) {
            case PdfTrap::ReadOnlyFile:
                QFile::setPermissions(path, QFile::ReadOwner | QFile::ReadOther);
                break;
            case PdfTrap::NewFileInReadOnlyFolder:
                QFile::setPermissions(folder, QFile::ReadOwner | QFile::ExeOwner);
                break;
            case PdfTrap::ReadOnlyDisk:
            case PdfTrap::NewFileOnReadOnlyDisk:
                if (!testing::makeReadOnly(folder)) {
                    ::_exit(4);
                }
                break;
            case PdfTrap::FullDisk:
                break;
            case PdfTrap::SizeLimit: {
                // Past the limit write() fails with EFBIG instead of the process being killed.
                ::signal(SIGXFSZ, SIG_IGN);
                const rlimit limit{1024, 1024};
                ::setrlimit(RLIMIT_FSIZE, &limit);
                break;
            }
        }
        if (byNobody && !testing::becomeNobody()) {
            ::_exit(5);
        }
        f.print();
        const QStringList names =
            QDir(folder).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden);
        const bool kept = newFile || contentsOf(path) == earlier;
        return (f.fakes.messages.shown + names + QStringList{kept ? "kept" : "changed"})
            .join(u'|')
            .toUtf8();
    });
    QVERIFY2(outcome.succeeded(), qPrintable(QString::number(outcome.status)));
    QStringList folderAfterwards = newFile ? QStringList() : QStringList{"report.pdf"};
    QCOMPARE(QString::fromUtf8(outcome.output).split(u'|'),
             QStringList{messages::pdfNotSaved(QStringLiteral("report.pdf"), reason)} +
                 folderAfterwards + QStringList{"kept"});
    QCOMPARE(f.leftBehind(), QStringList());
}

void TestPrint::systemPaper_data() {
    QTest::addColumn<QString>("papersize");  // the PAPERSIZE variable; null for unset
    QTest::addColumn<QByteArray>("file");    // the file PAPERCONF names; null for none there
    QTest::addColumn<QLocale>("locale");
    QTest::addColumn<QString>("paper");  // Qt's key of the paper found

    const QLocale us(QLocale::English, QLocale::UnitedStates);
    const QLocale germany(QLocale::German, QLocale::Germany);
    const QLocale britain(QLocale::English, QLocale::UnitedKingdom);
    QTest::newRow("file: letter") << QString() << QByteArray("letter\n") << germany << "Letter";
    QTest::newRow("file: a4 after a comment")
        << QString() << QByteArray("# the paper of this system\na4\n") << us << "A4";
    QTest::newRow("file: a5") << QString() << QByteArray("a5\n") << us << "A5";
    QTest::newRow("PAPERSIZE over the file")
        << QStringLiteral("letter") << QByteArray("a4\n") << germany << "Letter";
    QTest::newRow("none set, United States") << QString() << QByteArray() << us << "Letter";
    QTest::newRow("none set, Germany") << QString() << QByteArray() << germany << "A4";
    // Britain measures some things in inches, but its paper is A4.
    QTest::newRow("none set, Britain") << QString() << QByteArray() << britain << "A4";
    QTest::newRow("unknown paper name")
        << QString() << QByteArray("foolscap-quarto\n") << us << "Letter";
}

// The paper as libpaper finds it, and the locale's where none is set.
void TestPrint::systemPaper() {
    QFETCH(QString, papersize);
    QFETCH(QByteArray, file);
    QFETCH(QLocale, locale);
    QFETCH(QString, paper);

    // The test's own setting only, and the caller's back afterwards.
    struct Variable {
        explicit Variable(const char* variable)
            : name(variable), value(qgetenv(variable)), set(qEnvironmentVariableIsSet(variable)) {}
        ~Variable() { set ? qputenv(name, value) : qunsetenv(name); }
        const char* name;
        QByteArray value;
        bool set;
    };
    const Variable papersizeVariable("PAPERSIZE");
    const Variable paperconfVariable("PAPERCONF");
    QTemporaryDir dir;
    const QString conf = dir.filePath(QStringLiteral("papersize"));
    if (!file.isNull()) {
        QFile out(conf);
        QVERIFY(out.open(QIODevice::WriteOnly));
        QCOMPARE(out.write(file), file.size());
    }
    qputenv("PAPERCONF", QFile::encodeName(conf));
    if (papersize.isNull()) {
        qunsetenv("PAPERSIZE");
    } else {
        qputenv("PAPERSIZE", papersize.toUtf8());
    }

    QCOMPARE(skelmora::systemPaper(LibpaperSetting(), locale).key(), paper);
}

void TestPrint::printerReports_data() {
    QTest::addColumn<PrintResult>("result");
    QTest::addColumn<QString>("message");

    using Failure = PrintResult::Failure;
    const auto failed = [](Failure failure) {
        return PrintResult{PrintResult::Outcome::Failed, QStringLiteral("office"), failure};
    };
    const auto onOffice = [](const QString& reason) {
        return messages::notPrinted(QStringLiteral("office"), reason);
    };
    QTest::newRow("queue not accepting jobs")
        << failed(Failure::NotAcceptingJobs) << onOffice(messages::kNotAcceptingJobs);
    QTest::newRow("not allowed") << failed(Failure::NotAllowed) << onOffice(messages::kNotAllowed);
    QTest::newRow("printer gone") << failed(Failure::PrinterGone)
                                  << onOffice(messages::kPrinterGone);
    QTest::newRow("printer not ready")
        << failed(Failure::PrinterNotReady) << onOffice(messages::kPrinterNotReady);
    QTest::newRow("job not taken, no reason known")
        << failed(Failure::JobNotTaken) << onOffice(messages::kJobNotTaken);
    QTest::newRow("paused queue") << PrintResult{PrintResult::Outcome::WaitsInPausedQueue,
                                                 QStringLiteral("office"),
                                                 {}}
                                  << messages::waitsInPausedQueue(QStringLiteral("office"));
    QTest::newRow("told to print, then no answer")
        << PrintResult{PrintResult::Outcome::MayStillPrint, QStringLiteral("office"), {}}
        << messages::mayStillPrint(QStringLiteral("office"));
}

// What a printer said of the job is passed on, naming the printer; no PDF is offered.
void TestPrint::printerReports() {
    QFETCH(PrintResult, result);
    QFETCH(QString, message);

    Fixture f(Paper::FakePrinter);
    f.fakes.printer.result = result;
    f.cast({7});
    f.print();
    QCOMPARE(f.leftBehind(), QStringList());
    QCOMPARE(f.fakes.printer.jobs.size(), std::size_t{1});
    QCOMPARE(f.fakes.printer.titles, QStringList{"Skelmora: Odins Rune Spread"});
    QCOMPARE(f.fakes.messages.shown, QStringList{message});
    QVERIFY(f.fakes.messages.asked.isEmpty());
    QVERIFY(f.fakes.files.requests.empty());
    // The program goes on: the next print works.
    f.fakes.printer.result = {};
    f.print();
    QCOMPARE(f.fakes.printer.jobs.size(), std::size_t{2});
    QCOMPARE(f.fakes.messages.shown.size(), 1);
}

QTEST_MAIN(TestPrint)
#include "test_print.moc"
