// SPDX-License-Identifier: GPL-3.0-or-later
#include <sys/stat.h>
#include <unistd.h>

#include <QAction>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QTimer>
#include <QWindow>
#include <QtTest>
#include <functional>

#include "io/spread_file.h"
#include "tests/support/child_process.h"
#include "tests/support/events.h"
#include "tests/support/main_window.h"
#include "tests/support/messages.h"
#include "tests/support/traced_child.h"
#include "ui/toolkit/controls/fonts.h"
#include "ui/toolkit/desktop/qt_settings.h"
#include "ui/toolkit/dialogs/file_dialogs.h"

using namespace skelmora;
using namespace skelmora::testing;
using Menu = RuneMain::Menu;

namespace {

// A Runic Cross cast of 12, 3, 38, 20, 9 and 27 as Save writes it.
const QByteArray kRunicCross("\"Runic Cross\"\r\n12\r\n3\r\n38\r\n20\r\n9\r\n27\r\n");

// A main window of its own and a folder for its files.
struct Fixture : MainWindowFixture {
    // Removed with everything in it when the fixture goes, so no test has to tidy up its own
    // files. As a member of the derived struct it goes before the main window in the base does.
    QTemporaryDir folder;

    // Only joins the names and creates nothing, so a name such as "gone/typed-name.spd" gives a
    // path in a folder that does not exist.
    QString path(const QString& name) const { return folder.filePath(name); }
    // Sets the name the fake dialog will hand back, then runs the menu command. An empty name
    // stands for a cancelled dialog. trigger() returns only when the command is through, so a test
    // can check the result on its next line.
    void save(const QString& name) {
        fakes.files.nextName = name;
        main.menuItem(Menu::mnuSave)->trigger();
    }
    void load(const QString& name) {
        fakes.files.nextName = name;
        main.menuItem(Menu::mnuLoad)->trigger();
    }
};

// A file that cannot be opened gives the same empty array as an empty file. Compare the result
// with bytes that are not empty, or check for the file separately.
QByteArray contentsOf(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Replaces what the file held. The bytes are on disk once `file` closes at the return, so a load
// right after sees them all. A failed check here marks the test as failed but returns only from
// this helper, not from the test that called it.
void write(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    QCOMPARE(file.write(bytes), bytes.size());
}

// symlink() does not ask whether the target exists, which is what lets the tests make dangling
// links and pairs of links that lead to each other.
bool link(const QString& target, const QString& at) {
    return ::symlink(QFile::encodeName(target).constData(), QFile::encodeName(at).constData()) == 0;
}

// Types the name `answer` gives into the next real file dialog once it is up, from inside its
// exec(), and accepts it; the folder the dialog opened in is kept in `openedIn`.
void answerDialog(QString& openedIn, const std::function<QString()>& answer) {
    // Call this before the command that opens the dialog: trigger() does not return until the
    // dialog closes, so the timer has to be running already and fires from the dialog's own event
    // loop. It is on the heap because it outlives this function. `openedIn` is held by reference
    // and must live until then; `answer` is copied.
    auto* poll = new QTimer;
    QObject::connect(poll, &QTimer::timeout, poll, [poll, &openedIn, answer] {
        // Null while no modal window is up, and also when the modal window is not a file dialog;
        // in both cases the timer simply tries again at its next tick.
        auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
        if (dialog == nullptr) {
            return;
        }
        // The timer's own slot is running, so it cannot be deleted on the spot. Deletion is left
        // to the event loop.
        poll->deleteLater();
        // Read before the name is typed and accepted, so that it is the folder the dialog started
        // in and not one the answer leads to.
        openedIn = dialog->directory().absolutePath();
        // "fileNameEdit" is the object name of the name field in Qt's own widget dialog. `answer`
        // is called only now, with the dialog up.
        dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"))->setText(answer());
        // QFileDialog hides its own accept(), which takes the name as its OK button does.
        static_cast<QDialog*>(dialog)->accept();
        // A dialog that will not take the name is cancelled, rather than left up for ever.
        QTimer::singleShot(2000, dialog, [dialog] { dialog->reject(); });
    });
    // Repeats every 10 ms until a dialog is found, since the dialog does not exist yet when this
    // is called.
    poll->start(10);
}

}  // namespace

class TestSpreadFiles : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // Runs once, before the first test, so both settings hold for every window and dialog that the
    // tests open.
    void initTestCase() {
        installFontSubstitutions();
        // As the program does: the real dialogs below write no settings of the user's.
        keepNoQtSettings();
    }
    // Runs after every test and every row. It lets the event loop turn while it waits, so windows
    // due for deletion can go; one that stays fails the test that left it instead of disturbing
    // the next.
    void cleanup() { QTRY_VERIFY(QApplication::topLevelWidgets().isEmpty()); }

    void savedCastLoadsBackInAnotherSpread();
    void startUpCaptionRoundTrips();
    void saveNeedsASpreadAndACast();
    void cancellingChangesNothing();
    void missingFileIsReported_data();
    void missingFileIsReported();
    void nextDialogStartsWith_data();
    void nextDialogStartsWith();
    void badFilesChangeNothing_data();
    void badFilesChangeNothing();
    void identifierNamingNoSpread();
    void titleBarShowsTheCaptionExactly_data();
    void titleBarShowsTheCaptionExactly();
    void slotsWithoutARune();
    void failedSaveKeepsTheEarlierFile();
    void saveCutShortIsToldAndMended();
    void bitNotKeptIsTold();
    void dialogsStartInTheFolderLastUsed();
    void nameTooLongForTheDisk();
    void loadShowsNoReadingPanelOnTheWay();
};

void TestSpreadFiles::savedCastLoadsBackInAnotherSpread() {
    Fixture f;
    f.choose(SpreadKind::RunicCross);
    f.cast();
    // A reading with its label highlighted and a help panel over it, all of which Save leaves.
    movePointerOver(f.main.positionImage(PositionId::RunicCrossFuture));
    f.main.ShowHelpPanel(RuneMain::HelpPanel::UsingRunes);
    const QStringList shown = f.shownControls();
    QVERIFY(shown.contains("txtHelpUseRunes") && shown.contains("lblInterp"));
    f.save(f.path(QStringLiteral("cross.spd")));
    QCOMPARE(contentsOf(f.path(QStringLiteral("cross.spd"))), kRunicCross);
    QCOMPARE(f.shownControls(), shown);
    QCOMPARE(f.highlighted(), QStringList{"lblRcFuture"});
    QCOMPARE(f.main.windowTitle(), "Runic Cross");
    QCOMPARE(f.main.castSlots(), (CastSlots{12, 3, 38, 20, 9, 27}));
    f.save(f.path(QStringLiteral("cross.spd")));
    QCOMPARE(contentsOf(f.path(QStringLiteral("cross.spd"))), kRunicCross);

    const FileDialogRequest& asked = f.fakes.files.requests.front();
    QCOMPARE(asked.title, "Save Rune Spread");
    QCOMPARE(asked.filter, "All Files|*.*|Spread Files|*.spd");
    QCOMPARE(asked.filterIndex, 2);
    QCOMPARE(asked.defaultSuffix, "spd");
    QCOMPARE(asked.fileName, QString());
    QVERIFY(f.fakes.files.saves.front());
    // The save that reached its end left no file name for the next dialog to start with.
    QCOMPARE(f.fakes.files.requests.at(1).fileName, QString());

    // Choosing a spread leaves the hidden label red; the load puts every label back first.
    f.choose(SpreadKind::OdinsRune);
    QCOMPARE(f.highlighted(), QStringList{"lblRcFuture"});
    f.load(f.path(QStringLiteral("cross.spd")));
    QCOMPARE(f.fakes.files.requests.back().title, "Choose Rune Spread");
    QCOMPARE(f.fakes.files.requests.back().filter, "All Files|*.*|Spread Files|*.spd");
    QCOMPARE(f.fakes.files.requests.back().filterIndex, 2);
    QVERIFY(!f.fakes.files.saves.back());
    QCOMPARE(f.highlighted(), QStringList{});
    QCOMPARE(f.main.windowTitle(), "Runic Cross");
    QCOMPARE(f.main.formtitle(), "Runic Cross");
    QCOMPARE(f.main.castSlots(), (CastSlots{12, 3, 38, 20, 9, 27}));
    QCOMPARE(f.shownControls(), Fixture::boardOf(SpreadKind::RunicCross));
    QCOMPARE(f.runeShownAt(PositionId::RunicCrossFuture), 38);
    QVERIFY(f.main.menuItem(Menu::mnuPositions)->isVisible());
    QCOMPARE(f.visiblePositionItems(),
             (QStringList{"mnuNow", "mnuPast", "mnuFuture", "mnuFoundation", "mnuChallenge",
                          "mnuOutcome"}));
    QVERIFY(f.fakes.messages.shown.isEmpty());
}

// With no spread chosen the window still has its start-up caption. Save writes that caption as the
// identifier, and Load has to take it for the single-rune board again.
void TestSpreadFiles::startUpCaptionRoundTrips() {
    Fixture f;
    f.cast();
    f.save(f.path(QStringLiteral("first.spd")));
    QVERIFY(
        contentsOf(f.path(QStringLiteral("first.spd"))).startsWith("\"Skelmora\"\r\n12\r\n3\r\n"));
    // Moves the window away from the start-up caption first; otherwise the checks after the load
    // would hold even if it did nothing.
    f.choose(SpreadKind::ThreeLife);
    f.load(f.path(QStringLiteral("first.spd")));
    QCOMPARE(f.main.windowTitle(), "Skelmora");
    // All six slots come back, though Odins Rune shows only the first.
    QCOMPARE(f.main.castSlots(), (CastSlots{12, 3, 38, 20, 9, 27}));
    QCOMPARE(f.shownControls(), QStringList{"imgRune1"});
    // A spread of one position has no use for the Positions menu, which the six-position cross
    // shows.
    QVERIFY(!f.main.menuItem(Menu::mnuPositions)->isVisible());
}

void TestSpreadFiles::saveNeedsASpreadAndACast() {
    Fixture f;
    f.choose(SpreadKind::ThreeRune);
    f.save(f.path(QStringLiteral("none.spd")));
    QCOMPARE(f.fakes.messages.shown, QStringList{messages::kCastFirst});
    QVERIFY(f.fakes.files.requests.empty());
    QVERIFY(!QFile::exists(f.path(QStringLiteral("none.spd"))));

    // The spread is looked at first: with a caption that names none, not even the message shows.
    f.main.setWindowTitle(QStringLiteral("Three rune spread"));
    f.save(f.path(QStringLiteral("none.spd")));
    QCOMPARE(f.fakes.messages.shown.size(), 1);
    QVERIFY(f.fakes.files.requests.empty());
}

// Cancelling a save leaves everything in place. Cancelling a load does not undo what Load cleared
// before its dialog, but the caption and the cast survive it.
void TestSpreadFiles::cancellingChangesNothing() {
    Fixture f;
    f.choose(SpreadKind::ThreeRune);
    f.cast();
    movePointerOver(f.main.positionImage(PositionId::ThreeRuneOverview));
    f.main.ShowHelpPanel(RuneMain::HelpPanel::History);
    const QStringList shown = f.shownControls();
    f.save(QString());
    QVERIFY(QDir(f.folder.path()).isEmpty());
    QCOMPARE(f.shownControls(), shown);
    QCOMPARE(f.highlighted(), QStringList{"lblThrRuneOvr"});

    // Before its dialog shows, Load has put every label back in its base colour and cleared the
    // board, the reading and the help panels.
    QStringList shownBehindTheDialog{"not looked at"};
    // Both lists start with a value the window never gives. The expected result is an empty list,
    // so a hook that never ran would otherwise pass unnoticed.
    QStringList highlightedBehindTheDialog{"not looked at"};
    // Called while the fake dialog counts as open, which is the only chance to see the window
    // between Load's clearing and its answer.
    f.fakes.files.whileShown = [&] {
        shownBehindTheDialog = f.shownControls();
        highlightedBehindTheDialog = f.highlighted();
    };
    f.load(QString());
    QCOMPARE(shownBehindTheDialog, QStringList{});
    QCOMPARE(highlightedBehindTheDialog, QStringList{});
    // Taken off again because the save below opens a dialog too and would run it.
    f.fakes.files.whileShown = nullptr;

    // A cancelled load leaves the board cleared and the cast in its slots, ready to save.
    QCOMPARE(f.shownControls(), QStringList{});
    QCOMPARE(f.main.windowTitle(), "Three Rune Spread");
    QCOMPARE(f.main.castSlots(), (CastSlots{12, 3, 38, 20, 9, 27}));
    // Proves that the cast is still usable and not merely still in its slots: a save straight
    // after the cancelled load writes it out.
    f.save(f.path(QStringLiteral("after.spd")));
    QVERIFY(contentsOf(f.path(QStringLiteral("after.spd")))
                .startsWith("\"Three Rune Spread\"\r\n12\r\n"));
    QVERIFY(f.fakes.messages.shown.isEmpty());
}

// Three ways for a file not to be there. All must give the same message, whether the name, a
// link's target or the folder is absent.
void TestSpreadFiles::missingFileIsReported_data() {
    QTest::addColumn<QString>("kind");
    QTest::newRow("typed name") << "none";
    QTest::newRow("dangling symbolic link") << "dangling";
    QTest::newRow("in a folder that is not there") << "folder";
}

void TestSpreadFiles::missingFileIsReported() {
    QFETCH(QString, kind);
    Fixture f;
    f.choose(SpreadKind::RunicCross);
    f.cast();
    QString path = f.path(QStringLiteral("typed-name.spd"));
    if (kind == QLatin1String("dangling")) {
        QVERIFY(link(f.path(QStringLiteral("moved-away.spd")), path));
    } else if (kind == QLatin1String("folder")) {
        path = f.path(QStringLiteral("gone/typed-name.spd"));
    }
    f.load(path);
    QCOMPARE(f.fakes.messages.shown, QStringList{messages::kMissing});
    QCOMPARE(f.main.windowTitle(), "Runic Cross");
    QCOMPARE(f.main.castSlots(), (CastSlots{12, 3, 38, 20, 9, 27}));
    QCOMPARE(f.shownControls(), QStringList{});
    // Nor does the next dialog start with the missing file's name.
    f.load(QString());
    QCOMPARE(f.fakes.files.requests.back().fileName, QString());
}

void TestSpreadFiles::nextDialogStartsWith_data() {
    // What the last Save or Load came to, and whether the next dialog starts with its file name:
    // a command that reached its end clears it, one that failed on the file keeps it.
    QTest::addColumn<QString>("outcome");
    // True where the command failed on a file that is there in some form. A name that leads
    // nowhere, be it plain or a dangling link, counts as finished and is cleared, while a loop of
    // links counts as a failure and is kept.
    QTest::addColumn<bool>("keepsTheName");
    QTest::newRow("saved") << "saved" << false;
    QTest::newRow("save cancelled") << "save cancelled" << false;
    QTest::newRow("save failed") << "save failed" << true;
    QTest::newRow("loaded") << "loaded" << false;
    QTest::newRow("load cancelled") << "load cancelled" << false;
    QTest::newRow("missing file") << "missing file" << false;
    QTest::newRow("not a spread file") << "not a spread file" << true;
    QTest::newRow("a folder, not a file") << "a folder" << true;
    QTest::newRow("dangling symbolic link") << "dangling symbolic link" << false;
    QTest::newRow("symbolic link loop") << "symbolic link loop" << true;
}

void TestSpreadFiles::nextDialogStartsWith() {
    QFETCH(QString, outcome);
    QFETCH(bool, keepsTheName);
    Fixture f;
    f.choose(SpreadKind::RunicCross);
    f.cast();
    const QString path = f.path(QStringLiteral("cast.spd"));
    if (outcome == "saved") {
        f.save(path);
    } else if (outcome == "save cancelled") {
        f.save(QString());
    } else if (outcome == "save failed") {
        QVERIFY(QDir().mkdir(path));
        f.save(path);
    } else if (outcome == "loaded") {
        write(path, kRunicCross);
        f.load(path);
    } else if (outcome == "load cancelled") {
        f.load(QString());
    } else if (outcome == "missing file") {
        f.load(path);
    } else if (outcome == "a folder") {
        QVERIFY(QDir().mkdir(path));
        f.load(path);
    } else if (outcome == "dangling symbolic link") {
        QVERIFY(link(f.path(QStringLiteral("moved-away.spd")), path));
        f.load(path);
    } else if (outcome == "symbolic link loop") {
        QVERIFY(link(f.path(QStringLiteral("other.spd")), path));
        QVERIFY(link(path, f.path(QStringLiteral("other.spd"))));
        f.load(path);
    } else {
        write(path, "a letter, not a spread\r\n");
        f.load(path);
    }
    const QString kept = keepsTheName ? path : QString();
    f.save(QString());
    f.load(QString());
    QCOMPARE(f.fakes.files.requests.size(), std::size_t{3});
    QCOMPARE(f.fakes.files.requests.at(1).fileName, kept);
    // The cancelled save cleared it in turn.
    QCOMPARE(f.fakes.files.requests.at(2).fileName, QString());
}

void TestSpreadFiles::badFilesChangeNothing_data() {
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<QString>("message");
    const auto notASpreadFile = [](const char* reason) {
        return messages::notASpreadFile(QStringLiteral("bad.spd"), QLatin1String(reason));
    };
    const auto unreadable = [](const char* reason) {
        return messages::unreadable(QStringLiteral("bad.spd"), QLatin1String(reason));
    };
    QTest::newRow("empty") << "file" << QByteArray() << notASpreadFile("it is empty");
    QTest::newRow("three number lines") << "file" << QByteArray("\"Odins Rune\"\r\n1\r\n5\r\n9\r\n")
                                        << notASpreadFile("it ends after line 4");
    QTest::newRow("not a number") << "file"
                                  << QByteArray(
                                         "\"Odins Rune\"\r\n1\r\n5\r\nnine\r\n1\r\n1\r\n1\r\n")
                                  << notASpreadFile("line 4 is not a whole number");
    QTest::newRow("70000") << "file"
                           << QByteArray("\"Odins Rune\"\r\n70000\r\n5\r\n9\r\n1\r\n1\r\n1\r\n")
                           << notASpreadFile(
                                  "the number on line 2 is not between -32768 and 32767");
    QTest::newRow("a picture") << "file" << QByteArray("GIF89a\x01\x00\x01\x00\x00\x00", 12)
                               << notASpreadFile("it is not text");
    QTest::newRow("a plus sign") << "file"
                                 << QByteArray("\"Odins Rune\"\r\n+1\r\n5\r\n9\r\n1\r\n1\r\n1\r\n")
                                 << notASpreadFile(
                                        "the number on line 2 is written with a plus sign");
    // "Odin" in quotes and CR LF, as UTF-16 with its byte-order mark.
    QTest::newRow("UTF-16") << "file" << QByteArray::fromHex("fffe22004f00640069006e0022000d000a00")
                            << notASpreadFile("it is UTF-16 text");
    QTest::newRow("folder") << "folder" << QByteArray() << unreadable("it is a folder, not a file");
    QTest::newRow("FIFO") << "fifo" << QByteArray() << unreadable("it is a pipe, not a file");
    QTest::newRow("symbolic link loop")
        << "loop" << QByteArray()
        << unreadable("the way to it leads through too many symbolic links");
}

// Whatever is wrong with the file, there is one message, and the caption and the cast stay. Only
// the board is empty, cleared before the dialog as in any load.
void TestSpreadFiles::badFilesChangeNothing() {
    QFETCH(QString, kind);
    QFETCH(QByteArray, content);
    QFETCH(QString, message);
    Fixture f;
    f.choose(SpreadKind::ThreeLife);
    f.cast();
    const QString path = f.path(QStringLiteral("bad.spd"));
    if (kind == QLatin1String("folder")) {
        QVERIFY(QDir().mkdir(path));
    } else if (kind == QLatin1String("fifo")) {
        // No one ever opens the writing end, so an ordinary blocking open for reading would wait
        // for ever. Load has to find out that it is a pipe without getting stuck on it.
        QCOMPARE(mkfifo(QFile::encodeName(path).constData(), 0600), 0);
    } else if (kind == QLatin1String("loop")) {
        QVERIFY(link(f.path(QStringLiteral("other.spd")), path));
        QVERIFY(link(path, f.path(QStringLiteral("other.spd"))));
    } else {
        write(path, content);
    }
    f.load(path);
    QCOMPARE(f.fakes.messages.shown, QStringList{message});
    QCOMPARE(f.main.windowTitle(), "Three Life Spread");
    // Choosing a spread does not fill formtitle; a load that succeeds does. Still being empty
    // shows that nothing was taken from the bad file.
    QCOMPARE(f.main.formtitle(), QString());
    QCOMPARE(f.main.castSlots(), (CastSlots{12, 3, 38, 20, 9, 27}));
    QCOMPARE(f.shownControls(), QStringList{});
}

// A well-formed file whose identifier matches no spread is no error. Its caption and numbers are
// taken over as they stand, and the window is left without a current spread.
void TestSpreadFiles::identifierNamingNoSpread() {
    Fixture f;
    f.choose(SpreadKind::RunicCross);
    const QString path = f.path(QStringLiteral("lower.spd"));
    write(path, "\"runic cross\"\r\n1\r\n5\r\n9\r\n13\r\n17\r\n21\r\n");
    f.load(path);
    QVERIFY(f.fakes.messages.shown.isEmpty());
    QCOMPARE(f.main.windowTitle(), "runic cross");
    QCOMPARE(f.main.castSlots(), (CastSlots{1, 5, 9, 13, 17, 21}));
    // The numbers are in the slots, but with no spread there are no positions to show them in.
    QCOMPARE(f.shownControls(), QStringList{});
    QCOMPARE(f.visiblePositionItems().size(), 6);  // left as it was

    // Until a spread is chosen again, Cast Runes shows nothing and Save does nothing.
    f.cast();
    QCOMPARE(f.shownControls(), QStringList{});
    f.save(f.path(QStringLiteral("never.spd")));
    QVERIFY(!QFile::exists(f.path(QStringLiteral("never.spd"))));
    // The one request is the load's. Save stopped before asking for a name.
    QCOMPARE(f.fakes.files.requests.size(), std::size_t{1});
}

void TestSpreadFiles::titleBarShowsTheCaptionExactly_data() {
    QTest::addColumn<QString>("caption");
    QTest::addColumn<bool>("shownFirst");
    // Qt's widgets take "[*]" for where a modified mark goes, and "[*][*]" for one "[*]".
    for (const char* caption : {"Runic Cross[*]", "[*][*]", ""}) {
        QTest::addRow("\"%s\", loaded into a shown window", caption)
            << QString::fromLatin1(caption) << true;
        QTest::addRow("\"%s\", shown after the load", caption)
            << QString::fromLatin1(caption) << false;
    }
}

// The caption decides the spread, so the title bar has to show that very text.
void TestSpreadFiles::titleBarShowsTheCaptionExactly() {
    QFETCH(QString, caption);
    QFETCH(bool, shownFirst);
    Fixture f;
    if (shownFirst) {
        f.main.show();
        // windowHandle() is null until the window has been created on the platform, so it can be
        // asked only after show().
        QCOMPARE(f.main.windowHandle()->title(), "Skelmora");
    }
    const QString path = f.path(QStringLiteral("caption.spd"));
    write(path, '"' + caption.toLatin1() + "\"\r\n1\r\n5\r\n9\r\n13\r\n17\r\n21\r\n");
    f.load(path);
    // Needed where the window was not shown first, so that a native window exists to read the
    // title from; for one already up it changes nothing.
    f.main.show();
    QCOMPARE(f.main.windowTitle(), caption);
    QCOMPARE(f.main.windowHandle()->title(), caption);
    // Even "Runic Cross[*]" names no spread: the identifier has to match in full.
    QVERIFY(!f.main.CurrentSpread());

    // An ordinary caption must still get through to the native title after one with marks in it.
    f.choose(SpreadKind::RunicCross);
    QCOMPARE(f.main.windowHandle()->title(), "Runic Cross");
    f.main.close();
}

// The numbers 0, 99 and -3 are valid in a file but name no rune. Load takes them without a message
// and the slots keep them exactly.
void TestSpreadFiles::slotsWithoutARune() {
    Fixture f;
    f.choose(SpreadKind::ThreeRune);
    f.cast();
    const QString path = f.path(QStringLiteral("odd.spd"));
    write(path, "\"Three Rune Spread\"\r\n0\r\n99\r\n-3\r\n1\r\n1\r\n1\r\n");
    f.load(path);
    QVERIFY(f.fakes.messages.shown.isEmpty());
    QCOMPARE(f.main.castSlots(), (CastSlots{0, 99, -3, 1, 1, 1}));
    // Each position keeps the picture it had and is shown all the same.
    QCOMPARE(f.shownControls().size(), 6);
    // Action is slot 1, which the earlier cast had filled with 12. The loaded 0 has no picture of
    // its own, so that one stays.
    QCOMPARE(f.runeShownAt(PositionId::ThreeRuneAction), 12);
    f.save(f.path(QStringLiteral("again.spd")));  // slot 1 is 0
    // A zero in the first slot counts as nothing cast, so this save ends in the first message of
    // the test.
    QCOMPARE(f.fakes.messages.shown.size(), 1);
}

void TestSpreadFiles::failedSaveKeepsTheEarlierFile() {
    Fixture f;
    f.choose(SpreadKind::RunicCross);
    f.cast();
    // A folder stands where the file should go, and a plain file where a folder should.
    const QString folderTarget = f.path(QStringLiteral("taken.spd"));
    QVERIFY(QDir().mkdir(folderTarget));
    write(f.path(QStringLiteral("plain")), "keep me");
    f.save(folderTarget);
    f.save(f.path(QStringLiteral("plain/inside.spd")));
    QCOMPARE(f.fakes.messages.shown,
             (QStringList{
                 messages::notSaved("taken.spd", "there is a folder of that name"),
                 messages::notSaved("inside.spd", "a part of the path is a file, not a folder")}));
    QVERIFY(QFileInfo(folderTarget).isDir());
    QCOMPARE(contentsOf(f.path(QStringLiteral("plain"))), QByteArray("keep me"));
    QCOMPARE(f.main.windowTitle(), "Runic Cross");
    QCOMPARE(f.main.castSlots(), (CastSlots{12, 3, 38, 20, 9, 27}));
    QCOMPARE(f.shownControls().size(), 12);
}

// A save in place killed between its write and its cut to length leaves a file that does not
// read, and the earlier file beside it: Load says where that is, and the next Save makes the file
// whole and clears the copy away.
void TestSpreadFiles::saveCutShortIsToldAndMended() {
    Fixture f;
    f.choose(SpreadKind::RunicCross);
    f.cast();
    const QString path = f.path(QStringLiteral("cast.spd"));
    const QString copy = f.path(QStringLiteral(".cast.spd.skelmora-earlier"));
    // Longer than the cast that goes over it; a second name keeps the file where it is.
    const QByteArray earlier("\"Three Life Spread\"\r\n12\r\n3\r\n38\r\n20\r\n9\r\n27\r\n");
    write(path, earlier);
    QCOMPARE(::link(QFile::encodeName(path).constData(),
                    QFile::encodeName(f.path(QStringLiteral("also.spd"))).constData()),
             0);
    bool mixed = false;
    for (int step = 1; !mixed; ++step) {
        QFile::remove(copy);
        write(path, earlier);
        const testing::TracedRun run =
            testing::runKilledAtStep([&] { saveSpreadFile(path, kRunicCross); }, step);
        QVERIFY2(run.killed, "no step of the save left the file half-written");
        mixed = contentsOf(path) != earlier && contentsOf(path) != kRunicCross;
    }
    QCOMPARE(contentsOf(copy), earlier);

    f.load(path);
    QCOMPARE(f.fakes.messages.shown,
             QStringList{messages::notASpreadFileCopyKept("cast.spd", "it goes on after line 7",
                                                          ".cast.spd.skelmora-earlier")});
    f.main.DoCastRunes();
    f.save(path);
    QCOMPARE(f.fakes.messages.shown.size(), 1);
    QCOMPARE(contentsOf(path), kRunicCross);
    QCOMPARE(
        QDir(f.folder.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
        (QStringList{"also.spd", "cast.spd"}));
}

// The user's own file in a group the user is not in, with its set-group bit, written in place:
// the system drops the bit, and Save says so once the cast is saved.
void TestSpreadFiles::bitNotKeptIsTold() {
    if (::geteuid() != 0) {
        QSKIP("only root can give a file a group its owner is not in");
    }
    Fixture f;
    f.choose(SpreadKind::RunicCross);
    f.cast();
    QVERIFY(QFile::setPermissions(
        f.folder.path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner | QFile::ExeOther));
    const QString path = f.path(QStringLiteral("cast.spd"));
    write(path, kRunicCross);
    QVERIFY(testing::handOverToNobody(f.folder.path()));
    QCOMPARE(::chown(QFile::encodeName(path).constData(), testing::kNobody, 0), 0);
    QCOMPARE(::chmod(QFile::encodeName(path).constData(), 02775), 0);
    const testing::ChildOutcome outcome = testing::inChild([&f, &path] {
        if (!testing::becomeNobody()) {
            ::_exit(2);
        }
        f.save(path);
        return f.fakes.messages.shown.join(u'|').toUtf8();
    });
    QVERIFY(outcome.succeeded());
    QCOMPARE(
        QString::fromUtf8(outcome.output),
        QStringLiteral("The Rune spread was saved to cast.spd, but not all of the earlier file "
                       "could be kept:\r\nits set-group-ID bit is lost."));
    QCOMPARE(contentsOf(path), kRunicCross);
}

// With the real dialogs: each starts where the last one was left, Save or Load, and nothing of it
// outlives the dialogs' owner.
void TestSpreadFiles::dialogsStartInTheFolderLastUsed() {
    MainWindowParts parts;
    // Held by pointer so that it can be replaced halfway through the test. It is declared before
    // the window, which uses it, and so also outlives it.
    auto dialogs = std::make_unique<QtFileDialogs>();
    RuneMain main({parts.fakes.messages, *dialogs, parts.fakes.printer, parts.fakes.random},
                  parts.windows);
    const MainWindowDriver drive(main);
    QTemporaryDir root;
    QVERIFY(root.isValid());
    const QString first = root.filePath(QStringLiteral("first"));
    const QString second = root.filePath(QStringLiteral("second"));
    QVERIFY(QDir().mkdir(first) && QDir().mkdir(second));
    // Where a dialog should open as long as no folder has been used yet.
    const QString workingFolder = QDir::currentPath();

    drive.choose(SpreadKind::RunicCross);
    drive.cast();
    QString openedIn;
    answerDialog(openedIn, [&] { return first + QStringLiteral("/cross.spd"); });
    main.menuItem(Menu::mnuSave)->trigger();
    QCOMPARE(openedIn, workingFolder);
    QCOMPARE(contentsOf(first + QStringLiteral("/cross.spd")), kRunicCross);

    answerDialog(openedIn, [&] { return first + QStringLiteral("/cross.spd"); });
    main.menuItem(Menu::mnuLoad)->trigger();
    // The folder comes from the save before, so Save and Load share one memory of it.
    QCOMPARE(openedIn, first);
    QCOMPARE(main.windowTitle(), "Runic Cross");

    // The dialog opens in `first`, but the name typed is a full path into `second`. It is the
    // folder of the file taken, not the one the dialog opened in, that the next dialog starts
    // from.
    answerDialog(openedIn, [&] { return second + QStringLiteral("/again.spd"); });
    main.menuItem(Menu::mnuSave)->trigger();
    QCOMPARE(openedIn, first);
    answerDialog(openedIn, [&] { return second + QStringLiteral("/again.spd"); });
    main.menuItem(Menu::mnuLoad)->trigger();
    QCOMPARE(openedIn, second);

    // As in a new run of the program: Qt's own memory of the folder does not count.
    dialogs = std::make_unique<QtFileDialogs>();
    QString fresh;
    answerDialog(fresh, [&] { return second + QStringLiteral("/again.spd"); });
    // The new object is asked directly because the window was built with the one just replaced.
    // From here on no file command may be run through the window.
    QVERIFY(!dialogs
                 ->openFileName({QStringLiteral("Choose Rune Spread"),
                                 QStringLiteral("All Files|*.*|Spread Files|*.spd"), 2})
                 .isEmpty());
    QCOMPARE(fresh, workingFolder);
    QVERIFY(parts.fakes.messages.shown.isEmpty());
}

// A name longer than the disk takes, typed into the real dialogs: Qt's own would do nothing at
// all, the program says what is wrong.
void TestSpreadFiles::nameTooLongForTheDisk() {
    MainWindowParts parts;
    QtFileDialogs dialogs;
    RuneMain main({parts.fakes.messages, dialogs, parts.fakes.printer, parts.fakes.random},
                  parts.windows);
    const MainWindowDriver drive(main);
    QTemporaryDir folder;
    QVERIFY(folder.isValid());
    const QString name = QString(254, u'n') + QStringLiteral(".spd");
    const QString path = folder.filePath(name);

    drive.choose(SpreadKind::RunicCross);
    drive.cast();
    QString openedIn;
    answerDialog(openedIn, [&] { return path; });
    main.menuItem(Menu::mnuSave)->trigger();
    answerDialog(openedIn, [&] { return path; });
    main.menuItem(Menu::mnuLoad)->trigger();
    QCOMPARE(
        parts.fakes.messages.shown,
        (QStringList{messages::notSaved(name, QStringLiteral("the name is too long for the disk")),
                     messages::unreadable(name, QStringLiteral("its name is too long"))}));
    QVERIFY(QDir(folder.path()).isEmpty());
    QCOMPARE(main.windowTitle(), "Runic Cross");
}

// The reading panel, hidden before a load and after it, is not shown on the way.
void TestSpreadFiles::loadShowsNoReadingPanelOnTheWay() {
    Fixture f;
    f.main.show();
    QVERIFY(QTest::qWaitForWindowExposed(&f.main));
    write(f.path(QStringLiteral("cross.spd")), kRunicCross);
    f.choose(SpreadKind::ThreeLife);
    f.cast();
    QWidgetList panel;
    for (const char* name : {"imgReadBak", "imgIntrp", "lblRuneName", "lblMeaning", "lblInterp"}) {
        panel << f.main.centralWidget()->findChild<QWidget*>(name);
        QVERIFY(panel.back() && panel.back()->isHidden());
    }
    struct ShowCounter : QObject {
        int shows = 0;
        bool eventFilter(QObject*, QEvent* event) override {
            shows += event->type() == QEvent::Show ? 1 : 0;
            return false;
        }
    } counter;
    for (QWidget* control : panel) {
        control->installEventFilter(&counter);
    }
    f.load(f.path(QStringLiteral("cross.spd")));
    QCOMPARE(f.main.castSlots(), (CastSlots{12, 3, 38, 20, 9, 27}));
    QCOMPARE(counter.shows, 0);
    for (QWidget* control : panel) {
        QVERIFY(control->isHidden());
    }
}

// Supplies main() with a QApplication, which the widgets need. The .moc file is included after it
// because the class with Q_OBJECT is defined in a source file and not in a header.
QTEST_MAIN(TestSpreadFiles)
#include "test_spread_files.moc"
