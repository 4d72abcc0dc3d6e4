// SPDX-License-Identifier: GPL-3.0-or-later
#include <QDir>
#include <QFile>
#include <QImage>
#include <QImageReader>
#include <QSet>
#include <QtTest>
#include <algorithm>
#include <array>
#include <cmath>
#include <limits>

#include "core/built_in_text.h"
#include "core/rune_catalogue.h"
#include "core/spread_catalogue.h"
#include "tests/support/main_window_design.h"
#include "tests/support/runes.h"
#include "ui/main/rune_main_design.h"

using namespace skelmora;
using namespace skelmora::testing;

namespace {

// A file that cannot be opened gives an empty array, the same as an empty file; callers find out
// through their checks of size or first bytes.
QByteArray readResource(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        return {};
    }
    return file.readAll();
}

// The low byte comes first: 0x18 0x00 gives 24. The casts keep bytes from 0x80 up from turning
// negative where char is signed. Both bytes must lie within the array.
quint16 littleEndian16(const QByteArray& bytes, int at) {
    return static_cast<quint8>(bytes[at]) | static_cast<quint8>(bytes[at + 1]) << 8;
}

// Where the twice-size picture for screens of twice the density lies: beside the picture, as
// "name@2x.ext".
QString twiceSize(const QString& path) {
    return QString(path).insert(path.lastIndexOf(u'.'), QStringLiteral("@2x"));
}

bool isAscii(const QByteArray& bytes) {
    // Where char is signed, bytes from 0x80 up are negative and would pass the comparison without
    // the cast. An empty text counts as ASCII.
    return std::ranges::all_of(bytes, [](char c) { return static_cast<unsigned char>(c) < 0x80; });
}

// WCAG relative luminance of an sRGB colour, 0 for black to 1 for white.
double relativeLuminance(QRgb colour) {
    // Undoes the sRGB encoding of one channel, 0 to 255, to give linear light from 0 to 1. The
    // weights below apply to linear light only.
    const auto linear = [](int channel) {
        const double c = channel / 255.0;
        return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
    };
    // The weights add up to 1, so white gives 1. Pure blue gives only 0.0722, which is why it is
    // so dark a label.
    return 0.2126 * linear(qRed(colour)) + 0.7152 * linear(qGreen(colour)) +
           0.0722 * linear(qBlue(colour));
}

// How well a text reads over an area: the ratio at its poorest pixel and the average over all of
// them. worst starts at the largest double so that the first pixel replaces it.
struct Contrast {
    double worst = std::numeric_limits<double>::max();
    double mean = 0.0;
};

// The lighter one goes on top, so the order of the arguments does not matter and the result is at
// least 1. White with black gives 1.05 / 0.05 = 21, pure blue with black 0.1222 / 0.05 = 2.44.
double contrastRatio(double luminance, double other) {
    return (std::max(luminance, other) + 0.05) / (std::min(luminance, other) + 0.05);
}

// WCAG contrast of text in one colour against each pixel of a rectangle of a picture.
Contrast contrastUnder(const QImage& picture, const QRect& rect, QRgb text) {
    // The text has one colour, so its luminance is worked out once, outside the loops.
    const double textLuminance = relativeLuminance(text);
    Contrast contrast;
    // QRect's bottom() and right() are the last row and column inside it, hence <=. The rectangle
    // has to lie within the picture, which the callers check first, since pixel() is not valid
    // outside it.
    for (int y = rect.top(); y <= rect.bottom(); ++y) {
        for (int x = rect.left(); x <= rect.right(); ++x) {
            const double ratio =
                contrastRatio(textLuminance, relativeLuminance(picture.pixel(x, y)));
            contrast.worst = std::min(contrast.worst, ratio);
            contrast.mean += ratio;
        }
    }
    // Until here mean holds the sum of the ratios. The rectangle needs at least one pixel, or this
    // divides by zero.
    contrast.mean /= static_cast<double>(rect.width()) * rect.height();
    return contrast;
}

}  // namespace

// Checks the built-in pictures and texts against the design tables on the test side. Most tests go
// over the program's own catalogues, so a new entry there is checked without a new row here.
class TestAssets : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void picturesHaveTheirFormatAndSize_data();
    void picturesHaveTheirFormatAndSize();
    void twiceSizePicturesShowTheSamePicture_data();
    void twiceSizePicturesShowTheSamePicture();
    void iconIsOne32By32ImageOf256Colours();
    void reversedPicturesAreTheUprightTurned_data();
    void reversedPicturesAreTheUprightTurned();
    void labelsReadOnTheirBackgrounds();

    void interpretationsHaveTheirLength();
    void positionDescriptionsHaveTheirLength();

    void helpTextsHaveTheirShape_data();
    void helpTextsHaveTheirShape();

    void everyBuiltInFileIsOneTheProgramNames();
};

void TestAssets::picturesHaveTheirFormatAndSize_data() {
    QTest::addColumn<QString>("path");
    QTest::addColumn<QByteArray>("magic");
    QTest::addColumn<QSize>("size");
    // The bytes a JPEG file begins with: its start marker and the first byte of the marker that
    // follows.
    const QByteArray jpeg("\xFF\xD8\xFF", 3);
    // One row for each catalogue entry, so a rune whose picture is missing or has the wrong size
    // fails under its own number.
    for (const RuneEntry& rune : RuneCatalogue::entries()) {
        QTest::addRow("rune %d", rune.number)
            << RuneCatalogue::picturePath(rune.number) << QByteArray("GIF89a") << QSize(120, 160);
    }
    QTest::newRow("starry night") << ":/backgrounds/starry-night.jpg" << jpeg << QSize(1024, 768);
    QTest::newRow("clouds") << ":/backgrounds/clouds.jpg" << jpeg << QSize(280, 380);
    QTest::newRow("viewer") << ":/backgrounds/viewer.bmp" << QByteArray("BM") << QSize(247, 87);
    QTest::newRow("splash") << ":/splash/splash.jpg" << jpeg << QSize(450, 360);
    QTest::newRow("about backdrop") << ":/about/backdrop.jpg" << jpeg << QSize(452, 280);
    QTest::newRow("about glider 1") << ":/about/glider1.jpg" << jpeg << QSize(100, 100);
    QTest::newRow("about glider 2") << ":/about/glider2.jpg" << jpeg << QSize(100, 100);

    // The same pictures at twice the size, for screens of twice the density.
    for (const RuneEntry& rune : RuneCatalogue::entries()) {
        QTest::addRow("rune %d at twice size", rune.number)
            << twiceSize(RuneCatalogue::picturePath(rune.number)) << QByteArray("GIF89a")
            << QSize(240, 320);
    }
    QTest::newRow("starry night at twice size")
        << ":/backgrounds/starry-night@2x.jpg" << jpeg << QSize(2048, 1536);
    QTest::newRow("clouds at twice size")
        << ":/backgrounds/clouds@2x.jpg" << jpeg << QSize(560, 760);
    QTest::newRow("viewer at twice size")
        << ":/backgrounds/viewer@2x.bmp" << QByteArray("BM") << QSize(494, 174);
    QTest::newRow("splash at twice size") << ":/splash/splash@2x.jpg" << jpeg << QSize(900, 720);
    QTest::newRow("about backdrop at twice size")
        << ":/about/backdrop@2x.jpg" << jpeg << QSize(904, 560);
    QTest::newRow("about glider 1 at twice size")
        << ":/about/glider1@2x.jpg" << jpeg << QSize(200, 200);
    QTest::newRow("about glider 2 at twice size")
        << ":/about/glider2@2x.jpg" << jpeg << QSize(200, 200);
    // Reserved, an icon, one image.
    QTest::newRow("icon at twice size")
        << ":/icon/skelmora@2x.ico" << QByteArray("\0\0\1\0\1\0", 6) << QSize(64, 64);
}

void TestAssets::picturesHaveTheirFormatAndSize() {
    QFETCH(QString, path);
    QFETCH(QByteArray, magic);
    QFETCH(QSize, size);
    // The first bytes are checked on the raw file because QImageReader can go by the content alone
    // and would also read a picture saved in another format under this name.
    const QByteArray bytes = readResource(path);
    QVERIFY2(bytes.startsWith(magic), qPrintable(path));
    // Only for bitmaps, whose header holds the colour depth at byte 28; 24 means full colour
    // without a palette. The check of the first bytes has already shown that this is a bitmap.
    if (magic == "BM") {
        QCOMPARE(littleEndian16(bytes, 28), 24);  // bits per pixel
    }
    // size() can come from the header alone, so a file cut short may still pass it; read() then
    // decodes the pixels and gives a null image if that fails.
    QImageReader reader(path);
    QCOMPARE(reader.size(), size);
    QVERIFY(!reader.read().isNull());
}

void TestAssets::twiceSizePicturesShowTheSamePicture_data() {
    QTest::addColumn<QString>("path");
    for (const RuneEntry& rune : RuneCatalogue::entries()) {
        QTest::addRow("rune %d", rune.number) << RuneCatalogue::picturePath(rune.number);
    }
    // The rows name the design-size pictures only. The test derives the other path with
    // twiceSize(), and the path also serves as the row's name.
    for (const char* path :
         {":/backgrounds/starry-night.jpg", ":/backgrounds/clouds.jpg", ":/backgrounds/viewer.bmp",
          ":/icon/skelmora.ico", ":/splash/splash.jpg", ":/about/backdrop.jpg",
          ":/about/glider1.jpg", ":/about/glider2.jpg"}) {
        QTest::newRow(path) << QString::fromLatin1(path);
    }
}

// Halved, the twice-size picture is its design-size picture but for fine grain: another
// rune, a shifted carving or a stretched sky differs several times as much.
void TestAssets::twiceSizePicturesShowTheSamePicture() {
    QFETCH(QString, path);
    const QImage design = QImage(path).convertToFormat(QImage::Format_RGB32);
    // Ignoring the aspect ratio brings a picture of other proportions to the design's size too, so
    // that it can be compared pixel by pixel. Smooth scaling blends neighbouring pixels instead of
    // picking one of them.
    const QImage halved =
        QImage(twiceSize(path))
            .scaled(design.size(), Qt::IgnoreAspectRatio, Qt::SmoothTransformation)
            .convertToFormat(QImage::Format_RGB32);
    // A missing twice-size picture stays null when scaled and fails here. If both were missing,
    // the mean below would be 0 / 0, which is not less than 10, so that fails as well.
    QCOMPARE(halved.size(), design.size());
    double difference = 0.0;
    for (int y = 0; y < design.height(); ++y) {
        for (int x = 0; x < design.width(); ++x) {
            const QRgb a = design.pixel(x, y);
            const QRgb b = halved.pixel(x, y);
            difference += std::abs(qRed(a) - qRed(b)) + std::abs(qGreen(a) - qGreen(b)) +
                          std::abs(qBlue(a) - qBlue(b));
        }
    }
    // The mean difference of one colour channel, in steps of 0 to 255. Pictures that differ by 30
    // in red alone at every pixel come to 30 / 3 = 10, which is just too much.
    difference /= 3.0 * design.width() * design.height();
    QVERIFY2(difference < 10.0, qPrintable(QString::number(difference)));
}

void TestAssets::iconIsOne32By32ImageOf256Colours() {
    const QByteArray icon = readResource(QStringLiteral(":/icon/skelmora.ico"));
    // An icon file opens with a header of 6 bytes and an entry of 16 for each image, so one
    // image's data cannot start before byte 22. The check also keeps the fixed positions read
    // below within the file.
    QVERIFY(icon.size() > 22);
    QCOMPARE(littleEndian16(icon, 0), 0);  // reserved
    QCOMPARE(littleEndian16(icon, 2), 1);  // an icon
    QCOMPARE(littleEndian16(icon, 4), 1);  // one image
    // The entry gives width and height in one byte each.
    QCOMPARE(static_cast<quint8>(icon[6]), 32);
    QCOMPARE(static_cast<quint8>(icon[7]), 32);
    // Where the image's data starts, from the low two bytes of the entry's offset field.
    const int offset = littleEndian16(icon, 18);
    // The depth is read from the bitmap header at the start of the image data, so it is that of
    // the stored image and not only what the entry claims.
    QCOMPARE(littleEndian16(icon, offset + 14), 8);  // 8 bits per pixel: 256 colours
    const QImage image(QStringLiteral(":/icon/skelmora.ico"));
    QCOMPARE(image.size(), QSize(32, 32));
}

void TestAssets::reversedPicturesAreTheUprightTurned_data() {
    QTest::addColumn<bool>("twice");
    QTest::newRow("design size") << false;
    QTest::newRow("twice size") << true;
}

void TestAssets::reversedPicturesAreTheUprightTurned() {
    QFETCH(bool, twice);
    // Gives the same rune's picture at either size, so both rows run through one loop.
    const auto pathOf = [twice](RuneNumber number) {
        const QString path = RuneCatalogue::picturePath(number);
        return twice ? twiceSize(path) : path;
    };
    for (const RuneEntry& entry : RuneCatalogue::entries()) {
        // Which runes are reversed comes from the test side's table, not from the catalogue under
        // test.
        const DesignRune& rune = designRune(entry.number);
        if (!rune.reversed()) {
            continue;
        }
        const auto number = static_cast<RuneNumber>(rune.number);
        // A reversed rune's number is one above that of its upright, so the pair is found by
        // subtracting 1.
        const QImage upright = QImage(pathOf(static_cast<RuneNumber>(number - 1)))
                                   .convertToFormat(QImage::Format_RGB32);
        // Palette pictures can show the same colours through different tables. In RGB32 the
        // comparison is of the colours themselves.
        const QImage reversed = QImage(pathOf(number)).convertToFormat(QImage::Format_RGB32);
        QVERIFY(!upright.isNull());
        // A half turn moves whole pixels and blends none, so the two have to match exactly, not
        // just closely.
        QVERIFY2(upright.transformed(QTransform().rotate(180)) == reversed,
                 qPrintable(QString::number(rune.number)));
        // A picture that looks the same upside down would pass the check above although nobody
        // could tell the two runes apart.
        QVERIFY(upright != reversed);
    }
}

void TestAssets::labelsReadOnTheirBackgrounds() {
    // At 96 dots to the inch a pixel is 15 twips: 240 twips make 16 pixels and 255 make 17.
    // Whole-number division drops any remainder.
    const auto fromTwips = [](const TwipRect& twips) {
        return QRect(twips.left / 15, twips.top / 15, twips.width / 15, twips.height / 15);
    };

    // The rune viewer's black "Rune Name" label, on every pixel behind it.
    const QImage viewer =
        QImage(QStringLiteral(":/backgrounds/viewer.bmp")).convertToFormat(QImage::Format_RGB32);
    const QRect runeName = fromTwips({240, 120, 1215, 255});
    // Has to hold before contrastUnder() reads the pixels.
    QVERIFY(viewer.rect().contains(runeName));
    // The worst pixel counts here, not the mean as for the sky below, so no single spot behind the
    // label may be too dark. 7 is WCAG's stricter level for text.
    const double onViewer = contrastUnder(viewer, runeName, qRgb(0, 0, 0)).worst;
    QVERIFY2(onViewer >= 7.0, qPrintable(QString::number(onViewer)));

    // Every position label of every spread, in its base colour and its highlight, on the main
    // window's sky. The sky behind the boards has to stay all but black: a label keeps at least
    // nine tenths of the contrast its colour has on black, or 4.5, WCAG's floor for text, where
    // that is less. Pure blue, the design's darkest label, reaches only 2.44 even on black, so
    // its 2.2 is the least any label may have: a darker colour fails wherever it stands. A few
    // faint stars are allowed, hence the mean. Bigger windows move the boards down, so every
    // lower place on the picture counts too.
    const QImage sky = QImage(QStringLiteral(":/backgrounds/starry-night.jpg"))
                           .convertToFormat(QImage::Format_RGB32);
    for (const SpreadPosition& position : SpreadCatalogue::allPositions()) {
        if (!position.isNamed()) {
            continue;
        }
        const DesignPosition& design = designPosition(position.id);
        const DesignSpread& spread = designSpread(design.spread);
        for (const Rgb colour : {spread.base, spread.highlight}) {
            const QRgb text = qRgb(colour.red, colour.green, colour.blue);
            // White has 21 on black, nine tenths of which is 18.9, so 4.5 applies. A colour with
            // 4.0 has to reach 3.6. Pure blue's 0.9 * 2.44 falls just short of 2.2 and is raised
            // to it.
            const double floor =
                std::max(2.2, std::min(4.5, 0.9 * contrastRatio(relativeLuminance(text), 0.0)));
            // The design's own place has to be on the picture, which also means that the loop
            // below runs at least once.
            QVERIFY(sky.rect().contains(fromTwips(design.labelPlace)));
            // Moves the label down 8 pixels at a time until its last row would leave the picture;
            // its horizontal place stays the same.
            for (QRect place = fromTwips(design.labelPlace); place.bottom() < sky.height();
                 place.translate(0, 8)) {
                const double onSky = contrastUnder(sky, place, text).mean;
                QVERIFY2(onSky >= floor,
                         qPrintable(QStringLiteral("%1, %2 in %3 %4 %5 at y %6: %7 against %8")
                                        .arg(toQString(spread.identifier))
                                        .arg(toQString(design.name))
                                        .arg(colour.red)
                                        .arg(colour.green)
                                        .arg(colour.blue)
                                        .arg(place.top())
                                        .arg(onSky)
                                        .arg(floor)));
            }
        }
    }
}

void TestAssets::interpretationsHaveTheirLength() {
    for (const RuneEntry& rune : RuneCatalogue::entries()) {
        const DesignRune& design = designRune(rune.number);
        const QByteArray text = readResource(RuneCatalogue::interpretationPath(rune.number));
        // Kept in a variable because QVERIFY2 takes a plain character pointer, and the bytes have
        // to outlive it.
        const QByteArray id = QByteArray::number(rune.number);
        // The length is in bytes. With the ASCII check below it is the number of characters too.
        QVERIFY2(text.size() == design.interpretationLength, id.constData());
        QVERIFY2(!text.contains('\n') && !text.contains('\r'), id.constData());
        QVERIFY2(isAscii(text), id.constData());
        // At least one sentence is followed by two blanks, so a text whose double blanks were
        // squeezed to one fails.
        QVERIFY2(text.contains(".  "), id.constData());
        QVERIFY2(text.startsWith(QByteArrayView(design.opening)), id.constData());
    }
}

void TestAssets::positionDescriptionsHaveTheirLength() {
    // Counted over all named positions, not for one text, which is why it is checked only after
    // the loop.
    int openingThisRune = 0;
    for (const SpreadPosition& position : SpreadCatalogue::allPositions()) {
        if (!position.isNamed()) {
            continue;
        }
        const DesignPosition& design = designPosition(position.id);
        // Goes through the program's own loader, unlike the interpretations, so the path it builds
        // from the position is tested along with the text.
        const QByteArray text = SpreadCatalogue::loadDescription(position.id).toUtf8();
        QVERIFY2(text.size() == design.descriptionLength, design.item.data());
        QVERIFY(!text.contains('\n') && !text.contains('\r') && isAscii(text));
        // A sentence ends at a full stop with a blank after it, or at the end of the text. "One.
        // Two." counts 1 + 1 = 2; a text that stops without its full stop loses one.
        const auto sentences = text.count(". ") + (text.endsWith('.') ? 1 : 0);
        QVERIFY2(sentences >= 2 && sentences <= 3, design.item.data());
        openingThisRune += text.startsWith("This Rune represents") ? 1 : 0;
    }
    // At least eight of the descriptions have to open in this way.
    QVERIFY(openingThisRune > 7);
}

void TestAssets::helpTextsHaveTheirShape_data() {
    QTest::addColumn<QString>("box");
    QTest::addColumn<QString>("key");
    // Every help text the main window has, by the name it builds in, each held to its row on the
    // test side.
    for (const rune_main_design::HelpPanelDesign& panel : rune_main_design::kHelpPanels) {
        // The panel's box is used as the index of its control in kOwnControls; at() throws if the
        // table has no such row, instead of reading past its end.
        const auto box = static_cast<std::size_t>(panel.box);
        // newRow() takes a plain character pointer and reads up to a NUL, so these names have to
        // end in one.
        const std::string_view name = rune_main_design::kOwnControls.at(box).look.name;
        QTest::newRow(name.data()) << toQString(name) << toQString(panel.textKey);
    }
}

void TestAssets::helpTextsHaveTheirShape() {
    QFETCH(QString, box);
    QFETCH(QString, key);
    const DesignHelpText& design = designHelpText(box.toStdString());
    // Ties the two tables together: the window's key for this box must be the one the test side
    // has, or the lengths below would be those of another text.
    QCOMPARE(key, toQString(design.key));
    const int length = design.length;
    const int lineEnds = design.lineEnds;
    // The headings stand in one string with bars between them. If it is empty, split() gives one
    // empty heading, which the empty first line of the text satisfies.
    const QStringList headings = toQString(design.headings).split(u'|');
    const QByteArray text = readResource(QStringLiteral(":/texts/help/%1.txt").arg(key));
    QCOMPARE(text.size(), length);
    // The three equal counts together show that every CR has its LF and that neither stands alone;
    // a single stray one makes its count too high.
    QCOMPARE(text.count("\r\n"), lineEnds);
    QCOMPARE(text.count('\r'), lineEnds);
    QCOMPARE(text.count('\n'), lineEnds);
    QVERIFY(text.startsWith("\r\n"));
    QVERIFY(text.endsWith("\r\n"));
    QVERIFY(isAscii(text));
    QStringList lines = QString::fromLatin1(text).split(QStringLiteral("\r\n"));
    // Splitting "\r\nA\r\n" gives "", "A" and "". The last piece is not a line of the text.
    lines.removeLast();  // after the final line end
    for (const QString& line : lines) {
        QVERIFY2(line.size() <= 57, qPrintable(line));
    }
    QVERIFY(!text.contains("\r\n\r\n\r\n"));  // one empty line between paragraphs
    for (const QString& heading : headings) {
        // contains() on the list compares whole lines, so a heading that only occurs inside a
        // sentence does not count.
        QVERIFY2(lines.contains(heading), qPrintable(heading));
    }
}

// The build packages every file of the rune pictures' and the texts' folders, and the program
// names each of them by a key of its own tables: the two lists must be the same, so that a key
// without its file, or a file no key names, fails here.
void TestAssets::everyBuiltInFileIsOneTheProgramNames() {
    QStringList named;
    for (const RuneEntry& rune : RuneCatalogue::entries()) {
        named << RuneCatalogue::picturePath(rune.number)
              << twiceSize(RuneCatalogue::picturePath(rune.number))
              << RuneCatalogue::interpretationPath(rune.number);
    }
    for (const SpreadPosition& position : SpreadCatalogue::allPositions()) {
        // Goes by the key, not by isNamed(): a position without a description key has no file to
        // look for.
        if (!position.descriptionKey.empty()) {
            named << QStringLiteral(":/texts/positions/%1.txt")
                         .arg(toQString(position.descriptionKey));
        }
    }
    for (const rune_main_design::HelpPanelDesign& panel : rune_main_design::kHelpPanels) {
        named << QStringLiteral(":/texts/help/%1.txt").arg(toQString(panel.textKey));
    }
    QStringList builtIn;
    for (const QString& folder :
         {QStringLiteral(":/runes"), QStringLiteral(":/texts/interpretations"),
          QStringLiteral(":/texts/positions"), QStringLiteral(":/texts/help")}) {
        // Lists the files directly in each folder, not those in folders below. A folder that is
        // missing gives no entries, and its files then show up as missing.
        for (const QString& file : QDir(folder).entryList(QDir::Files)) {
            // Joined to the same form as the paths in named, since the two lists are compared as
            // plain strings.
            builtIn << folder + u'/' + file;
        }
    }
    // Each list is copied and stripped of what the other holds. What remains on either side goes
    // into the message, so a failure names every file concerned at once.
    QStringList unnamed = builtIn;
    unnamed.removeIf([&named](const QString& path) { return named.contains(path); });
    QStringList missing = named;
    missing.removeIf([&builtIn](const QString& path) { return builtIn.contains(path); });
    QVERIFY2(missing.isEmpty(), qPrintable("named but not built in: " + missing.join(u' ')));
    QVERIFY2(unnamed.isEmpty(), qPrintable("built in but named by nothing: " + unnamed.join(u' ')));
    // The two differences above do not notice a path named twice. The set keeps one of each, so
    // three names with one repeated give 3 against 2 and fail.
    QCOMPARE(named.size(), static_cast<qsizetype>(QSet(named.begin(), named.end()).size()));
}

// No window system is needed: images are read as QImage, which works without a GUI application,
// while QPixmap would not.
QTEST_GUILESS_MAIN(TestAssets)
#include "test_assets.moc"
