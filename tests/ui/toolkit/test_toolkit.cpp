// SPDX-License-Identifier: GPL-3.0-or-later
#include <fcntl.h>
#include <malloc.h>
#include <sys/inotify.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QAbstractItemView>
#include <QAction>
#include <QDir>
#include <QFileDialog>
#include <QFileSystemModel>
#include <QHeaderView>
#include <QLineEdit>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QPainter>
#include <QPushButton>
#include <QScrollBar>
#include <QSettings>
#include <QSignalSpy>
#include <QStyleFactory>
#include <QStyleOptionMenuItem>
#include <QTemporaryDir>
#include <QTextBlock>
#include <QTimer>
#include <QTreeView>
#include <QWindow>
#include <QtTest>
#include <algorithm>
#include <atomic>
#include <chrono>
#include <csignal>
#include <functional>
#include <thread>
#include <vector>

#include "tests/support/accessible.h"
#include "tests/support/events.h"
#include "ui/toolkit/announcement.h"
#include "ui/toolkit/caption_label.h"
#include "ui/toolkit/control_placer.h"
#include "ui/toolkit/dialog_window.h"
#include "ui/toolkit/file_dialogs.h"
#include "ui/toolkit/file_types.h"
#include "ui/toolkit/fonts.h"
#include "ui/toolkit/form_builder.h"
#include "ui/toolkit/form_timer.h"
#include "ui/toolkit/message_box.h"
#include "ui/toolkit/picture_box.h"
#include "ui/toolkit/pictures.h"
#include "ui/toolkit/program_style.h"
#include "ui/toolkit/push_button.h"
#include "ui/toolkit/qt_settings.h"
#include "ui/toolkit/sorted_combo_box.h"
#include "ui/toolkit/text_box.h"
#include "ui/toolkit/window_slot.h"

using namespace skelmora;
using namespace skelmora::testing;

namespace {

qint64 heapInUse() {
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    const struct mallinfo2 heap = ::mallinfo2();
    return static_cast<qint64>(heap.uordblks + heap.hblkhd);
}

// How a child process that runs `act` ends: whether it aborted, and what it printed.
struct Ending {
    bool aborted = false;
    QByteArray printed;
};

Ending runInChild(const std::function<void()>& act) {
    int channel[2];
    if (::pipe(channel) != 0) {
        return {};
    }
    const pid_t child = ::fork();
    if (child == 0) {
        // Qt Test's own handler would print a stack trace first.
        ::signal(SIGABRT, SIG_DFL);
        ::dup2(channel[1], STDOUT_FILENO);
        ::dup2(channel[1], STDERR_FILENO);
        act();
        ::_exit(0);
    }
    ::close(channel[1]);
    Ending ending;
    char buffer[512];
    for (ssize_t count; (count = ::read(channel[0], buffer, sizeof buffer)) > 0;) {
        ending.printed.append(buffer, count);
    }
    ::close(channel[0]);
    int status = 0;
    ::waitpid(child, &status, 0);
    ending.aborted = WIFSIGNALED(status) && WTERMSIG(status) == SIGABRT;
    return ending;
}

// A window with state of its own, to tell a fresh load from an old one.
class CountingWindow : public QWidget {
public:
    int clicks = 0;
};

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

class TestToolkit : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void init() { installFontSubstitutions(); }
    void cleanup() { QTRY_VERIFY(QApplication::topLevelWidgets().isEmpty()); }

    void halfTwipMovesAddUpExactly();
    void buildsControlsFromTheirDesign();
    void aControlAskedForAsAnotherKindStops();
    void stacksControlsFrontToBack();
    void buildsMenusFromTheirDesign();
    void keyboardsPlaceInTheMenuBarShows_data();
    void keyboardsPlaceInTheMenuBarShows();
    void picturesAndLabelsReportPointerMoves();
    void stretchedPictureShowsItsScaledPixels();
    void compactCopyKeepsEveryPixel();
    void picturesTakeTheFocusFromTheKeyboardOnly();
    void labelTakesTheFocusOnlyWhenGivenIt();
    void screenReadersListAClientAreaInReadingOrder();
    void dialogWindowsReadAsDialogsAndCloseWithEscape();
    void announcementShowsToScreenReadersOnly();
    void textBoxShowsLineBreaksAndKeepsItsText();
    void windowSlotLoadsOnUseAndUnloadsOnClose();
    void buildsAWindowFromItsDesign();
    void densePicturesAreTheTwiceSizeOnes_data();
    void densePicturesAreTheTwiceSizeOnes();
    void naturalPictureCoversItsLogicalSize();
    void builtPicturesFollowTheScreen();
    void growingLabelKeepsItsWidth();
    void sortedComboBoxKeepsItsOrder();
    void windowsBuiltAgainDrawWithTheSamePalettes();
    void fileDialogsKeepNothingPerOpening();
    void timersTickWhileEnabled();
    void fileFilters();
    void fileDialogsNameTypesWithoutOpeningFiles();
    void fileDialogColumnsFitWhatTheyShow();
    void fileDialogsKeepTheirStateForTheRunOnly();
    void messageBoxesMakeRoomForTheirTitle();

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

void TestToolkit::halfTwipMovesAddUpExactly() {
    QWidget parent;
    auto* control = new QWidget(&parent);
    ControlPlacer placer;
    placer.place(control, {4900, 315, 4200, 5700});
    QCOMPARE(control->geometry(), QRect(327, 21, 280, 380));

    placer.moveBy(control, 7.5, -7.5);
    QCOMPARE(placer.placeOf(control), (TwipPlace{4907.5, 307.5, 4200, 5700}));
    for (int i = 0; i < 1000; ++i) {
        placer.moveBy(control, 0.5, 1234.5);
    }
    for (int i = 0; i < 1000; ++i) {
        placer.moveBy(control, -0.5, -1234.5);
    }
    placer.moveBy(control, -7.5, 7.5);
    QCOMPARE(placer.placeOf(control), (TwipPlace{4900, 315, 4200, 5700}));
    QCOMPARE(control->geometry(), QRect(327, 21, 280, 380));
}

void TestToolkit::buildsControlsFromTheirDesign() {
    enum class Id { lblName, imgStone, Command1, txtHelp };
    constexpr std::array<ControlRow<Id>, 4> designs{{
        {Id::lblName,
         {.kind = ControlKind::Label,
          .name = "lblName",
          .place = {1500, 300, 3000, 450},
          .caption = "Caption",
          .font = {FontFace::TimesNewRoman, 18, true, true},
          .foreground = kRed,
          .visible = false,
          .align = TextAlign::Centre,
          .wordWrap = true}},
        {Id::imgStone,
         {.kind = ControlKind::Picture,
          .name = "imgStone",
          .place = {0, 0, 795, 1095},
          .fit = PictureFit::Natural,
          .picture = ":/runes/rune01.gif"}},
        {Id::Command1,
         {.kind = ControlKind::Button,
          .name = "Command1",
          .place = {120, 5895, 1020, 360},
          .caption = "Cast Runes"}},
        {Id::txtHelp,
         {.kind = ControlKind::TextBox,
          .name = "txtHelp",
          .place = {15, 15, 3990, 5505},
          .background = Rgb{138, 193, 234}}},
    }};
    static_assert(rowsInIdOrder(designs));
    QWidget surface;
    ControlPlacer placer;
    const Controls<Id, 4> built = buildControls(&surface, designs, placer);

    auto* label = surface.findChild<CaptionLabel*>("lblName");
    QCOMPARE(built.get<CaptionLabel>(Id::lblName), label);
    QCOMPARE(built.get<QPushButton>(Id::Command1)->text(), "Cast Runes");
    QCOMPARE(label->geometry(), QRect(100, 20, 200, 30));
    QCOMPARE(label->text(), "Caption");
    QCOMPARE(label->textColour(), kRed);
    QCOMPARE(label->palette().color(QPalette::WindowText), QColor(255, 0, 0));
    QVERIFY(label->isHidden());
    QVERIFY(label->wordWrap());
    QVERIFY(label->alignment() & Qt::AlignHCenter);
    QVERIFY(!label->autoFillBackground());
    QCOMPARE(label->font().pixelSize(), 24);
    QVERIFY(label->font().bold() && label->font().italic());
    QCOMPARE(QFontInfo(label->font()).family(), "Liberation Serif");

    auto* picture = surface.findChild<PictureBox*>("imgStone");
    QCOMPARE(picture->geometry(), QRect(0, 0, 53, 73));
    QCOMPARE(picture->fit(), PictureFit::Natural);
    QCOMPARE(picture->picture().size(), QSize(120, 160));
    QVERIFY(picture->hasMouseTracking());
    QVERIFY(!picture->isHidden());

    QCOMPARE(surface.findChild<QPushButton*>("Command1")->text(), "Cast Runes");
    auto* box = surface.findChild<TextBox*>("txtHelp");
    QCOMPARE(box->palette().color(QPalette::Base), QColor(138, 193, 234));
    QVERIFY(box->isReadOnly());
    QCOMPARE(box->verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOn);
    QCOMPARE(box->lineWrapMode(), QPlainTextEdit::WidgetWidth);
}

void TestToolkit::aControlAskedForAsAnotherKindStops() {
    enum class Id { lblName, Command1 };
    constexpr std::array<ControlRow<Id>, 2> designs{{
        {Id::lblName, {.kind = ControlKind::Label, .name = "lblName", .place = {0, 0, 300, 300}}},
        {Id::Command1,
         {.kind = ControlKind::Button, .name = "Command1", .place = {0, 300, 300, 300}}},
    }};
    QWidget surface;
    ControlPlacer placer;
    const Controls<Id, 2> built = buildControls(&surface, designs, placer);
    QVERIFY(built.get<QPushButton>(Id::Command1));
    // In a release build as well: the check is no assertion.
    const Ending ending = runInChild([&built] { built.get<QPushButton>(Id::lblName); });
    QVERIFY(ending.aborted);
    QVERIFY2(ending.printed.contains("lblName is a skelmora::CaptionLabel, not a QPushButton"),
             ending.printed.constData());
}

void TestToolkit::stacksControlsFrontToBack() {
    enum class Id { front, middle, back };
    constexpr std::array<ControlRow<Id>, 3> designs{{
        {Id::front, {.kind = ControlKind::Label, .name = "front", .place = {0, 0, 150, 150}}},
        {Id::middle, {.kind = ControlKind::Label, .name = "middle", .place = {0, 0, 150, 150}}},
        {Id::back, {.kind = ControlKind::Picture, .name = "back", .place = {0, 0, 150, 150}}},
    }};
    QWidget surface;
    auto* older = new QWidget(&surface);
    ControlPlacer placer;
    buildControls(&surface, designs, placer);
    const QObjectList order = surface.children();  // back to front
    QCOMPARE(order.indexOf(older), 0);
    QCOMPARE(order.last()->objectName(), "front");
    QCOMPARE(order[order.size() - 2]->objectName(), "middle");
    QCOMPARE(order[order.size() - 3]->objectName(), "back");
    QCOMPARE(surface.childAt(5, 5)->objectName(), "front");
}

void TestToolkit::buildsMenusFromTheirDesign() {
    enum class Id { mnuFile, mnuExit, mnuPositions, mnuNow, mnuPast };
    constexpr std::array<MenuRow<Id>, 5> designs{{
        {Id::mnuFile, "mnuFile", "&File", std::nullopt, MenuKind::Menu},
        {Id::mnuExit, "mnuExit", "E&xit", Id::mnuFile},
        {Id::mnuPositions, "mnuPositions", "Positions", std::nullopt, MenuKind::Menu, false},
        {Id::mnuNow, "mnuNow", "Now", Id::mnuPositions},
        {Id::mnuPast, "mnuPast", "Past", Id::mnuPositions, MenuKind::Item, false},
    }};
    QMenuBar bar;
    const MenuItems<Id, 5> built = buildMenus(&bar, designs);
    const auto& actions = built.all();
    QCOMPARE(bar.actions().size(), 2);
    QCOMPARE(bar.actions()[0]->text(), "&File");
    QCOMPARE(bar.actions()[0]->menu()->actions(), QList<QAction*>{actions[1]});
    QCOMPARE(actions[1]->text(), "E&xit");
    QVERIFY(actions[1]->shortcut().isEmpty());
    QVERIFY(!actions[2]->isVisible());
    QCOMPARE(actions[2]->menu()->actions(), (QList<QAction*>{actions[3], actions[4]}));
    QVERIFY(actions[3]->isVisible() && !actions[4]->isVisible());
    QCOMPARE(bar.findChild<QAction*>("mnuNow"), actions[3]);
}

void TestToolkit::keyboardsPlaceInTheMenuBarShows_data() {
    QTest::addColumn<QString>("style");
    // The styles Qt itself brings; the program draws with the platform's.
    QTest::newRow("Fusion") << "Fusion";
    QTest::newRow("Windows") << "Windows";
}

void TestToolkit::keyboardsPlaceInTheMenuBarShows() {
    QFETCH(QString, style);
    enum class Id { mnuFile, mnuView, mnuSave, mnuPositions, mnuHelp, mnuAbout };
    constexpr std::array<MenuRow<Id>, 6> designs{{
        {Id::mnuFile, "mnuFile", "&File", std::nullopt, MenuKind::Menu},
        {Id::mnuView, "mnuView", "&View the Runes", Id::mnuFile},
        {Id::mnuSave, "mnuSave", "&Save Spread", Id::mnuFile},
        {Id::mnuPositions, "mnuPositions", "Positions", std::nullopt, MenuKind::Menu},
        {Id::mnuHelp, "mnuHelp", "&Help", std::nullopt, MenuKind::Menu},
        {Id::mnuAbout, "mnuAbout", "&About", Id::mnuHelp},
    }};
    const std::unique_ptr<QStyle> platform(QStyleFactory::create(style));
    ProgramStyle ours(QStyleFactory::create(style));
    QMainWindow window;
    ClientArea* client = buildWindow(
        window, {.caption = "Skelmora", .place = {0, 0, 6000, 3000}, .background = kWhite});
    auto* button = new PushButton(QStringLiteral("Cast Runes"), client);
    QMenuBar* bar = window.menuBar();
    const MenuItems<Id, 6> menus = buildMenus(bar, designs);
    QAction* file = menus.get(Id::mnuFile);
    QAction* positions = menus.get(Id::mnuPositions);
    bar->setStyle(&ours);
    window.show();
    QVERIFY(QTest::qWaitForWindowActive(&window));
    button->setFocus();
    const auto title = [bar](QAction* menu) {
        return bar->grab(bar->actionGeometry(menu)).toImage();
    };
    const QImage plain = title(file);

    // Alt takes the keyboard to the first title, drawn as it is while its menu is open.
    QTest::keyPress(&window, Qt::Key_Alt, Qt::AltModifier);
    QTest::keyRelease(&window, Qt::Key_Alt);
    QTRY_COMPARE(bar->activeAction(), file);
    const QImage selected = title(file);
    QTest::keyClick(bar, Qt::Key_Down);
    QTRY_VERIFY(file->menu()->isVisible());
    QCOMPARE(selected, title(file));
    QVERIFY(selected != plain);
    // Escape closes the menu and leaves its title selected; the arrow keys move on along the bar,
    // to a title without an access key too.
    QTest::keyClick(file->menu(), Qt::Key_Escape);
    QTRY_VERIFY(!file->menu()->isVisible());
    QCOMPARE(bar->activeAction(), file);
    QCOMPARE(title(file), selected);
    const QImage positionsPlain = title(positions);
    QTest::keyClick(bar, Qt::Key_Right);
    QCOMPARE(bar->activeAction(), positions);
    QCOMPARE(title(file), plain);
    const QImage positionsSelected = title(positions);
    QVERIFY(positionsSelected != positionsPlain);
    QTest::keyClick(bar, Qt::Key_Down);
    QTRY_VERIFY(positions->menu()->isVisible());
    QCOMPARE(title(positions), positionsSelected);
    QTest::keyClick(positions->menu(), Qt::Key_Escape);
    QTest::keyClick(bar, Qt::Key_Escape);
    QTRY_VERIFY(!bar->activeAction());
    QCOMPARE(title(positions), positionsPlain);
    QCOMPARE(QApplication::focusWidget(), button);

    // A title under the pointer, with no menu open, looks as the platform's style draws it.
    const auto drawn = [bar, file](const QStyle& in) {
        QStyleOptionMenuItem option;
        option.initFrom(bar);
        option.rect = QRect(QPoint(0, 0), bar->actionGeometry(file).size());
        option.text = file->text();
        option.menuItemType = QStyleOptionMenuItem::Normal;
        option.state |= QStyle::State_Selected | QStyle::State_HasFocus;
        QImage image(option.rect.size(), QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::transparent);
        QPainter painter(&image);
        in.drawControl(QStyle::CE_MenuBarItem, &option, &painter, bar);
        return image;
    };
    QCOMPARE(drawn(ours), drawn(*platform));

    // F10 opens the first menu with its first item selected, as Alt and F do; it is no item's
    // shortcut.
    QTest::keyClick(&window, Qt::Key_F10);
    QTRY_COMPARE(QApplication::activePopupWidget(), file->menu());
    QCOMPARE(bar->activeAction(), file);
    QCOMPARE(file->menu()->activeAction(), menus.get(Id::mnuView));
    QCOMPARE(title(file), selected);
    for (QAction* item : bar->findChildren<QAction*>()) {
        QVERIFY(item->shortcut().isEmpty());
    }
    QTest::keyClick(file->menu(), Qt::Key_Escape);
    QTest::keyClick(bar, Qt::Key_Escape);
    QTRY_VERIFY(!bar->activeAction());
    QCOMPARE(QApplication::focusWidget(), button);
    bar->setStyle(nullptr);
}

// A stretched picture is scaled once and copied at later paints: what shows is what scaling it at
// every paint shows, and a new picture or size is scaled anew.
void TestToolkit::stretchedPictureShowsItsScaledPixels() {
    QWidget window;
    auto* stone = new PictureBox(PictureFit::Stretch, &window);
    const auto scaledAtPaint = [](const QPixmap& picture, QSize size) {
        QImage image(size, QImage::Format_RGB32);
        QPainter painter(&image);
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
        painter.drawPixmap(QRect(QPoint(0, 0), size), picture);
        return image;
    };
    const auto shown = [stone] {
        return stone->grab().toImage().convertToFormat(QImage::Format_RGB32);
    };
    const QPixmap uruz(QStringLiteral(":/runes/rune01.gif"));
    const QPixmap dagaz(QStringLiteral(":/runes/rune12.gif"));
    stone->setGeometry(0, 0, 60, 80);
    stone->setPicture(uruz);
    QCOMPARE(shown(), scaledAtPaint(uruz, {60, 80}));
    QCOMPARE(shown(), scaledAtPaint(uruz, {60, 80}));
    stone->resize(53, 73);
    QCOMPARE(shown(), scaledAtPaint(uruz, {53, 73}));
    stone->setPicture(dagaz);
    QCOMPARE(shown(), scaledAtPaint(dagaz, {53, 73}));
}

// Every rune picture, at either size, comes back from its compact copy pixel for pixel; a picture
// of more colours than a table holds, or with transparency, is kept as it is.
void TestToolkit::compactCopyKeepsEveryPixel() {
    const QStringList runes = QDir(QStringLiteral(":/runes")).entryList(QDir::Files);
    QVERIFY(!runes.isEmpty());
    for (const QString& name : runes) {
        const QImage picture(QStringLiteral(":/runes/") + name);
        const QImage compact = compactCopy(picture);
        QCOMPARE(compact.format(), QImage::Format_Indexed8);
        QVERIFY2(QPixmap::fromImage(compact).toImage() == QPixmap::fromImage(picture).toImage(),
                 qPrintable(name));
    }
    QImage manyColours(32, 32, QImage::Format_RGB32);
    for (int y = 0; y < manyColours.height(); ++y) {
        for (int x = 0; x < manyColours.width(); ++x) {
            manyColours.setPixel(x, y, qRgb(x * 8, y * 8, 0));
        }
    }
    QCOMPARE(compactCopy(manyColours).format(), QImage::Format_RGB32);
    QImage seeThrough(8, 8, QImage::Format_ARGB32);
    seeThrough.fill(qRgba(0, 0, 0, 0));
    QCOMPARE(compactCopy(seeThrough).format(), QImage::Format_ARGB32);
}

void TestToolkit::picturesAndLabelsReportPointerMoves() {
    QWidget surface;
    auto* picture = new PictureBox(PictureFit::Stretch, &surface);
    auto* label = new CaptionLabel(&surface);
    QSignalSpy overPicture(picture, &PictureBox::pointerMoved);
    QSignalSpy overLabel(label, &CaptionLabel::pointerMoved);
    movePointerOver(picture);
    movePointerOver(picture);
    movePointerOver(label);
    QCOMPARE(overPicture.size(), 2);
    QCOMPARE(overLabel.size(), 1);
    QVERIFY(label->hasMouseTracking());

    auto* other = new PictureBox(PictureFit::Stretch, &surface);
    picture->setPicture(QPixmap(QStringLiteral(":/runes/rune07.gif")));
    other->copyPictureFrom(*picture);
    QCOMPARE(other->picture().toImage(), picture->picture().toImage());
}

void TestToolkit::picturesTakeTheFocusFromTheKeyboardOnly() {
    QWidget window;
    auto* stone = new PictureBox(PictureFit::Stretch, &window);
    stone->setTakesKeyboardFocus(true);
    QCOMPARE(stone->focusPolicy(), Qt::TabFocus);
    window.show();
    QVERIFY(QTest::qWaitForWindowActive(&window));
    QSignalSpy focused(stone, &PictureBox::focused);
    // Focus given back with the window's activation, by a key or by the program, is not Tab's.
    stone->setFocus(Qt::ActiveWindowFocusReason);
    stone->setFocus(Qt::ShortcutFocusReason);
    stone->setFocus(Qt::OtherFocusReason);
    QCOMPARE(focused.size(), 0);
    stone->clearFocus();
    stone->setFocus(Qt::TabFocusReason);
    QCOMPARE(focused.size(), 1);
}

void TestToolkit::labelTakesTheFocusOnlyWhenGivenIt() {
    QWidget window;
    auto* label = new CaptionLabel(&window);
    auto* other = new QLineEdit(&window);
    label->setText(QStringLiteral("A position's description"));
    QCOMPARE(label->focusPolicy(), Qt::NoFocus);
    window.show();
    QVERIFY(QTest::qWaitForWindowActive(&window));
    label->takeFocus(Qt::OtherFocusReason);
    QVERIFY(label->hasFocus());
    QVERIFY(accessibleOf(label)->state().focusable);
    // A menu borrows the focus and gives it back; moving on leaves the label as it was.
    QFocusEvent borrowed(QEvent::FocusOut, Qt::PopupFocusReason);
    QApplication::sendEvent(label, &borrowed);
    QCOMPARE(label->focusPolicy(), Qt::ClickFocus);
    other->setFocus(Qt::TabFocusReason);
    QCOMPARE(label->focusPolicy(), Qt::NoFocus);
    QVERIFY(!accessibleOf(label)->state().focusable);
}

void TestToolkit::screenReadersListAClientAreaInReadingOrder() {
    enum class Id { lblStone, imgStone, lblTitle, Command1, imgBack };
    constexpr std::array<ControlRow<Id>, 5> designs{{
        {Id::lblStone,
         {.kind = ControlKind::Label,
          .name = "lblStone",
          .place = {0, 0, 600, 300},
          .caption = "Now"}},
        {Id::imgStone,
         {.kind = ControlKind::Picture, .name = "imgStone", .place = {0, 0, 600, 300}}},
        {Id::lblTitle,
         {.kind = ControlKind::Label,
          .name = "lblTitle",
          .place = {0, 0, 600, 300},
          .caption = "Title"}},
        {Id::Command1,
         {.kind = ControlKind::Button,
          .name = "Command1",
          .place = {0, 0, 600, 300},
          .caption = "Cast"}},
        {Id::imgBack, {.kind = ControlKind::Picture, .name = "imgBack", .place = {0, 0, 600, 300}}},
    }};
    QWidget window;
    ControlPlacer placer;
    const auto built =
        buildForm(window, {.caption = "Form", .place = {0, 0, 3000, 3000}, .background = kBlack},
                  designs, placer);
    auto* area = qobject_cast<ClientArea*>(built.get(Id::Command1)->parentWidget());
    QVERIFY(area);
    QCOMPARE(roleOf(area), QAccessible::Client);
    // Front to back, as the design lists them, not back to front as Qt keeps them.
    QCOMPARE(accessibleChildren(area),
             (QStringList{"lblStone", "imgStone", "lblTitle", "Command1", "imgBack"}));

    // A picture's caption is the picture's name and no object of its own.
    auto* stone = built.get<PictureBox>(Id::imgStone);
    built.get<CaptionLabel>(Id::lblStone)->setBuddy(stone);
    QCOMPARE(roleOf(stone), QAccessible::Graphic);
    QCOMPARE(spoken(stone, QAccessible::Name), "Now");
    QCOMPARE(labelledBy(stone), QStringList{"Now"});
    // The order the window gives comes first, the rest follows front to back.
    area->setReadingOrder({built.get(Id::Command1), stone});
    QCOMPARE(accessibleChildren(area),
             (QStringList{"Command1", "imgStone", "lblTitle", "imgBack"}));
    QCOMPARE(accessibleOf(built.get(Id::lblStone))
                 ->parent()
                 ->indexOfChild(accessibleOf(built.get(Id::lblStone))),
             -1);
}

void TestToolkit::dialogWindowsReadAsDialogsAndCloseWithEscape() {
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

void TestToolkit::announcementShowsToScreenReadersOnly() {
    QWidget window;
    auto* announcement = new Announcement(&window);
    window.show();
    QCOMPARE(roleOf(announcement), QAccessible::Notification);
    QVERIFY(accessibleOf(announcement)->state().invisible);
    // In a screen reader's view with its text, never on the screen.
    announcement->say(QStringLiteral("Odins Rune: Dagaz"));
    QCOMPARE(announcement->said(), "Odins Rune: Dagaz");
    QCOMPARE(spoken(announcement, QAccessible::Name), "Odins Rune: Dagaz");
    QVERIFY(!accessibleOf(announcement)->state().invisible);
    QVERIFY(announcement->isHidden());
    announcement->say(QString());
    QVERIFY(accessibleOf(announcement)->state().invisible);
    QCOMPARE(spoken(announcement, QAccessible::Name), "");
}

void TestToolkit::textBoxShowsLineBreaksAndKeepsItsText() {
    TextBox box;
    box.setText(QStringLiteral("\r\nTitle\r\n\r\nBody\r\n"));
    QCOMPARE(box.text(), "\r\nTitle\r\n\r\nBody\r\n");
    QCOMPARE(box.document()->blockCount(), 5);
    QCOMPARE(box.document()->findBlockByNumber(1).text(), "Title");
    QVERIFY(!box.toPlainText().contains(QLatin1Char('\r')));
}

void TestToolkit::windowSlotLoadsOnUseAndUnloadsOnClose() {
    int loads = 0;
    WindowSlot<CountingWindow> slot([&loads] {
        ++loads;
        return new CountingWindow;
    });
    slot.unload();  // not loaded: nothing happens
    QVERIFY(!slot.isLoaded());
    QCOMPARE(loads, 0);

    slot.get().clicks = 3;
    slot.get().show();
    QCOMPARE(loads, 1);
    QPointer<CountingWindow> first = &slot.get();

    slot.unload();
    QVERIFY(!slot.isLoaded());
    QTRY_VERIFY(first.isNull());  // its state is gone

    QCOMPARE(slot.get().clicks, 0);  // loaded afresh from its design
    QCOMPARE(loads, 2);
    slot.get().close();  // closing it by hand unloads it too
    QTRY_VERIFY(!slot.isLoaded());
}

void TestToolkit::buildsAWindowFromItsDesign() {
    enum class Id { Label1 };
    constexpr WindowDesign window{.caption = "View the Runes",
                                  .place = {1515, 2070, 3375, 930},
                                  .background = {0, 0, 128},
                                  .picture = ":/backgrounds/viewer.bmp",
                                  .icon = ":/icon/skelmora.ico",
                                  .frame = Frame::FixedSingle,
                                  .minimizeButton = false,
                                  .maximizeButton = false,
                                  .font = {FontFace::MsSansSerif, 8.25, true, false}};
    constexpr std::array<ControlRow<Id>, 1> controls{
        {{Id::Label1,
          {.kind = ControlKind::Label, .name = "Label1", .place = {240, 120, 1215, 255}}}}};
    QWidget form;
    ControlPlacer placer;
    const auto built = buildForm(form, window, controls, placer);
    QCOMPARE(form.windowTitle(), "View the Runes");
    QCOMPARE(form.geometry(), QRect(101, 138, 225, 62));
    QCOMPARE(form.minimumSize(), form.maximumSize());
    QVERIFY(!form.windowIcon().isNull());
    QVERIFY(form.font().bold());
    const Qt::WindowFlags flags = form.windowFlags();
    QVERIFY(flags & Qt::WindowCloseButtonHint);
    QVERIFY(!(flags & Qt::WindowMinimizeButtonHint) && !(flags & Qt::WindowMaximizeButtonHint));
    QVERIFY(!(flags & Qt::FramelessWindowHint));
    QCOMPARE(flags & Qt::WindowType_Mask, Qt::Window);

    auto* surface = qobject_cast<ClientArea*>(built.get(Id::Label1)->parentWidget());
    QVERIFY(surface);
    QCOMPARE(surface->backgroundColour(), std::optional<Rgb>(Rgb{0, 0, 128}));
    QCOMPARE(surface->picture().size(), QSize(247, 87));
    QCOMPARE(surface->fit(), PictureFit::Natural);

    // A main window takes the client area as its central widget; a borderless one has no frame
    // and no taskbar entry.
    QMainWindow main;
    const PictureBox* client = buildWindow(main, {.caption = "Timer",
                                                  .place = {0, 0, 6780, 5430},
                                                  .background = kBlack,
                                                  .frame = Frame::None,
                                                  .inTaskbar = false});
    QCOMPARE(main.centralWidget(), client);
    QVERIFY(main.windowFlags() & Qt::FramelessWindowHint);
    QCOMPARE(main.windowFlags() & Qt::WindowType_Mask, Qt::Tool);
}

void TestToolkit::densePicturesAreTheTwiceSizeOnes_data() {
    QTest::addColumn<QString>("path");
    QTest::addColumn<qreal>("ratio");
    QTest::addColumn<QString>("shown");
    QTest::addColumn<qreal>("pixelRatio");
    const QString stone = QStringLiteral(":/runes/rune07.gif");
    const QString stoneTwice = QStringLiteral(":/runes/rune07@2x.gif");
    QTest::newRow("ratio 1") << stone << 1.0 << stone << 1.0;
    QTest::newRow("ratio 1.25") << stone << 1.25 << stoneTwice << 2.0;
    QTest::newRow("ratio 2") << stone << 2.0 << stoneTwice << 2.0;
    QTest::newRow("ratio 3, only twice size made") << stone << 3.0 << stoneTwice << 2.0;
    QTest::newRow("backdrop") << ":/backgrounds/starry-night.jpg" << 2.0
                              << ":/backgrounds/starry-night@2x.jpg" << 2.0;
    QImage lone(6, 4, QImage::Format_RGB32);
    lone.fill(Qt::green);
    const QString lonePath = scratch_.filePath(QStringLiteral("lone.png"));
    QVERIFY(lone.save(lonePath));
    QTest::newRow("no twice size beside it") << lonePath << 2.0 << lonePath << 1.0;
}

void TestToolkit::densePicturesAreTheTwiceSizeOnes() {
    QFETCH(QString, path);
    QFETCH(qreal, ratio);
    QFETCH(QString, shown);
    QFETCH(qreal, pixelRatio);
    const QPixmap picture = loadPicture(path, ratio);
    const QImage expected(shown);
    QVERIFY(!expected.isNull());
    QCOMPARE(picture.toImage().convertToFormat(QImage::Format_RGB32),
             expected.convertToFormat(QImage::Format_RGB32));
    QCOMPARE(picture.devicePixelRatio(), pixelRatio);
    // Whichever is loaded, it keeps the design size in logical pixels.
    QCOMPARE(picture.deviceIndependentSize(), QSizeF(QImage(path).size()));
}

void TestToolkit::naturalPictureCoversItsLogicalSize() {
    QImage twice(12, 8, QImage::Format_RGB32);
    twice.fill(Qt::white);
    QPixmap picture = QPixmap::fromImage(twice);
    picture.setDevicePixelRatio(2.0);
    PictureBox box(PictureFit::Natural);
    box.setBackgroundColour(kBlack);
    box.resize(20, 20);
    box.setPicture(picture);
    const QPixmap grabbed = box.grab();
    const QImage shown = grabbed.toImage();
    const qreal scale = grabbed.devicePixelRatio();
    const auto at = [&](int x, int y) {  // the device pixel at the centre of a logical one
        return QColor(
            shown.pixel(static_cast<int>((x + 0.5) * scale), static_cast<int>((y + 0.5) * scale)));
    };
    QCOMPARE(at(5, 3), QColor(Qt::white));
    QCOMPARE(at(7, 3), QColor(Qt::black));
    QCOMPARE(at(5, 5), QColor(Qt::black));
}

// Also run on a screen of ratio 2, where every picture and the icon come at twice the size.
void TestToolkit::builtPicturesFollowTheScreen() {
    if (qEnvironmentVariableIsSet("QT_SCALE_FACTOR")) {
        QCOMPARE(qGuiApp->devicePixelRatio(), qEnvironmentVariable("QT_SCALE_FACTOR").toDouble());
    }
    const qreal pixelRatio = qGuiApp->devicePixelRatio() > 1.0 ? 2.0 : 1.0;
    enum class Id { imgStone };
    constexpr std::array<ControlRow<Id>, 1> controls{{{Id::imgStone,
                                                       {.kind = ControlKind::Picture,
                                                        .name = "imgStone",
                                                        .place = {0, 0, 1800, 2400},
                                                        .fit = PictureFit::Natural,
                                                        .picture = ":/runes/rune01.gif"}}}};
    QWidget form;
    ControlPlacer placer;
    const auto built = buildForm(form,
                                 {.caption = "View the Runes",
                                  .place = {0, 0, 3375, 930},
                                  .background = kBlack,
                                  .picture = ":/backgrounds/viewer.bmp",
                                  .icon = ":/icon/skelmora.ico"},
                                 controls, placer);
    const QPixmap& stone = built.get<PictureBox>(Id::imgStone)->picture();
    QCOMPARE(stone.devicePixelRatio(), pixelRatio);
    QCOMPARE(stone.size(), QSize(120, 160) * pixelRatio);
    const QPixmap& backdrop =
        qobject_cast<PictureBox*>(built.get(Id::imgStone)->parentWidget())->picture();
    QCOMPARE(backdrop.devicePixelRatio(), pixelRatio);
    QCOMPARE(backdrop.deviceIndependentSize(), QSizeF(247, 87));
    // The icon has both sizes on either screen: a window can move to a denser one.
    const QList<QSize> iconSizes = form.windowIcon().availableSizes();
    QVERIFY(iconSizes.contains(QSize(32, 32)));
    QVERIFY(iconSizes.contains(QSize(64, 64)));
}

void TestToolkit::growingLabelKeepsItsWidth() {
    QWidget surface;
    ControlPlacer placer;
    QWidget* built = buildControl(&surface,
                                  {.kind = ControlKind::Label,
                                   .name = "lblInt1",
                                   .place = {1140, 4335, 9180, 330},
                                   .caption = "One line",
                                   .font = {FontFace::TimesNewRoman, 14.25, true, true},
                                   .wordWrap = true,
                                   .growsDownward = true},
                                  placer);
    auto* label = qobject_cast<CaptionLabel*>(built);
    const int oneLine = label->height();
    QCOMPARE(label->width(), 612);
    label->setText(
        QString(600, QLatin1Char('x'))
            .replace(QRegularExpression(QStringLiteral("x{9}")), QStringLiteral("wordsword ")));
    QCOMPARE(label->width(), 612);
    QVERIFY(label->height() >= 4 * oneLine);
    QCOMPARE(label->y(), 289);
    label->setText(QStringLiteral("Short"));
    QCOMPARE(label->height(), oneLine);
}

void TestToolkit::sortedComboBoxKeepsItsOrder() {
    SortedComboBox combo;
    // Each batch goes into the list at once.
    QSignalSpy inserted(combo.model(), &QAbstractItemModel::rowsInserted);
    combo.addSortedItems({"Uruz", "Algiz (Reversed)", "Odin"});
    QCOMPARE(inserted.size(), 1);
    combo.addSortedItems({"Algiz", "Wunjo (Reversed)"});
    QStringList items;
    for (int i = 0; i < combo.count(); ++i) {
        items << combo.itemText(i);
    }
    QCOMPARE(items, (QStringList{"Algiz", "Algiz (Reversed)", "Odin", "Uruz", "Wunjo (Reversed)"}));
    QVERIFY(combo.isEditable());
    QCOMPARE(combo.insertPolicy(), QComboBox::NoInsert);

    // Typing an entry's name and pressing Enter chooses nothing; the arrow keys do.
    combo.setCurrentIndex(-1);
    combo.show();
    QVERIFY(QTest::qWaitForWindowExposed(&combo));
    QSignalSpy chosen(&combo, &QComboBox::activated);
    QTest::keyClicks(&combo, QStringLiteral("Odin"));
    QTest::keyClick(&combo, Qt::Key_Return);
    QCOMPARE(chosen.size(), 0);
    QCOMPARE(combo.currentIndex(), -1);
    QTest::keyClick(&combo, Qt::Key_Down);
    QCOMPARE(chosen.size(), 1);
}

// A window built afresh, with its own colours, at every opening: the style's pictures of its
// controls are cached once, not once an opening, and look as the platform's style draws them,
// enabled and disabled alike.
void TestToolkit::windowsBuiltAgainDrawWithTheSamePalettes() {
    enum class Id { Combo1, Command1 };
    constexpr std::array<ControlRow<Id>, 2> designs{{
        {Id::Combo1,
         {.kind = ControlKind::ComboBox,
          .name = "Combo1",
          .place = {240, 480, 2370, 315},
          .caption = "Select a Rune",
          .foreground = Rgb{0, 0, 192}}},
        {Id::Command1,
         {.kind = ControlKind::Button,
          .name = "Command1",
          .place = {240, 900, 1020, 360},
          .caption = "OK"}},
    }};
    constexpr WindowDesign window{.caption = "View the Runes",
                                  .place = {0, 0, 3375, 1500},
                                  .background = kWhite,
                                  .icon = ":/icon/skelmora.ico"};
    // On a real display Qt keeps a window icon's scaled pictures under the icon's identity.
    QSet<qint64> icons;
    const auto open = [&](QStyle* drawnIn) {
        QWidget opened;
        ControlPlacer placer;
        const Controls<Id, 2> built = buildForm(opened, window, designs, placer);
        icons << opened.windowIcon().cacheKey();
        QList<QImage> drawn;
        for (QWidget* control : built.all()) {
            control->setStyle(drawnIn);
            drawn << control->grab().toImage();
            control->setEnabled(false);
            drawn << control->grab().toImage();
        }
        return drawn;
    };
    const QList<QImage> inOurs = open(nullptr);
    const auto* style = qobject_cast<const ProgramStyle*>(QApplication::style());
    QVERIFY(style);
    std::unique_ptr<QStyle> platform(QStyleFactory::create(style->baseStyle()->name()));
    QVERIFY(platform);
    QCOMPARE(inOurs, open(platform.get()));
    QCOMPARE(icons.size(), 1);
    for (int opening = 0; opening < 10; ++opening) {
        open(nullptr);
    }
    const qint64 before = heapInUse();
    for (int opening = 0; opening < 50; ++opening) {
        open(nullptr);
    }
    // Each opening with pictures of its own kept some 13 KiB.
    QVERIFY2(heapInUse() - before < 64 * 1024,
             qPrintable(QStringLiteral("%1 bytes kept").arg(heapInUse() - before)));
}

// Qt's own dialog, opened on a folder with a few entries and given up once its list shows them.
void TestToolkit::fileDialogsKeepNothingPerOpening() {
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

void TestToolkit::timersTickWhileEnabled() {
    QObject owner;
    FormTimer* timer = buildTimer(&owner, "Timer1", 30, true);
    QCOMPARE(timer->objectName(), "Timer1");
    QCOMPARE(timer->interval(), 30);
    QVERIFY(timer->isEnabled());
    QSignalSpy ticks(timer, &FormTimer::ticked);
    QTRY_VERIFY(ticks.size() >= 2);
    timer->setEnabled(false);
    const auto seen = ticks.size();
    QTest::qWait(100);
    QCOMPARE(ticks.size(), seen);
    timer->tick();
    QCOMPARE(ticks.size(), seen + 1);
}

void TestToolkit::fileFilters() {
    // "All Files" must show names without a dot too.
    QCOMPARE(qtNameFilters(QStringLiteral("All Files|*.*|Spread Files|*.spd")),
             (QStringList{"All Files (*)", "Spread Files (*.spd)"}));
}

// Qt's file dialog would start from settings left in the user's and the system's configuration
// by other Qt programs, and write its own there. Those are planted here, before any use of Qt's
// settings, and then the program's set-up keeps them out.
void TestToolkit::initTestCase() {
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
void TestToolkit::fileDialogsNameTypesWithoutOpeningFiles() {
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
    QCOMPARE(shown, (QMap<QString, QString>{{"sub", "Folder"},
                                            {"cast.spd", fileTypeByName("cast.spd")},
                                            {"plain", "File"},
                                            {"pipe", "pipe"}}));
    QVERIFY(!shown.value(QStringLiteral("cast.spd")).isEmpty());
}

// Every column at least as wide as its texts need, and all of them in the view.
void TestToolkit::fileDialogColumnsFitWhatTheyShow() {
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
void TestToolkit::fileDialogsKeepTheirStateForTheRunOnly() {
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
void TestToolkit::messageBoxesMakeRoomForTheirTitle() {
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

QTEST_MAIN(TestToolkit)
#include "test_toolkit.moc"
