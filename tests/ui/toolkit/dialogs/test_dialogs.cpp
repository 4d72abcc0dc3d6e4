// SPDX-License-Identifier: GPL-3.0-or-later
#include <fcntl.h>
#include <sys/inotify.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QAbstractItemView>
#include <QFileDialog>
#include <QFileSystemModel>
#include <QHeaderView>
#include <QLineEdit>
#include <QMessageBox>
#include <QMimeDatabase>
#include <QPushButton>
#include <QScrollBar>
#include <QSettings>
#include <QTemporaryDir>
#include <QTimer>
#include <QTreeView>
#include <QWindow>
#include <QtTest>
#include <algorithm>
#include <atomic>
#include <chrono>
#include <functional>
#include <thread>
#include <vector>

#include "tests/support/accessible.h"
#include "tests/support/focus_mark.h"
#include "tests/support/heap.h"
#include "tests/support/messages.h"
#include "tests/support/readability.h"
#include "ui/toolkit/controls/fonts.h"
#include "ui/toolkit/desktop/program_style.h"
#include "ui/toolkit/desktop/qt_settings.h"
#include "ui/toolkit/dialogs/dialog_window.h"
#include "ui/toolkit/dialogs/file_dialogs.h"
#include "ui/toolkit/dialogs/file_types.h"
#include "ui/toolkit/dialogs/message_box.h"
#include "ui/toolkit/forms/form_builder.h"

using namespace skelmora;
using namespace skelmora::testing;

// The dialogs Qt makes for the program.
enum class Dialog { Message, Question, Save, Open };

Q_DECLARE_METATYPE(skelmora::testing::Desktop)
Q_DECLARE_METATYPE(Dialog)

namespace {

// A dialog that counts how it was closed.
class ClosingDialog : public DialogWindow {
public:
    int closes = 0;

protected:
    void closeEvent(QCloseEvent* event) override {
        ++closes;
        DialogWindow::closeEvent(event);
    }
};

// Runs `inspect` on the next modal window of type Window once it is up, from inside its exec(),
// and then has `close` end it.
template <class Window>
void whenShown(const std::function<void(Window&)>& inspect,
               const std::function<void(Window&)>& close) {
    auto* poll = new QTimer;
    QObject::connect(poll, &QTimer::timeout, poll, [poll, inspect, close] {
        auto* window = qobject_cast<Window*>(QApplication::activeModalWidget());
        if (window == nullptr) {
            return;
        }
        poll->stop();
        poll->deleteLater();
        inspect(*window);
        close(*window);
    });
    poll->start(10);
}

void inDialog(const std::function<void(QFileDialog&)>& inspect) {
    whenShown<QFileDialog>(inspect, [](QFileDialog& dialog) { dialog.reject(); });
}

// A folder as the file dialogs meet it: a folder, a spread file, a plain file whose name says
// nothing of its type, and a FIFO.
struct DialogFolder {
    QTemporaryDir dir;
    QString path(const QString& name) const { return dir.filePath(name); }

    DialogFolder() {
        QDir(dir.path()).mkdir(QStringLiteral("sub"));
        for (const auto& [name, bytes] :
             {std::pair{"cast.spd", "\"Runic Cross\"\r\n12\r\n3\r\n38\r\n20\r\n9\r\n27\r\n"},
              std::pair{"plain", "Some words, as any text has them.\n"}}) {
            QFile file(path(QString::fromLatin1(name)));
            if (file.open(QIODevice::WriteOnly)) {
                file.write(bytes);
            }
        }
        // A wide date: the longest month name of many languages.
        QFile spread(path(QStringLiteral("cast.spd")));
        if (spread.open(QIODevice::ReadWrite)) {
            spread.setFileTime(QDateTime(QDate(2026, 9, 28), QTime(20, 58, 58)),
                               QFileDevice::FileModificationTime);
        }
        ::mkfifo(QFile::encodeName(path(QStringLiteral("pipe"))).constData(), 0600);
    }
};

// What the dialog's listing of `folder` shows, name and type, once it has come in.
QMap<QString, QString> listing(QFileDialog& dialog, const QString& folder, int entries) {
    auto* model = dialog.findChild<QFileSystemModel*>();
    if (model == nullptr) {
        return {};
    }
    const QModelIndex parent = model->index(folder);
    QMap<QString, QString> shown;
    // What it has shown by then, also when it is not all.
    static_cast<void>(QTest::qWaitFor(
        [&] {
            shown.clear();
            for (int row = 0; row < model->rowCount(parent); ++row) {
                const QString type = model->index(row, 2, parent).data().toString();
                if (!type.isEmpty()) {
                    shown.insert(model->index(row, 0, parent).data().toString(), type);
                }
            }
            return shown.size() == entries;
        },
        10000));
    return shown;
}

// The names in a folder that anything opens, from now on, as the kernel reports them.
class OpenedNames {
public:
    explicit OpenedNames(const QString& folder) : fd_(::inotify_init1(IN_NONBLOCK | IN_CLOEXEC)) {
        ::inotify_add_watch(fd_, QFile::encodeName(folder).constData(), IN_OPEN | IN_ACCESS);
    }
    ~OpenedNames() { ::close(fd_); }
    OpenedNames(const OpenedNames&) = delete;
    OpenedNames& operator=(const OpenedNames&) = delete;

    bool watching() const { return fd_ >= 0; }

    // Opening the folder itself, to list it, names nothing.
    QStringList names() const {
        QStringList opened;
        alignas(inotify_event) char buffer[4096];
        for (ssize_t count; (count = ::read(fd_, buffer, sizeof buffer)) > 0;) {
            for (ssize_t at = 0; at < count;) {
                const auto* event = reinterpret_cast<const inotify_event*>(buffer + at);
                if (event->len > 0 && !opened.contains(QString::fromLocal8Bit(event->name))) {
                    opened << QString::fromLocal8Bit(event->name);
                }
                at += static_cast<ssize_t>(sizeof(inotify_event) + event->len);
            }
        }
        return opened;
    }

private:
    int fd_;
};

}  // namespace

class TestDialogs : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void init() { installFontSubstitutions(); }
    void cleanup() { QTRY_VERIFY(QApplication::topLevelWidgets().isEmpty()); }

    void dialogWindowsReadAsDialogsAndCloseWithEscape();
    void fileDialogsKeepNothingPerOpening();
    void fileFilters();
    void fileDialogsNameTypesWithoutOpeningFiles();
    void fileDialogColumnsFitWhatTheyShow();
    void spreadFilesAreNamedAsTheProgramsOwn();
    void fileDialogsKeepTheirStateForTheRunOnly();
    void messageBoxesMakeRoomForTheirTitle();
    void chosenNameIsHandledOverTheDialog_data();
    void chosenNameIsHandledOverTheDialog();
    void dialogsReadAndMarkTheKeyboardFocus_data();
    void dialogsReadAndMarkTheKeyboardFocus();

private:
    // What Qt's settings would be without the program's set-up, the user's and the system's.
    QString userSettings() const {
        return scratch_.filePath(QStringLiteral("config/QtProject.conf"));
    }
    QString systemSettings() const {
        return scratch_.filePath(QStringLiteral("xdg/QtProject.conf"));
    }

    QTemporaryDir scratch_;
};

void TestDialogs::dialogWindowsReadAsDialogsAndCloseWithEscape() {
    ClosingDialog dialog;
    auto* field = new QLineEdit(&dialog);
    QCOMPARE(roleOf(&dialog), QAccessible::Dialog);
    QVERIFY(!accessibleOf(&dialog)->state().modal);
    dialog.setWindowModality(Qt::ApplicationModal);
    dialog.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));
    QVERIFY(accessibleOf(&dialog)->state().modal);

    // Escape reaches the window from a control that has no use for it, and closes it as the
    // close box does; with a modifier it does nothing.
    QTest::keyClick(field, Qt::Key_Escape, Qt::ShiftModifier);
    QVERIFY(dialog.isVisible());
    QTest::keyClick(field, Qt::Key_Escape);
    QVERIFY(!dialog.isVisible());
    QCOMPARE(dialog.closes, 1);

    // A window with an owner is a dialog of it, kept with it by the window manager.
    QWidget owner;
    QWidget owned(&owner);
    buildWindow(owned, {.caption = "Owned", .place = {0, 0, 3000, 3000}, .background = kBlack});
    QCOMPARE(owned.windowFlags() & Qt::WindowType_Mask, Qt::Dialog);
    owner.show();
    owned.show();
    QVERIFY(QTest::qWaitForWindowExposed(&owned));
    QCOMPARE(owned.windowHandle()->transientParent(), owner.windowHandle());
}

// Qt's own dialog, opened on a folder with a few entries and given up once its list shows them.
void TestDialogs::fileDialogsKeepNothingPerOpening() {
    installProgramStyle();
    QTemporaryDir folder;
    QVERIFY(folder.isValid());
    QVERIFY(QDir(folder.path()).mkdir(QStringLiteral("casts")));
    for (const QString& name : {QStringLiteral("cross.spd"), QStringLiteral("notes.txt")}) {
        QFile file(folder.filePath(name));
        QVERIFY(file.open(QIODevice::WriteOnly));
    }
    QtFileDialogs dialogs;
    const FileDialogRequest request{QStringLiteral("Choose Rune Spread"),
                                    QStringLiteral("All Files|*.*|Spread Files|*.spd"), 1,
                                    QString(), folder.filePath(QStringLiteral("cross.spd"))};
    int shown = 0;
    const auto open = [&] {
        QTimer poll;
        QObject::connect(&poll, &QTimer::timeout, &poll, [&] {
            auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
            auto* list = dialog ? dialog->findChild<QAbstractItemView*>(QStringLiteral("treeView"))
                                : nullptr;
            if (list && list->model()->rowCount(list->rootIndex()) == 3 &&
                dialog->windowHandle()->isExposed()) {
                poll.stop();
                dialog->repaint();
                ++shown;
                dialog->reject();
            }
        });
        poll.start(5);
        QVERIFY(dialogs.openFileName(request).isEmpty());
    };
    for (int opening = 0; opening < 10; ++opening) {
        open();
    }
    // Once in a run, one round grows by up to half a MiB that no later round adds to (Qt's own
    // threads and what it loads of the system when the dialog first needs it); the middle one of
    // five rounds tells.
    std::vector<qint64> rounds;
    for (int round = 0; round < 5; ++round) {
        const qint64 before = heapInUse();
        for (int opening = 0; opening < 12; ++opening) {
            open();
        }
        rounds.push_back(heapInUse() - before);
    }
    QCOMPARE(shown, 70);
    std::ranges::sort(rounds);
    // Each opening with icons of its own kept some 20 KiB.
    QVERIFY2(rounds.at(2) < 12 * 4 * 1024,
             qPrintable(QStringLiteral("%1 bytes kept over 12 openings").arg(rounds.at(2))));
}

void TestDialogs::fileFilters() {
    // "All Files" must show names without a dot too.
    QCOMPARE(qtNameFilters(QStringLiteral("All Files|*.*|Spread Files|*.spd")),
             (QStringList{"All Files (*)", "Spread Files (*.spd)"}));
}

// Qt's file dialog would start from settings left in the user's and the system's configuration
// by other Qt programs, and write its own there. Those are planted here, before any use of Qt's
// settings, and then the program's set-up keeps them out.
void TestDialogs::initTestCase() {
    const QString planted = QStringLiteral(
        "[FileDialog]\nhistory=file:///\nlastVisited=file:///\nviewMode=List\nqtVersion=6.4.2\n");
    for (const QString& settings : {userSettings(), systemSettings()}) {
        QVERIFY(QDir().mkpath(QFileInfo(settings).path()));
        QFile file(settings);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(planted.toUtf8());
    }
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(QFileInfo(userSettings()).path()));
    qputenv("XDG_CONFIG_DIRS", QFile::encodeName(QFileInfo(systemSettings()).path()));
    keepNoQtSettings();
}

// Qt's own provider reads a file whose name does not give its type, "plain" here, on the
// program's thread: one in /proc that never answers would hold the program for good. A FIFO is
// the case that needs no root: should anything open it to read, a writer that comes and goes
// after ten seconds ends the wait, and the test fails instead of hanging.
void TestDialogs::fileDialogsNameTypesWithoutOpeningFiles() {
    DialogFolder folder;
    QVERIFY(folder.dir.isValid());
    const QByteArray fifo = QFile::encodeName(folder.path(QStringLiteral("pipe")));
    std::atomic<bool> readerWasWaiting = false;
    std::jthread timeBound([&fifo, &readerWasWaiting](const std::stop_token& stop) {
        const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (!stop.stop_requested() && std::chrono::steady_clock::now() < end) {
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
        if (!stop.stop_requested()) {
            const int writer = ::open(fifo.constData(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
            if (writer >= 0) {
                readerWasWaiting = true;
                ::close(writer);
            }
        }
    });
    const OpenedNames opened(folder.dir.path());
    QVERIFY(opened.watching());

    QtFileDialogs dialogs;
    QMap<QString, QString> shown;
    inDialog([&](QFileDialog& dialog) { shown = listing(dialog, folder.dir.path(), 4); });
    // Named as the dialog's first file, the FIFO is looked at before any listing.
    const QString chosen = dialogs.openFileName({QStringLiteral("Choose Rune Spread"),
                                                 QStringLiteral("All Files|*.*|Spread Files|*.spd"),
                                                 1,
                                                 {},
                                                 QString::fromLocal8Bit(fifo)});
    timeBound.request_stop();
    timeBound.join();

    QVERIFY(chosen.isEmpty());
    QVERIFY2(!readerWasWaiting, "something opened the FIFO to read it");
    QCOMPARE(opened.names(), QStringList());
    // Listed as the name the dialog was given: otherwise a FIFO, like a device, is not shown.
    QCOMPARE(
        shown,
        (QMap<QString, QString>{
            {"sub", "Folder"}, {"cast.spd", "Rune spread"}, {"plain", "File"}, {"pipe", "pipe"}}));
    QVERIFY(!shown.value(QStringLiteral("cast.spd")).isEmpty());
}

// The dialogs call a spread file by the program's own name for its type, whatever the machine's
// database of types says of *.spd (a Speedo font, where the program is not installed).
void TestDialogs::spreadFilesAreNamedAsTheProgramsOwn() {
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const FileTypesByName types;
    for (const char* name : {"cast.spd", "CAST.SPD", "a.b.spd"}) {
        QFile file(dir.filePath(QString::fromLatin1(name)));
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.close();
        QCOMPARE(fileTypeByName(QString::fromLatin1(name)), QStringLiteral("Rune spread"));
        QCOMPARE(types.type(QFileInfo(file.fileName())), QStringLiteral("Rune spread"));
    }
    // Other names keep the machine's types.
    QCOMPARE(fileTypeByName(QStringLiteral("cast.spd.txt")),
             QMimeDatabase().mimeTypeForName(QStringLiteral("text/plain")).comment());
}

// Every column at least as wide as its texts need, and all of them in the view.
void TestDialogs::fileDialogColumnsFitWhatTheyShow() {
    DialogFolder folder;
    QVERIFY(folder.dir.isValid());
    QtFileDialogs dialogs;
    QStringList tooNarrow;
    int columns = 0;
    int scrollRange = -1;
    inDialog([&](QFileDialog& dialog) {
        listing(dialog, folder.dir.path(), 2);
        auto* view = dialog.findChild<QTreeView*>(QStringLiteral("treeView"));
        if (view == nullptr || !view->isVisible()) {
            return;
        }
        QHeaderView& header = *view->header();
        columns = header.count();
        for (int column = 0; column < columns; ++column) {
            const int width = header.sectionSize(column);
            view->resizeColumnToContents(column);
            if (header.sectionSize(column) > width) {
                tooNarrow << QStringLiteral("%1: %2 < %3")
                                 .arg(header.model()->headerData(column, Qt::Horizontal).toString())
                                 .arg(width)
                                 .arg(header.sectionSize(column));
            }
            header.resizeSection(column, width);
        }
        QCoreApplication::processEvents();
        scrollRange = view->horizontalScrollBar()->maximum();
    });
    dialogs.openFileName({QStringLiteral("Choose Rune Spread"),
                          QStringLiteral("All Files|*.*|Spread Files|*.spd"),
                          2,
                          {},
                          folder.path(QStringLiteral("cast.spd"))});
    QCOMPARE(columns, 4);
    QCOMPARE(tooNarrow, QStringList());
    QCOMPARE(scrollRange, 0);
}

// The dialogs go on from how the last one was left, in the same run, and nothing of it is left
// where Qt would read it again, nor anything read from there.
void TestDialogs::fileDialogsKeepTheirStateForTheRunOnly() {
    const auto contents = [](const QString& path) {
        QFile file(path);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    };
    const QByteArray planted = contents(userSettings());
    QVERIFY(!planted.isEmpty());
    const FileDialogRequest request{QStringLiteral("Choose Rune Spread"),
                                    QStringLiteral("All Files|*.*|Spread Files|*.spd"), 2};
    QFileDialog::ViewMode firstView{};
    QSize firstSize;
    auto dialogs = std::make_unique<QtFileDialogs>();
    inDialog([&](QFileDialog& dialog) {
        firstView = dialog.viewMode();
        dialog.setViewMode(QFileDialog::List);
        firstSize = dialog.size();
        dialog.resize(dialog.size() + QSize(40, 30));
    });
    dialogs->openFileName(request);
    // The planted settings said List.
    QCOMPARE(firstView, QFileDialog::Detail);

    QFileDialog::ViewMode view{};
    QSize size;
    const auto look = [&](QFileDialog& dialog) {
        view = dialog.viewMode();
        size = dialog.size();
    };
    inDialog(look);
    dialogs->saveFileName(request);
    QCOMPARE(view, QFileDialog::List);
    QCOMPARE(size, firstSize + QSize(40, 30));

    // As in a new run of the program.
    dialogs = std::make_unique<QtFileDialogs>();
    inDialog(look);
    dialogs->openFileName(request);
    QCOMPARE(view, QFileDialog::Detail);
    QCOMPARE(size, firstSize);

    QCOMPARE(contents(userSettings()), planted);
    QCOMPARE(
        QDir(QFileInfo(userSettings()).path()).entryList(QDir::NoDotAndDotDot | QDir::AllEntries),
        QStringList{"QtProject.conf"});
    QVERIFY(QSettings(QSettings::UserScope, QStringLiteral("QtProject")).allKeys().isEmpty());
}

// Beside the title, a title bar has the window's icon and its buttons. At the least: the title in
// a bold font a fifth larger than Qt's title bars' and four buttons and the icon, each a square of
// that font's line height.
void TestDialogs::messageBoxesMakeRoomForTheirTitle() {
    const QString text = QStringLiteral("File doesn't exist");
    const QString name = QCoreApplication::applicationName();
    QCoreApplication::setApplicationName(QStringLiteral("Skelmora"));
    QtMessageBox messages;
    QString title;
    QString shownText;
    int width = 0;
    whenShown<QMessageBox>(
        [&](QMessageBox& box) {
            title = box.windowTitle();
            shownText = box.text();
            width = box.width();
        },
        [](QMessageBox& box) { box.accept(); });
    messages.show(text);
    QCoreApplication::setApplicationName(name);
    QCOMPARE(title, "Skelmora");
    QCOMPARE(shownText, text);
    QFont font = QApplication::font("QMdiSubWindowTitleBar");
    font.setBold(true);
    font.setPointSizeF(font.pointSizeF() * 1.2);
    const QFontMetrics metrics(font);
    QVERIFY2(width >= metrics.horizontalAdvance(title) + 5 * metrics.height(),
             qPrintable(QString::number(width)));
}

void TestDialogs::chosenNameIsHandledOverTheDialog_data() {
    QTest::addColumn<bool>("save");
    QTest::addColumn<bool>("chosen");
    QTest::newRow("Open, a name") << false << true;
    QTest::newRow("Save, a name") << true << true;
    QTest::newRow("Open, given up") << false << false;
    QTest::newRow("Save, given up") << true << false;
}

// What is done with a chosen name, and a message it gives, happen over the dialog, which goes
// only after: a screen reader passes over a message that comes up just as the dialog goes.
void TestDialogs::chosenNameIsHandledOverTheDialog() {
    QFETCH(bool, save);
    QFETCH(bool, chosen);
    const DialogFolder folder;
    const QString name = folder.path(QStringLiteral("cast.spd"));
    QtFileDialogs dialogs;
    QtMessageBox messages;
    QStringList handled;
    QWidget* inFront = nullptr;
    QWidget* messageOwner = nullptr;
    FileDialogRequest request{QStringLiteral("Choose Rune Spread"),
                              QStringLiteral("All Files|*.*|Spread Files|*.spd"), 2,
                              QStringLiteral("spd"), name};
    request.onChosen = [&](const QString& path) {
        handled << path;
        inFront = QApplication::activeModalWidget();
        whenShown<QMessageBox>([&](QMessageBox& box) { messageOwner = box.parentWidget(); },
                               [](QMessageBox& box) { box.accept(); });
        messages.show(QStringLiteral("File doesn't exist"));
        // Still there once the message has gone.
        QVERIFY(inFront != nullptr && inFront->isVisible());
    };
    // Only compared: the dialog is gone once it returns.
    const QWidget* dialog = nullptr;
    whenShown<QFileDialog>([&](QFileDialog& shown) { dialog = &shown; },
                           [&](QFileDialog& shown) {
                               // Qt asks before a file is replaced: Yes.
                               if (save && chosen) {
                                   whenShown<QMessageBox>([](QMessageBox&) {},
                                                          [](QMessageBox& box) {
                                                              box.button(QMessageBox::Yes)->click();
                                                          });
                               }
                               chosen ? static_cast<QDialog&>(shown).accept() : shown.reject();
                           });
    const QString returned = save ? dialogs.saveFileName(request) : dialogs.openFileName(request);
    QCOMPARE(returned, chosen ? name : QString());
    QCOMPARE(handled, chosen ? QStringList{name} : QStringList{});
    if (chosen) {
        QVERIFY(dialog != nullptr);
        QCOMPARE(inFront, dialog);
        QCOMPARE(messageOwner, dialog);
    }
}

void TestDialogs::dialogsReadAndMarkTheKeyboardFocus_data() {
    QTest::addColumn<Desktop>("desktop");
    QTest::addColumn<Dialog>("dialog");
    const std::array dialogs{
        std::pair{"message", Dialog::Message}, std::pair{"question", Dialog::Question},
        std::pair{"Save dialog", Dialog::Save}, std::pair{"Open dialog", Dialog::Open}};
    for (const auto& [desktopName, desktop] : kDesktops) {
        for (const auto& [dialogName, dialog] : dialogs) {
            QTest::addRow("%s, %s", dialogName, desktopName) << desktop << dialog;
        }
    }
}

// Qt's own dialogs as the program shows them: every text reads, and every control the keyboard
// reaches shows the program's mark, for a keyboard user only.
void TestDialogs::dialogsReadAndMarkTheKeyboardFocus() {
    QFETCH(Dialog, dialog);
    SKELMORA_DESKTOP_LOOK(look);
    installProgramStyle();
    DialogFolder folder;
    QStringList faults;
    int controls = 0;
    const auto inspect = [&](QWidget& window) {
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        faults << unreadableTexts(&window);
        controls = static_cast<int>(keyboardControls(&window).size());
        faults << focusMarkFaultsOfWindow(&window);
    };
    QtMessageBox messages;
    QtFileDialogs files;
    const FileDialogRequest request{QStringLiteral("Save Rune Spread"),
                                    QStringLiteral("All Files|*.*|Spread Files|*.spd"), 2,
                                    QStringLiteral("spd"), folder.path(QStringLiteral("cast.spd"))};
    switch (dialog) {
        case Dialog::Message:
            whenShown<QMessageBox>(inspect, [](QMessageBox& box) { box.accept(); });
            messages.show(testing::messages::kNothingCast);
            break;
        case Dialog::Question:
            whenShown<QMessageBox>(inspect, [](QMessageBox& box) { box.reject(); });
            messages.ask(testing::messages::kNoPrintService);
            break;
        case Dialog::Save:
            inDialog(inspect);
            files.saveFileName(request);
            break;
        case Dialog::Open:
            inDialog(inspect);
            files.openFileName(request);
            break;
    }
    QVERIFY(controls > 0);
    for (const QString& fault : faults) {
        qWarning().noquote() << fault;
    }
    QVERIFY2(faults.isEmpty(), qPrintable(QStringLiteral("%1 faults").arg(faults.size())));
}

QTEST_MAIN(TestDialogs)
#include "test_dialogs.moc"
