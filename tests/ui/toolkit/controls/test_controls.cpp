// SPDX-License-Identifier: GPL-3.0-or-later
#include <QDir>
#include <QLineEdit>
#include <QMainWindow>
#include <QPainter>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTextBlock>
#include <QtTest>

#include "tests/support/accessible.h"
#include "tests/support/events.h"
#include "tests/support/paints.h"
#include "ui/toolkit/controls/caption_label.h"
#include "ui/toolkit/controls/fonts.h"
#include "ui/toolkit/controls/menu_bar.h"
#include "ui/toolkit/controls/picture_box.h"
#include "ui/toolkit/controls/pictures.h"
#include "ui/toolkit/controls/sorted_combo_box.h"
#include "ui/toolkit/controls/text_box.h"
#include "ui/toolkit/forms/control_placer.h"
#include "ui/toolkit/forms/form_builder.h"

using namespace skelmora;
using namespace skelmora::testing;

// Exercises the toolkit's controls on live widgets: a test builds a control or a small form,
// drives it with text, focus, keys or size changes, and compares what it paints, signals, measures
// or tells screen readers. Qt Test runs the private slots, with init before and cleanup after each
// test function or data row, so tests share no widgets. The exception in shared state is the
// scratch directory, where one data function writes a picture that its test reads back. Tests
// about focus or paints first wait for the window to be active or exposed, since those events
// depend on it.
class TestControls : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void init() { installFontSubstitutions(); }
    // A widget on the stack is gone by now and takes its children with it, so a window still
    // listed here was left behind by the test. The check is retried while events run, which gives
    // deferred deletions time to happen.
    void cleanup() { QTRY_VERIFY(QApplication::topLevelWidgets().isEmpty()); }

    void picturesAndLabelsReportPointerMoves();
    void stretchedPictureShowsItsScaledPixels();
    void compactCopyKeepsEveryPixel();
    void picturesTakeTheFocusFromTheKeyboardOnly();
    void labelTakesTheFocusOnlyWhenGivenIt();
    void screenReadersListAClientAreaInReadingOrder();
    void textBoxShowsLineBreaksAndKeepsItsText();
    void densePicturesAreTheTwiceSizeOnes_data();
    void densePicturesAreTheTwiceSizeOnes();
    void naturalPictureCoversItsLogicalSize();
    void growingLabelKeepsItsWidth();
    void sortedComboBoxKeepsItsOrder();
    void menuBarRepaintsOnlyTheItemThatChanged();

private:
    // A member and not a local, because the file written while the rows are built must still exist
    // when the test function loads it. The directory goes with the test object.
    QTemporaryDir scratch_;
};

// A stretched picture is scaled once and copied at later paints: what shows is what scaling it at
// every paint shows, and a new picture or size is scaled anew.
void TestControls::stretchedPictureShowsItsScaledPixels() {
    QWidget window;
    auto* stone = new PictureBox(PictureFit::Stretch, &window);
    // The reference for what should show: the picture smoothly scaled straight into an image of
    // the wanted size. The image starts uninitialised, and drawing over its full rectangle is what
    // fills it.
    const auto scaledAtPaint = [](const QPixmap& picture, QSize size) {
        QImage image(size, QImage::Format_RGB32);
        QPainter painter(&image);
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
        painter.drawPixmap(QRect(QPoint(0, 0), size), picture);
        return image;
    };
    // QImage equality takes the format into account, so the grab is brought to the reference's
    // RGB32 first.
    const auto shown = [stone] {
        return stone->grab().toImage().convertToFormat(QImage::Format_RGB32);
    };
    const QPixmap uruz(QStringLiteral(":/runes/rune01.gif"));
    const QPixmap dagaz(QStringLiteral(":/runes/rune12.gif"));
    stone->setGeometry(0, 0, 60, 80);
    stone->setPicture(uruz);
    QCOMPARE(shown(), scaledAtPaint(uruz, {60, 80}));
    // Same picture and size as the paint before, so a copy kept from that paint must give the same
    // pixels.
    QCOMPARE(shown(), scaledAtPaint(uruz, {60, 80}));
    // Only the size changes here, and below only the picture, so each reason for scaling anew is
    // tested by itself.
    stone->resize(53, 73);
    QCOMPARE(shown(), scaledAtPaint(uruz, {53, 73}));
    stone->setPicture(dagaz);
    QCOMPARE(shown(), scaledAtPaint(dagaz, {53, 73}));
}

// Every rune picture, at either size, comes back from its compact copy pixel for pixel; a picture
// of more colours than a table holds, or with transparency, is kept as it is.
void TestControls::compactCopyKeepsEveryPixel() {
    const QStringList runes = QDir(QStringLiteral(":/runes")).entryList(QDir::Files);
    // An empty list would let the loop below pass without comparing anything.
    QVERIFY(!runes.isEmpty());
    for (const QString& name : runes) {
        const QImage picture(QStringLiteral(":/runes/") + name);
        const QImage compact = compactCopy(picture);
        QCOMPARE(compact.format(), QImage::Format_Indexed8);
        // An indexed image and its source differ in format and would not compare equal directly.
        // Passing both through QPixmap compares the colours that would be shown.
        QVERIFY2(QPixmap::fromImage(compact).toImage() == QPixmap::fromImage(picture).toImage(),
                 qPrintable(name));
    }
    // Each of the 32 by 32 pixels gets its own colour, with x * 8 and y * 8 running from 0 to 248.
    // That makes 1024 colours, against the 256 an Indexed8 table can hold.
    QImage manyColours(32, 32, QImage::Format_RGB32);
    for (int y = 0; y < manyColours.height(); ++y) {
        for (int x = 0; x < manyColours.width(); ++x) {
            manyColours.setPixel(x, y, qRgb(x * 8, y * 8, 0));
        }
    }
    QCOMPARE(compactCopy(manyColours).format(), QImage::Format_RGB32);
    // A single colour would easily fit a table, so transparency alone is the reason this image
    // keeps its format.
    QImage seeThrough(8, 8, QImage::Format_ARGB32);
    seeThrough.fill(qRgba(0, 0, 0, 0));
    QCOMPARE(compactCopy(seeThrough).format(), QImage::Format_ARGB32);
}

// Each control has its own spy, so the counts of 2 and 1 also show that a move over one is not
// reported by the other.
void TestControls::picturesAndLabelsReportPointerMoves() {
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
    // Without mouse tracking Qt delivers moves to a widget only while a button is held down.
    QVERIFY(label->hasMouseTracking());

    auto* other = new PictureBox(PictureFit::Stretch, &surface);
    picture->setPicture(QPixmap(QStringLiteral(":/runes/rune07.gif")));
    other->copyPictureFrom(*picture);
    QCOMPARE(other->picture().toImage(), picture->picture().toImage());
}

void TestControls::picturesTakeTheFocusFromTheKeyboardOnly() {
    QWidget window;
    auto* stone = new PictureBox(PictureFit::Stretch, &window);
    stone->setTakesKeyboardFocus(true);
    // TabFocus lets the Tab key reach the picture but not a click.
    QCOMPARE(stone->focusPolicy(), Qt::TabFocus);
    window.show();
    QVERIFY(QTest::qWaitForWindowActive(&window));
    // The spy is made after activation, so focus handed out while the window became active is not
    // counted.
    QSignalSpy focused(stone, &PictureBox::focused);
    // Focus given back with the window's activation, by a key or by the program, is not Tab's.
    stone->setFocus(Qt::ActiveWindowFocusReason);
    stone->setFocus(Qt::ShortcutFocusReason);
    stone->setFocus(Qt::OtherFocusReason);
    QCOMPARE(focused.size(), 0);
    // setFocus on a widget that already has the focus sends no event, so the focus must be dropped
    // before Tab's can be seen.
    stone->clearFocus();
    stone->setFocus(Qt::TabFocusReason);
    QCOMPARE(focused.size(), 1);
}

// The label's focus policy follows its state: NoFocus at first, ClickFocus once takeFocus has
// given it the focus, and NoFocus again after a real loss. The accessible focusable state is
// checked at both ends, as it has to change along with the policy.
void TestControls::labelTakesTheFocusOnlyWhenGivenIt() {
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
    // The event is sent straight to the label, so its handler sees a popup's focus loss without a
    // menu being opened.
    QApplication::sendEvent(label, &borrowed);
    QCOMPARE(label->focusPolicy(), Qt::ClickFocus);
    // This is a real focus change, and its reason is not a popup, so the label gives up its
    // policy.
    other->setFocus(Qt::TabFocusReason);
    QCOMPARE(label->focusPolicy(), Qt::NoFocus);
    QVERIFY(!accessibleOf(label)->state().focusable);
}

void TestControls::screenReadersListAClientAreaInReadingOrder() {
    enum class Id { lblStone, imgStone, lblTitle, Command1, imgBack };
    // All five controls have the same rectangle, so their order can come only from this list and
    // not from where they lie.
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
    // The cast gives null if the button's parent is not a ClientArea, which the next check catches
    // before the area is used.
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
    // The two controls named in the reading order lead, then lblTitle and imgBack follow in design
    // order. lblStone is missing because it is now the caption of imgStone.
    QCOMPARE(accessibleChildren(area),
             (QStringList{"Command1", "imgStone", "lblTitle", "imgBack"}));
    // The caption's accessible object still has a parent, but that parent must not count it as a
    // child, in keeping with the list above.
    QCOMPARE(accessibleOf(built.get(Id::lblStone))
                 ->parent()
                 ->indexOfChild(accessibleOf(built.get(Id::lblStone))),
             -1);
}

void TestControls::textBoxShowsLineBreaksAndKeepsItsText() {
    TextBox box;
    box.setText(QStringLiteral("\r\nTitle\r\n\r\nBody\r\n"));
    QCOMPARE(box.text(), "\r\nTitle\r\n\r\nBody\r\n");
    // Four line breaks give five blocks: empty, "Title", empty, "Body" and empty. Block 1 is
    // therefore the title.
    QCOMPARE(box.document()->blockCount(), 5);
    QCOMPARE(box.document()->findBlockByNumber(1).text(), "Title");
    // The document holds no carriage returns, yet text() gave them back above, so the two calls
    // are not interchangeable.
    QVERIFY(!box.toPlainText().contains(QLatin1Char('\r')));
}

void TestControls::densePicturesAreTheTwiceSizeOnes_data() {
    // The first two columns are what is asked of loadPicture; the last two are the file whose
    // pixels must come back and the pixel ratio they must carry.
    QTest::addColumn<QString>("path");
    QTest::addColumn<qreal>("ratio");
    QTest::addColumn<QString>("shown");
    QTest::addColumn<qreal>("pixelRatio");
    const QString stone = QStringLiteral(":/runes/rune07.gif");
    const QString stoneTwice = QStringLiteral(":/runes/rune07@2x.gif");
    QTest::newRow("ratio 1") << stone << 1.0 << stone << 1.0;
    // Any step above 1 in these rows already takes the twice-size file, and the result carries
    // that file's ratio of 2, not the 1.25 asked for.
    QTest::newRow("ratio 1.25") << stone << 1.25 << stoneTwice << 2.0;
    QTest::newRow("ratio 2") << stone << 2.0 << stoneTwice << 2.0;
    QTest::newRow("ratio 3, only twice size made") << stone << 3.0 << stoneTwice << 2.0;
    QTest::newRow("backdrop") << ":/backgrounds/starry-night.jpg" << 2.0
                              << ":/backgrounds/starry-night@2x.jpg" << 2.0;
    // With no @2x file next to it, the plain picture must come back at ratio 1 although 2 is asked
    // for. PNG is lossless, so its pixels can be compared exactly.
    QImage lone(6, 4, QImage::Format_RGB32);
    lone.fill(Qt::green);
    const QString lonePath = scratch_.filePath(QStringLiteral("lone.png"));
    QVERIFY(lone.save(lonePath));
    QTest::newRow("no twice size beside it") << lonePath << 2.0 << lonePath << 1.0;
}

void TestControls::densePicturesAreTheTwiceSizeOnes() {
    QFETCH(QString, path);
    QFETCH(qreal, ratio);
    QFETCH(QString, shown);
    QFETCH(qreal, pixelRatio);
    const QPixmap picture = loadPicture(path, ratio);
    const QImage expected(shown);
    // Catches a wrong path in a row before the pixels are compared with a null image.
    QVERIFY(!expected.isNull());
    QCOMPARE(picture.toImage().convertToFormat(QImage::Format_RGB32),
             expected.convertToFormat(QImage::Format_RGB32));
    QCOMPARE(picture.devicePixelRatio(), pixelRatio);
    // Whichever is loaded, it keeps the design size in logical pixels.
    QCOMPARE(picture.deviceIndependentSize(), QSizeF(QImage(path).size()));
}

void TestControls::naturalPictureCoversItsLogicalSize() {
    // At pixel ratio 2 these 12 by 8 pixels cover 6 by 4 logical ones, in a box of 20 by 20.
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
        // Scaling by the grab's own ratio keeps the probes valid on dense screens: logical x 5 is
        // device pixel 5 at ratio 1 and 11 at ratio 2.
        return QColor(
            shown.pixel(static_cast<int>((x + 0.5) * scale), static_cast<int>((y + 0.5) * scale)));
    };
    // Logical (5, 3) is the picture's last pixel. The next two probes lie just past its right and
    // lower edges, and would be white if the picture were drawn at 12 by 8 logical pixels.
    QCOMPARE(at(5, 3), QColor(Qt::white));
    QCOMPARE(at(7, 3), QColor(Qt::black));
    QCOMPARE(at(5, 5), QColor(Qt::black));
}

void TestControls::growingLabelKeepsItsWidth() {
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
    // Design units are 15 to the pixel here: the width 9180 gives 612, and the top 4335 gives the
    // 289 checked below.
    QCOMPARE(label->width(), 612);
    // Turns 600 letters into 66 words of nine letters, each followed by a space, and six letters
    // left over. The spaces give word wrap places to break.
    label->setText(
        QString(600, QLatin1Char('x'))
            .replace(QRegularExpression(QStringLiteral("x{9}")), QStringLiteral("wordsword ")));
    QCOMPARE(label->width(), 612);
    QVERIFY(label->height() >= 4 * oneLine);
    // The top edge stays put, so the added height goes downward only.
    QCOMPARE(label->y(), 289);
    label->setText(QStringLiteral("Short"));
    QCOMPARE(label->height(), oneLine);
}

void TestControls::sortedComboBoxKeepsItsOrder() {
    SortedComboBox combo;
    // Each batch goes into the list at once.
    QSignalSpy inserted(combo.model(), &QAbstractItemModel::rowsInserted);
    combo.addSortedItems({"Uruz", "Algiz (Reversed)", "Odin"});
    QCOMPARE(inserted.size(), 1);
    // The second batch has to be merged among the items already there: "Algiz" goes before the
    // first of them and "Wunjo (Reversed)" after the last.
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

// A menu enabled or disabled repaints its own item; a new text moves the items after it, and the
// bar is laid out and repainted from there on.
void TestControls::menuBarRepaintsOnlyTheItemThatChanged() {
    QMainWindow window;
    auto* bar = new MenuBar;
    // The window takes ownership of the bar, so it is destroyed with the window.
    window.setMenuBar(bar);
    QAction* file = bar->addMenu(QStringLiteral("&File"))->menuAction();
    QAction* spread = bar->addMenu(QStringLiteral("&Spread"))->menuAction();
    QAction* help = bar->addMenu(QStringLiteral("&Help"))->menuAction();
    window.resize(400, 200);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    // Works off the paints still due from showing the window, which would otherwise be counted
    // below.
    paintWhatIsDue();

    // The menu starts enabled, so going to false and then true makes each pass a real change. Each
    // pass has its own counter and starts from nothing painted.
    for (const bool enabled : {false, true}) {
        const PaintCounter paints(window);
        spread->setEnabled(enabled);
        paintWhatIsDue();
        // The region must equal the item's rectangle, so painting a neighbour as well fails just
        // as painting too little does.
        QCOMPARE(paints.paintedIn(bar), QRegion(bar->actionGeometry(spread)));
    }

    // Taken before the text changes, because the layout that follows moves the item.
    const QRect helpBefore = bar->actionGeometry(help);
    const PaintCounter paints(window);
    file->setText(QStringLiteral("&File and more"));
    paintWhatIsDue();
    QVERIFY(bar->actionGeometry(help).left() > helpBefore.left());
    // Both places matter: the new one to draw the item and the old one to clear it. Given a
    // rectangle, QRegion::contains is true when the two overlap.
    QVERIFY(paints.paintedIn(bar).contains(bar->actionGeometry(help)));
    QVERIFY(paints.paintedIn(bar).contains(helpBefore));
}

// Supplies main with the application object that widgets need. The moc file is included after it
// because the Q_OBJECT class is declared in this source file and not in a header.
QTEST_MAIN(TestControls)
#include "test_controls.moc"
