// SPDX-License-Identifier: GPL-3.0-or-later
// Every message of the program's inventory, with every reason it can carry and its longest
// realistic arguments, shown in the program's own message box, and each looked at: its text whole
// and exactly the program's, its title clear of the title bar's buttons, the box on the screen.
// The CTest entries run it on the offscreen platform, and message-census.sh on X under a window
// manager, with a large system font and at larger scale factors.
#include <QAbstractButton>
#include <QAccessible>
#include <QApplication>
#include <QLabel>
#include <QMessageBox>
#include <QProcess>
#include <QScreen>
#include <QTextLayout>
#include <QTimer>
#include <QtTest>
#include <cerrno>
#include <functional>

#include "app/start_up.h"
#include "core/messages.h"
#include "io/file_save.h"
#include "tests/support/messages.h"
#include "ui/toolkit/desktop/program_style.h"
#include "ui/toolkit/dialogs/message_box.h"

using namespace skelmora;

namespace {

// The longest names a user is likely to give: a file name of 80 characters and a print queue's
// name of 60, neither with a space to break at, in capitals, which are wider than most letters.
const QString kLongFileName = QStringLiteral(
    "MIDWINTER_READING_FOR_THE_WHOLE_FAMILY_AT_GRANDMOTHERS_HOUSE_NEAR_BERGEN_027.spd");
const QString kLongPrinterName =
    QStringLiteral("OFFICE_SECOND_FLOOR_COLOR_LASERJET_PRO_MFP_M479FDW_DUPLEX_02");
// As a print server with several such queues lists them.
QString longPrinterList() {
    QStringList printers;
    for (const char* last : {"02", "03", "04", "05"}) {
        printers << kLongPrinterName.chopped(2) + QLatin1String(last);
    }
    return printers.join(QStringLiteral(", "));
}

// The widest of the errors' names, in `font`, for the errors the program has no words for: of
// every error number Linux has (1 to EHWPOISON).
QString widestSystemError(const QFont& font) {
    const QFontMetrics metrics(font);
    QString widest;
    for (int error = 1; error <= EHWPOISON; ++error) {
        const QString reason = errorName(error);
        if (metrics.horizontalAdvance(reason) > metrics.horizontalAdvance(widest)) {
            widest = reason;
        }
    }
    return widest;
}

struct Shown {
    QString name;
    QString text;
};

QString fromAscii(std::string_view text) {
    return QString::fromLatin1(text.data(), static_cast<qsizetype>(text.size()));
}

// Every text of `pattern` with its arguments filled in: the longest realistic value of a name or
// number, every reason of the kind an argument takes.
QList<Shown> filledIn(const Shown& pattern, const std::vector<Argument>& arguments, int next) {
    if (next == static_cast<int>(arguments.size())) {
        return {pattern};
    }
    const auto fill = [&](const QString& name, const QString& value) {
        Shown one{name, pattern.text};
        one.text = one.text.replace(QStringLiteral("%") + QString::number(next + 1), value);
        return filledIn(one, arguments, next + 1);
    };
    const Argument argument = arguments[static_cast<std::size_t>(next)];
    switch (argument) {
        case Argument::None:
            return filledIn(pattern, arguments, next + 1);
        case Argument::FileName:
            return fill(pattern.name, kLongFileName);
        case Argument::PrinterName:
            return fill(pattern.name, kLongPrinterName);
        case Argument::PrinterList:
            return fill(pattern.name, longPrinterList());
        case Argument::LineNumber:
            return fill(pattern.name, QStringLiteral("7"));
        case Argument::Number:
            return fill(pattern.name, QStringLiteral("-32768"));
        case Argument::SystemError:
            return fill(pattern.name, widestSystemError(QApplication::font()));
        case Argument::BitNames:
            return fill(pattern.name, QStringLiteral("set-user-ID and set-group-ID and sticky"));
        default:
            break;
    }
    QList<Shown> all;
    for (const ReasonRow& reason : kReasons) {
        if (!standsFor(reason.kind, argument)) {
            continue;
        }
        const std::vector<Argument> inner(reason.arguments.begin(), reason.arguments.end());
        for (const Shown& filled :
             filledIn({fromAscii(reason.name), fromAscii(reason.text)}, inner, 0)) {
            all += fill(pattern.name + u'/' + filled.name, filled.text);
        }
    }
    return all;
}

// The room a word-wrapped text needs at `width`, each paragraph laid out as a text layout lays it
// out with `wrap`: its widest line and its height, and its count of lines.
struct Room {
    int width = 0;
    int height = 0;
    int lines = 0;
};

Room laidOut(const QString& text, const QFont& font, int width, QTextOption::WrapMode wrap) {
    Room room;
    QTextOption option;
    option.setWrapMode(wrap);
    for (const QString& paragraph : text.split(QStringLiteral("\r\n"))) {
        QTextLayout layout(paragraph, font);
        layout.setTextOption(option);
        layout.beginLayout();
        qreal height = 0;
        for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
            line.setLineWidth(width);
            line.setPosition(QPointF(0, height));
            height += line.height();
            room.width = std::max(room.width, qCeil(line.naturalTextWidth()));
            ++room.lines;
        }
        layout.endLayout();
        room.height += qCeil(height);
    }
    return room;
}

// What a title bar needs at the least beside its title: the title in a bold font a fifth larger
// than Qt's title bars', and four buttons and the icon, each a square of that font's line height.
int titleBarRoom(const QString& title) {
    QFont font = QApplication::font("QMdiSubWindowTitleBar");
    font.setBold(true);
    font.setPointSizeF(font.pointSizeF() * 1.2);
    const QFontMetrics metrics(font);
    return metrics.horizontalAdvance(title) + 5 * metrics.height();
}

// The box with its window manager's frame. Qt on X works the frame out once, when the window
// manager takes the box in, and can do so before the frame has its size, and keep a figure
// smaller than the box itself; the window manager's own word for its frame is then asked for.
QRect frameOf(const QMessageBox& box) {
    if (box.frameGeometry().contains(box.geometry()) ||
        QGuiApplication::platformName() != QLatin1String("xcb")) {
        return box.frameGeometry();
    }
    QProcess xprop;
    xprop.start(QStringLiteral("xprop"), {QStringLiteral("-id"), QString::number(box.winId()),
                                          QStringLiteral("_NET_FRAME_EXTENTS")});
    xprop.waitForFinished();
    // "_NET_FRAME_EXTENTS(CARDINAL) = 1, 1, 21, 5": left, right, top and bottom, in device
    // pixels.
    const QString answer = QString::fromLatin1(xprop.readAllStandardOutput());
    const QStringList sides = answer.section(u'=', 1).split(u',');
    if (sides.size() != 4) {
        return box.frameGeometry();
    }
    const qreal ratio = box.devicePixelRatioF();
    const auto side = [&](int i) { return qCeil(sides[i].trimmed().toDouble() / ratio); };
    return box.geometry().marginsAdded(QMargins(side(0), side(2), side(1), side(3)));
}

// Runs `inspect` on the next message box once it is up, from inside its exec(), and closes it.
void whenShown(const std::function<void(QMessageBox&)>& inspect) {
    auto* poll = new QTimer;
    QObject::connect(poll, &QTimer::timeout, poll, [poll, inspect] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (box == nullptr || !box->isVisible()) {
            return;
        }
        poll->stop();
        poll->deleteLater();
        inspect(*box);
        box->reject();
    });
    poll->start(1);
}

}  // namespace

class TestMessageCensus : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void everyMessageIsWordedAsDesigned();
    void everyMessageShowsWhole_data();
    void everyMessageShowsWhole();
};

void TestMessageCensus::initTestCase() {
    setUpProgram();
    installProgramStyle();
    QCOMPARE(kLongFileName.size(), 80);
    QCOMPARE(kLongPrinterName.size(), 60);
    // The desktop's font, as its own settings give it: a run that promises a size gets it.
    const QByteArray size = qgetenv("SKELMORA_CENSUS_POINT_SIZE");
    if (!size.isEmpty()) {
        QCOMPARE(QApplication::font().pointSizeF(), size.toDouble());
    }
    const QByteArray scale = qgetenv("QT_SCALE_FACTOR");
    if (!scale.isEmpty()) {
        QCOMPARE(QGuiApplication::primaryScreen()->devicePixelRatio(), scale.toDouble());
    }
    // A dark desktop's census asks for it: a light face would census the default look again.
    const QColor face = QApplication::palette().color(QPalette::Window);
    if (qEnvironmentVariableIsSet("SKELMORA_CENSUS_DARK")) {
        QVERIFY2(face.lightnessF() < 0.5, qPrintable(face.name()));
    }
    qInfo("census on %s, %s %.1f pt, screen %dx%d at %.1f, window face %s",
          qPrintable(QGuiApplication::platformName()), qPrintable(QApplication::font().family()),
          QApplication::font().pointSizeF(),
          QGuiApplication::primaryScreen()->availableGeometry().width(),
          QGuiApplication::primaryScreen()->availableGeometry().height(),
          QGuiApplication::primaryScreen()->devicePixelRatio(), qPrintable(face.name()));
}

// The inventory holds the messages the test side knows, each worded as it is there, and no other.
void TestMessageCensus::everyMessageIsWordedAsDesigned() {
    QStringList inventory;
    for (const MessageRow& message : kMessages) {
        inventory << fromAscii(message.name) + QStringLiteral(": ") + fromAscii(message.text);
    }
    QStringList designed;
    for (const testing::messages::Pattern& pattern : testing::messages::patterns()) {
        designed << QString::fromLatin1(pattern.name) + QStringLiteral(": ") + pattern.text;
    }
    QCOMPARE(inventory, designed);
}

void TestMessageCensus::everyMessageShowsWhole_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("question");
    for (const MessageRow& message : kMessages) {
        const std::vector<Argument> arguments(message.arguments.begin(), message.arguments.end());
        for (const Shown& shown :
             filledIn({fromAscii(message.name), fromAscii(message.text)}, arguments, 0)) {
            QTest::newRow(qPrintable(shown.name)) << shown.text << message.question;
        }
    }
}

// The box lays its text out in a label: that label's text, laid out as it lays it out, at its
// size and in its font, needs no more room than it has; the lines are no wider than a person
// reads with ease, and a text that is short is not broken at all.
void TestMessageCensus::everyMessageShowsWhole() {
    QFETCH(QString, text);
    QFETCH(bool, question);

    QStringList faults;
    bool inspected = false;
    whenShown([&](QMessageBox& box) {
        inspected = true;
        const auto fault = [&faults](const QString& what) { faults << what; };
        QVERIFY(QTest::qWaitForWindowExposed(&box));
        // To be looked at: the whole screen once the window manager has framed the box.
        if (const QString shot = qEnvironmentVariable("SKELMORA_CENSUS_SHOT"); !shot.isEmpty()) {
            QTest::qWait(500);
            QCOMPARE(QProcess::execute(QStringLiteral("import"),
                                       {QStringLiteral("-window"), QStringLiteral("root"), shot}),
                     0);
        }
        if (box.text() != text) {
            fault(QStringLiteral("the box holds another text: ") + box.text());
        }
        // Plain: no icon, and the buttons a notice or a question has.
        if (box.icon() != QMessageBox::NoIcon || !box.iconPixmap().isNull()) {
            fault(QStringLiteral("it shows an icon"));
        }
        const QList<QAbstractButton*> buttons = box.buttons();
        if (question) {
            if (buttons.size() != 2 || !box.button(QMessageBox::Yes) ||
                !box.button(QMessageBox::No) ||
                box.defaultButton() != box.button(QMessageBox::Yes)) {
                fault(QStringLiteral("a question has Yes, the default, and No"));
            }
        } else if (buttons.size() != 1 || !box.button(QMessageBox::Ok)) {
            fault(QStringLiteral("a notice has an OK button only"));
        }

        QList<QLabel*> showing;
        for (QLabel* label : box.findChildren<QLabel*>()) {
            if (label->isVisible() && label->text() == text) {
                showing << label;
            }
        }
        if (showing.size() != 1) {
            fault(QStringLiteral("%1 labels show the text").arg(showing.size()));
            return;
        }
        const QLabel& label = *showing.front();
        QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(showing.front());
        if (accessible == nullptr || accessible->text(QAccessible::Name) != text) {
            fault(QStringLiteral("a screen reader reads another text"));
        }

        const QRect room = label.contentsRect().marginsRemoved(
            QMargins(label.margin(), label.margin(), label.margin(), label.margin()));
        const QFontMetrics metrics(label.font());
        // A label of Qt's own lays its text out as its flags say; ours breaks at words, and
        // anywhere in a word longer than the line.
        QSize needed;
        if (label.inherits("skelmora::MessageLabel")) {
            const Room words = laidOut(text, label.font(), room.width(),
                                       QTextOption::WrapAtWordBoundaryOrAnywhere);
            needed = QSize(words.width, words.height);
        } else {
            const int flags =
                static_cast<int>(label.alignment()) | (label.wordWrap() ? Qt::TextWordWrap : 0);
            needed = metrics.boundingRect(room, flags, text).size();
        }
        if (needed.width() > room.width() || needed.height() > room.height()) {
            fault(QStringLiteral("the text needs %1 x %2 px, the label has %3 x %4")
                      .arg(needed.width())
                      .arg(needed.height())
                      .arg(room.width())
                      .arg(room.height()));
        }

        // At most 60 average characters a line, unless the title needs the box wider; a text
        // whose every paragraph would fit in 40 stays unbroken.
        const int title = titleBarRoom(box.windowTitle());
        const int measure = 60 * metrics.averageCharWidth();
        if (room.width() > measure && box.width() > title + 2 * metrics.averageCharWidth()) {
            fault(QStringLiteral("its lines are %1 px wide, more than 60 characters (%2 px)")
                      .arg(room.width())
                      .arg(measure));
        }
        const Room unbroken =
            laidOut(text, label.font(), QWIDGETSIZE_MAX, QTextOption::WrapAtWordBoundaryOrAnywhere);
        const Room broken =
            laidOut(text, label.font(), room.width(), QTextOption::WrapAtWordBoundaryOrAnywhere);
        if (unbroken.width <= 40 * metrics.averageCharWidth() && broken.lines > unbroken.lines) {
            fault(QStringLiteral("a short text is broken into %1 lines").arg(broken.lines));
        }

        if (box.windowTitle() != QStringLiteral("Skelmora")) {
            fault(QStringLiteral("its title is ") + box.windowTitle());
        }
        if (box.width() < title) {
            fault(QStringLiteral("the title bar has %1 px, its title and buttons need %2")
                      .arg(box.width())
                      .arg(title));
        }
        const QRect frame = frameOf(box);
        if (!frame.contains(box.geometry())) {
            fault(QStringLiteral("it has no frame: %1 x %2 in a frame of %3 x %4")
                      .arg(box.width())
                      .arg(box.height())
                      .arg(frame.width())
                      .arg(frame.height()));
        }
        const QRect screen = box.screen()->availableGeometry();
        if (!screen.contains(frame)) {
            fault(QStringLiteral("the box at %1,%2 %3 x %4 leaves the screen's %5 x %6")
                      .arg(frame.x())
                      .arg(frame.y())
                      .arg(frame.width())
                      .arg(frame.height())
                      .arg(screen.width())
                      .arg(screen.height()));
        }
    });
    QtMessageBox messages;
    if (question) {
        messages.ask(text);
    } else {
        messages.show(text);
    }
    QVERIFY(inspected);
    QVERIFY2(faults.isEmpty(), qPrintable(faults.join(QStringLiteral("; "))));
}

QTEST_MAIN(TestMessageCensus)
#include "test_message_census.moc"
