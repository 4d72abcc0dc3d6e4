// SPDX-License-Identifier: GPL-3.0-or-later
#include <QAction>
#include <QLineEdit>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QPainter>
#include <QStyleFactory>
#include <QStyleOptionMenuItem>
#include <QtTest>

#include "tests/support/accessible.h"
#include "ui/toolkit/controls/fonts.h"
#include "ui/toolkit/controls/picture_box.h"
#include "ui/toolkit/controls/push_button.h"
#include "ui/toolkit/desktop/announcement.h"
#include "ui/toolkit/desktop/held_keys.h"
#include "ui/toolkit/desktop/program_style.h"
#include "ui/toolkit/forms/form_builder.h"

using namespace skelmora;
using namespace skelmora::testing;

class TestDesktop : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void init() { installFontSubstitutions(); }
    void cleanup() { QTRY_VERIFY(QApplication::topLevelWidgets().isEmpty()); }

    void keyboardsPlaceInTheMenuBarShows_data();
    void keyboardsPlaceInTheMenuBarShows();
    void keysHandedOnLateGoWhereKeysGoNow();
    void announcementShowsToScreenReadersOnly();
};

void TestDesktop::keyboardsPlaceInTheMenuBarShows_data() {
    QTest::addColumn<QString>("style");
    // The styles Qt itself brings; the program draws with the platform's.
    QTest::newRow("Fusion") << "Fusion";
    QTest::newRow("Windows") << "Windows";
}

void TestDesktop::keyboardsPlaceInTheMenuBarShows() {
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
    // The bar walks its titles by the keyboard as after Alt: it holds the keyboard, so that
    // screen readers hear of the item selected, not of the button behind the menu.
    QVERIFY(bar->hasFocus());
    QCOMPARE(file->menu()->activeAction(), menus.get(Id::mnuView));
    QCOMPARE(title(file), selected);
    for (QAction* item : bar->findChildren<QAction*>()) {
        QVERIFY(item->shortcut().isEmpty());
    }
    QTest::keyClick(file->menu(), Qt::Key_Escape);
    QTest::keyClick(bar, Qt::Key_Escape);
    QTRY_VERIFY(!bar->activeAction());
    QCOMPARE(QApplication::focusWidget(), button);

    // A click elsewhere in the window leaves the titles the keyboard walks, as Escape does.
    QTest::keyPress(&window, Qt::Key_Alt, Qt::AltModifier);
    QTest::keyRelease(&window, Qt::Key_Alt);
    QTRY_VERIFY(bar->hasFocus());
    QTest::mouseClick(client, Qt::LeftButton, Qt::NoModifier, QPoint(1, 1));
    QTRY_VERIFY(!bar->activeAction());
    QCOMPARE(QApplication::focusWidget(), button);
    bar->setStyle(nullptr);
}

void TestDesktop::keysHandedOnLateGoWhereKeysGoNow() {
    ignoreAltsHeldBackPastAMenu();
    QWidget closed;
    closed.show();
    QVERIFY(QTest::qWaitForWindowExposed(&closed));
    QWindow* closedWindow = closed.windowHandle();
    closed.hide();
    QWidget open;
    auto* field = new QLineEdit(&open);
    open.show();
    open.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&open));
    field->setFocus();
    // As Qt's bridge hands on a key it held back for a screen reader: to the window that had the
    // keyboard when the key was pressed, which the keys before it have closed.
    QCoreApplication::postEvent(closedWindow,
                                new QKeyEvent(QEvent::KeyPress, Qt::Key_A, Qt::NoModifier, "a"));
    QTRY_COMPARE(field->text(), "a");
}

void TestDesktop::announcementShowsToScreenReadersOnly() {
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

QTEST_MAIN(TestDesktop)
#include "test_desktop.moc"
