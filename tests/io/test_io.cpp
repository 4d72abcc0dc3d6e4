// SPDX-License-Identifier: GPL-3.0-or-later
#include <fcntl.h>
#include <linux/fs.h>
#include <pwd.h>
#include <sys/mman.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <sys/xattr.h>
#include <unistd.h>

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QScopeGuard>
#include <QStringEncoder>
#include <QTemporaryDir>
#include <QtTest>
#include <array>
#include <csignal>
#include <functional>
#include <latch>
#include <thread>

#include "io/spread_file.h"
#include "tests/support/child_process.h"
#include "tests/support/traced_child.h"

using namespace skelmora;
using skelmora::testing::unprivileged;

// Exercises spread files from their text format down to single system calls. The first tests pass
// bytes between writeSpreadFile and readSpreadFile with no disk involved; the later ones use
// saveSpreadFile and readSpreadFileBytes on files in a temporary folder of their own. Those build
// an obstacle, act, often in another process or as another user, give permissions back and only
// then compare the message, the contents and the folder's entries. A save either puts a new file
// in the old one's place, which changes the inode, or writes over it where it is; a second hard
// link is the usual means here to force the latter.
Q_DECLARE_METATYPE(skelmora::CastSlots)
Q_DECLARE_METATYPE(skelmora::SpreadFileError::Kind)

namespace skelmora {

// QCOMPARE finds this through argument-dependent lookup, so it has to stay in the namespace of
// CastSlots. QtTest frees the result with delete[], which is why it comes from qstrdup. The
// fixture prints as {12, 3, 38, 20, 9, 27}.
char* toString(const CastSlots& slots) {
    QByteArray text = "{";
    for (int slot = 1; slot <= CastSlots::kCount; ++slot) {
        text += QByteArray::number(slots[slot]) + (slot < CastSlots::kCount ? ", " : "}");
    }
    return qstrdup(text.constData());
}

}  // namespace skelmora

namespace {

// The same cast as kCrossSlots in the form Save writes: the name in quotes, then six numbers, each
// line ended by CR LF. The two constants and crossLines have to be changed together.
const QByteArray kCrossFile = "\"Runic Cross\"\r\n12\r\n3\r\n38\r\n20\r\n9\r\n27\r\n";
const CastSlots kCrossSlots{12, 3, 38, 20, 9, 27};

// The Runic Cross fixture's lines, with line `number` (from 1) replaced when one is given.
QList<QByteArray> crossLines(int number = 0, const QByteArray& replacement = {}) {
    QList<QByteArray> lines{"\"Runic Cross\"", "12", "3", "38", "20", "9", "27"};
    if (number > 0) {
        // Lines count from 1, as in the error messages, so `number` may be 1 to 7; anything higher
        // is outside the list.
        lines[number - 1] = replacement;
    }
    return lines;
}

// Every line gets `end`, the last one too. Rows that want no final line end chop it off again, two
// bytes for CR LF and one for LF.
QByteArray joined(const QList<QByteArray>& lines, const QByteArray& end = "\r\n") {
    QByteArray bytes;
    for (const QByteArray& line : lines) {
        bytes += line + end;
    }
    return bytes;
}

// Empty when there is no error, so a failed comparison shows the reason.
template <typename... Alternatives>
QString reasonOf(const std::variant<Alternatives...>& result) {
    // get_if gives null when the variant holds something else, so one helper serves both parsed
    // readings and raw bytes.
    const auto* error = std::get_if<SpreadFileError>(&result);
    return error ? error->reason : QString();
}

// A file that cannot be opened reads as empty, so a test that must tell a missing file from an
// empty one has to ask separately.
QByteArray contentsOf(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// WriteOnly cuts an existing file to nothing first, so no earlier tail stays behind `bytes`.
bool writeFile(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

// Hidden entries are included so that a leftover whose name starts with a dot is noticed, and
// sorting makes two lists comparable. Without QDir::System, pipes and links that lead nowhere are
// not listed.
QStringList entriesOf(const QString& folder) {
    return QDir(folder).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden,
                                  QDir::Name);
}

bool link(const QString& target, const QString& at) {
    // The target is stored as it is given: it need not exist, and a relative one is resolved from
    // the folder the link stands in.
    return ::symlink(QFile::encodeName(target).constData(), QFile::encodeName(at).constData()) == 0;
}

// A second name for the file at `path`.
bool hardLink(const QString& path, const QString& at) {
    // Both names share one inode, so whatever is written through either shows under both. Putting
    // a new file under one name would part them.
    return ::link(QFile::encodeName(path).constData(), QFile::encodeName(at).constData()) == 0;
}

// What a load finds at its path. Each value has a row in boundedReadRefuses_data and a case in
// boundedReadRefuses; a new one needs both.
enum class Place {
    Folder,
    Fifo,
    Device,
    Oversized,
    // Claims a size of 0 but gives more than the limit, so only counting the bytes as they come
    // can catch it.
    OversizedUnderstated,
    Unreadable,
    InFolderNotToBeEntered,
    SymlinkLoop,
    NameNotUtf8,
    Missing,
    DanglingSymlink,
    MissingFolder,
    // The path goes on below a regular file, as in plain/cast.spd.
    BehindAFile,
};
// What makes a save fail. Each value has a row with its message in
// failedSaveKeepsTheEarlierFile_data and a case that sets it up.
enum class SaveTrap {
    ReadOnlyFile,
    ReadOnlyFileAndFolder,
    NewFileInReadOnlyFolder,
    FolderInTheWay,
    PipeInTheWay,
    FileAsFolder,
    MissingFolder,
    NameTooLong,
    // Has a second name, so it must be written where it is, but is one byte over the limit.
    TooLargeForInPlace,
    UnreadableInPlace,
    // The second name rules out a new file, and the folder takes no copy of the old one.
    ShorterInReadOnlyFolder,
    Immutable,
    AppendOnly,
    ImmutableFolder,
    PathTooLong,
    InTheRunningSystem,
    FolderNotToBeOpened,
    FolderOnTheWayNotToBeOpened,
    SymlinkLoop,
    NewFileInAppendOnlyFolder,
    ShorterInAppendOnlyFolder,
    RunningProgram,
};
// What a successful save has to preserve. The row beside each value says whether the inode stays,
// that is, whether the file is written over where it is.
enum class Kept {
    PlainFile,
    HardLink,
    OtherUsersFile,
    // Belongs to root while the saver is nobody, who may write it but could not give a new file to
    // root.
    OwnerNotGivable,
    ThroughSymlink,
    DanglingSymlink,
    SpecialBits,
    SpecialBitsInPlace,
    StickyFolder,
    ReadOnlyFolder,
};

}  // namespace

// These macros specialise a Qt template and cannot stand inside the unnamed namespace, which is
// why it is closed here and opened again below.
Q_DECLARE_METATYPE(Place)
Q_DECLARE_METATYPE(SaveTrap)
Q_DECLARE_METATYPE(Kept)

namespace {

// The ways a save goes, as the file it finds decides.
enum class SaveWay { NewFile, ReplaceWhole, InPlaceShorter, InPlaceLonger };

// Holds the cast {7, 1, 2, 3, 4, 5} in 14 + 6 * 3 = 32 bytes, against 37 in kCrossFile. The tests
// for shorter and longer casts rest on that difference.
const QByteArray kOdinFile = "\"Odins Rune\"\r\n7\r\n1\r\n2\r\n3\r\n4\r\n5\r\n";

// For these two ways the tests add a second name and expect the inode to stay.
bool writesInPlace(SaveWay way) {
    return way == SaveWay::InPlaceShorter || way == SaveWay::InPlaceLonger;
}

// stat follows symbolic links, so this is the inode of the file behind them; 0 stands for no file.
ino_t inodeOf(const QString& path) {
    struct stat status {};
    return ::stat(QFile::encodeName(path).constData(), &status) == 0 ? status.st_ino : 0;
}

// Reduces a raw path to its bare name, so that it can be looked up in what entriesOf returns.
QString nameBeside(const QByteArray& name) {
    return QFileInfo(QFile::decodeName(name)).fileName();
}

// The value of an extended attribute of the file at `path`, or nothing.
std::optional<QByteArray> attributeOf(const QString& path, const char* name) {
    // A value over 4096 bytes makes getxattr fail and so reads as nothing, just as a missing
    // attribute does.
    QByteArray value(4096, Qt::Uninitialized);
    const ssize_t size = ::getxattr(QFile::encodeName(path).constData(), name, value.data(),
                                    static_cast<size_t>(value.size()));
    if (size < 0) {
        return std::nullopt;
    }
    // The buffer starts uninitialised, so what lies past the returned size must not be compared.
    value.truncate(size);
    return value;
}

}  // namespace

// Has to follow the enum and stand outside the unnamed namespace, like the three declarations
// above.
Q_DECLARE_METATYPE(SaveWay)

class TestIo : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void writesTheFixtureByteForByte();
    void roundTrip_data();
    void roundTrip();
    void identifierKeepsItsWindows1252Bytes_data();
    void identifierKeepsItsWindows1252Bytes();
    void unstorableIdentifierStillGivesAReadableFile_data();
    void unstorableIdentifierStillGivesAReadableFile();

    void acceptsLenientVariants_data();
    void acceptsLenientVariants();
    void rejectsBadContent_data();
    void rejectsBadContent();

    void boundedReadTakesTheWholeFile_data();
    void boundedReadTakesTheWholeFile();
    void boundedReadRefuses_data();
    void boundedReadRefuses();

    void saveReplacesTheEarlierFile();
    void saveKeepsTheFileTheUserHad_data();
    void saveKeepsTheFileTheUserHad();
    void failedSaveKeepsTheEarlierFile_data();
    void failedSaveKeepsTheEarlierFile();
    void failedWriteLeavesTheFileAsItWas_data();
    void failedWriteLeavesTheFileAsItWas();
    void concurrentSavesInPlaceNeverMix();
    void killedSaveLeavesAWholeFile_data();
    void killedSaveLeavesAWholeFile();
    void readerNeverSeesAHalfWrittenFile_data();
    void readerNeverSeesAHalfWrittenFile();
    void saveKeepsAccessListAndAttributes_data();
    void saveKeepsAccessListAndAttributes();
    void lostSetGroupBitIsTold_data();
    void lostSetGroupBitIsTold();
    void fileUnderAnotherProgramsLock();
    void loadRefusedForWhatItIs_data();
    void loadRefusedForWhatItIs();
};

void TestIo::writesTheFixtureByteForByte() {
    // Guards the fixture itself: 15 bytes for the name line, then 4 + 3 + 4 + 4 + 3 + 4 for the
    // numbers. A carriage return lost in an edit shows here first.
    QCOMPARE(kCrossFile.size(), 37);
    QCOMPARE(writeSpreadFile(QStringLiteral("Runic Cross"), kCrossSlots), kCrossFile);

    const SpreadFileReading reading = readSpreadFile(kCrossFile);
    // Asked before std::get, which would throw on an error and hide its reason. The same order is
    // kept wherever a reading is unpacked.
    QCOMPARE(reasonOf(reading), QString());
    QCOMPARE(std::get<SpreadFileContent>(reading),
             (SpreadFileContent{QStringLiteral("Runic Cross"), kCrossSlots}));
}

void TestIo::roundTrip_data() {
    QTest::addColumn<QString>("identifier");
    QTest::addColumn<CastSlots>("slots");
    // Numbers no cast would give, with both ends of the signed 16-bit range: the file format keeps
    // them as they are and leaves the rune rules to others.
    const CastSlots odd{0, 99, -3, -32768, 32767, 1};
    for (const char* name :
         {"Runic Cross", "Odins Rune", "Three Rune Spread", "Three Life Spread", "Skelmora"}) {
        QTest::newRow(name) << QString::fromLatin1(name) << odd;
    }
    QTest::newRow("a real cast") << QStringLiteral("Three Life Spread")
                                 << CastSlots{41, 1, 17, 5, 30, 23};
    QTest::newRow("empty name, no cast yet") << QString() << CastSlots{};
    // A reader that took the first inner quote for the closing one would cut the name short or
    // refuse the line.
    QTest::newRow("quotes inside the name")
        << QStringLiteral("say \"yes\"") << CastSlots{-1, -10, 10, 100, -100, 32767};
}

void TestIo::roundTrip() {
    QFETCH(QString, identifier);
    QFETCH(CastSlots, slots);
    const QByteArray bytes = writeSpreadFile(identifier, slots);
    const SpreadFileReading reading = readSpreadFile(bytes);
    QCOMPARE(reasonOf(reading), QString());
    const auto& content = std::get<SpreadFileContent>(reading);
    QCOMPARE(content.identifier, identifier);
    QCOMPARE(content.slots, slots);
    // Writing what was read must give the same bytes again, which shows that the reading dropped
    // nothing the two comparisons above might miss.
    QCOMPARE(writeSpreadFile(content.identifier, content.slots), bytes);
}

void TestIo::identifierKeepsItsWindows1252Bytes_data() {
    QTest::addColumn<QByteArray>("name");
    QTest::addColumn<QString>("identifier");
    QTest::newRow("e acute") << QByteArray("Caf\xe9") << QStringLiteral("Caf\u00e9");
    // Tells Windows-1252 from Latin-1, in which byte 0x80 would come back as U+0080 instead of the
    // euro sign.
    QTest::newRow("euro sign") << QByteArray("\x80 rune") << QStringLiteral("\u20ac rune");
    QTest::newRow("curly quotes") << QByteArray("\x93Odin\x94")
                                  << QStringLiteral("\u201cOdin\u201d");
    // 0x81 has no character in Windows-1252; it still has to come back as the same byte.
    QTest::newRow("undefined byte") << QByteArray("a\x81z") << QStringLiteral("a\u0081z");
}

void TestIo::identifierKeepsItsWindows1252Bytes() {
    QFETCH(QByteArray, name);
    QFETCH(QString, identifier);
    // The bytes are put together by hand, so the reader meets the raw name before the writer has
    // had a say in it.
    const QByteArray bytes = joined(crossLines(1, '"' + name + '"'));
    const SpreadFileReading reading = readSpreadFile(bytes);
    QCOMPARE(reasonOf(reading), QString());
    const auto& content = std::get<SpreadFileContent>(reading);
    QCOMPARE(content.identifier, identifier);
    QCOMPARE(writeSpreadFile(content.identifier, content.slots), bytes);
}

void TestIo::unstorableIdentifierStillGivesAReadableFile_data() {
    QTest::addColumn<QString>("identifier");
    QTest::addColumn<QString>("readBack");
    QTest::newRow("line feed") << QStringLiteral("Runic\nCross") << QStringLiteral("Runic Cross");
    // One blank for each character taken out, so CR LF leaves two and the name keeps its length.
    QTest::newRow("CR LF") << QStringLiteral("Runic\r\nCross") << QStringLiteral("Runic  Cross");
    QTest::newRow("NUL") << QString(QStringLiteral("Runic") + QChar(0) + QStringLiteral("Cross"))
                         << QStringLiteral("Runic Cross");
    // The rune letter has no byte in Windows-1252 and comes back as the substitute character 0x1A.
    QTest::newRow("not in Windows-1252")
        << QStringLiteral("Rune \u16a0") << QStringLiteral("Rune \u001a");
    // Ten characters too many are cut off, because the reader refuses a longer name, as the row
    // "name too long" shows.
    QTest::newRow("too long") << QString(kMaxIdentifierSize + 10, u'n')
                              << QString(kMaxIdentifierSize, u'n');
}

void TestIo::unstorableIdentifierStillGivesAReadableFile() {
    QFETCH(QString, identifier);
    QFETCH(QString, readBack);
    // The point is the pair: whatever name it is handed, the writer must not produce a file that
    // the reader then refuses.
    const SpreadFileReading reading = readSpreadFile(writeSpreadFile(identifier, kCrossSlots));
    QCOMPARE(reasonOf(reading), QString());
    QCOMPARE(std::get<SpreadFileContent>(reading), (SpreadFileContent{readBack, kCrossSlots}));
}

void TestIo::acceptsLenientVariants_data() {
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("identifier");
    QTest::addColumn<CastSlots>("slots");
    const QString cross = QStringLiteral("Runic Cross");

    QTest::newRow("LF only") << joined(crossLines(), "\n") << cross << kCrossSlots;
    // Taking two bytes off removes the last CR LF whole. Taking one leaves a lone CR, which
    // rejectsBadContent_data expects to be refused.
    QTest::newRow("no final line end") << kCrossFile.chopped(2) << cross << kCrossSlots;
    QTest::newRow("LF only, no final line end")
        << joined(crossLines(), "\n").chopped(1) << cross << kCrossSlots;
    QTest::newRow("mixed line ends")
        << QByteArray("\"Runic Cross\"\n12\r\n3\n38\r\n20\n9\r\n27\n") << cross << kCrossSlots;
    // Spaces and tabs around a number are dropped, also between a number and its line end.
    QTest::newRow("blanks around numbers")
        << joined({"\"Runic Cross\"", "  12", "3 ", "\t38\t", " \t20", "-9  ", "\t \t27"}) << cross
        << CastSlots{12, 3, 38, 20, -9, 27};
    // Inside the quotes blanks belong to the name and have to come back.
    QTest::newRow("blanks inside the quotes") << joined(crossLines(1, "\" Runic Cross\t\""))
                                              << QStringLiteral(" Runic Cross\t") << kCrossSlots;
    QTest::newRow("empty name") << joined(crossLines(1, "\"\"")) << QString() << kCrossSlots;

    const QByteArray longest(kMaxIdentifierSize, 'n');
    QTest::newRow("longest name") << joined(crossLines(1, '"' + longest + '"'))
                                  << QString::fromLatin1(longest) << kCrossSlots;
    // Exactly at the size limit, the blanks before the last number filling what the rest leaves.
    const QByteArray blanks(kMaxSpreadFileSize - kCrossFile.size(), ' ');
    QTest::newRow("largest file") << joined(crossLines(7, blanks + "27")) << cross << kCrossSlots;
}

// These readings are not written back as in roundTrip: the writer ends lines with CR LF and adds
// no blanks, so several of them would not come out the same.
void TestIo::acceptsLenientVariants() {
    QFETCH(QByteArray, bytes);
    QFETCH(QString, identifier);
    QFETCH(CastSlots, slots);
    const SpreadFileReading reading = readSpreadFile(bytes);
    QCOMPARE(reasonOf(reading), QString());
    const auto& content = std::get<SpreadFileContent>(reading);
    QCOMPARE(content.identifier, identifier);
    QCOMPARE(content.slots, slots);
}

void TestIo::rejectsBadContent_data() {
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("reason");
    // Keeps each case to one line below. The reasons are compared letter for letter, so a new
    // wording has to be changed here as well.
    const auto row = [](const char* name, const QByteArray& bytes, const char* reason) {
        QTest::newRow(name) << bytes << QString::fromLatin1(reason);
    };

    row("empty", {}, "it is empty");
    row("identifier only", "\"Runic Cross\"\r\n", "it ends after line 1");
    // The name and three numbers make four lines; the message counts lines of the file, not
    // numbers.
    row("three number lines", joined(crossLines().first(4)), "it ends after line 4");
    row("six lines, the last without line end", joined(crossLines().first(6)).chopped(2),
        "it ends after line 6");
    row("eight records", kCrossFile + "5\r\n", "it goes on after line 7");
    row("text after the last line end", kCrossFile + "x", "it goes on after line 7");
    // Even an empty line counts as an eighth, so the reader forgives no blank line at the end.
    row("blank line after line 7", kCrossFile + "\r\n", "it goes on after line 7");
    row("CR only", joined(crossLines(), "\r"), "line 1 holds a stray carriage return");
    row("CR inside a number", joined(crossLines(5, "2\r0")),
        "line 5 holds a stray carriage return");
    // Only the final LF is missing, so the CR before it no longer belongs to a line end.
    row("half a line end at the end", kCrossFile.chopped(1),
        "line 7 holds a stray carriage return");

    row("no quotes", joined(crossLines(1, "Runic Cross")),
        "its first line is not a spread name in quotes");
    row("blank before the quote", joined(crossLines(1, " \"Runic Cross\"")),
        "its first line is not a spread name in quotes");
    row("unterminated quote", joined(crossLines(1, "\"Runic Cross")),
        "the spread name on its first line has no closing quote");
    row("lone quote", joined(crossLines(1, "\"")),
        "the spread name on its first line has no closing quote");
    row("text after the closing quote", joined(crossLines(1, "\"Runic\" Cross")),
        "its first line goes on after the spread name in quotes");

    row("70000", joined(crossLines(3, "70000")),
        "the number on line 3 is not between -32768 and 32767");
    row("-40000", joined(crossLines(6, "-40000")),
        "the number on line 6 is not between -32768 and 32767");
    // This row and the next stand one step outside the range whose ends roundTrip accepts.
    row("just above", joined(crossLines(2, "32768")),
        "the number on line 2 is not between -32768 and 32767");
    row("just below", joined(crossLines(7, "-32769")),
        "the number on line 7 is not between -32768 and 32767");
    // Would wrap around to 12 if the digits were gathered into a 64-bit number.
    row("huge number", joined(crossLines(4, "18446744073709551628")),
        "the number on line 4 is not between -32768 and 32767");
    // Digits alone are a whole number however many there are, so the complaint is about the range.
    // The file stays well below 64 KiB, so its size is not what is refused.
    row("thousands of digits", joined(crossLines(4, QByteArray(5000, '9'))),
        "the number on line 4 is not between -32768 and 32767");

    row("word", joined(crossLines(4, "Tiwaz")), "line 4 is not a whole number");
    row("empty line", joined(crossLines(2, "")), "line 2 is not a whole number");
    row("blanks only", joined(crossLines(3, " \t ")), "line 3 is not a whole number");
    row("lone minus", joined(crossLines(7, "-")), "line 7 is not a whole number");
    row("lone plus", joined(crossLines(7, "+")), "line 7 is not a whole number");
    // What follows the plus is no plain number, so this is not reported as a number written with a
    // plus sign.
    row("plus and minus", joined(crossLines(2, "+-5")), "line 2 is not a whole number");
    // Whole numbers all the same, only not as Save writes them.
    row("plus sign", joined(crossLines(4, "+5")),
        "the number on line 4 is written with a plus sign");
    row("plus sign before a leading zero", joined(crossLines(4, "+05")),
        "the number on line 4 is written with a plus sign");
    row("leading zero", joined(crossLines(5, "07")),
        "the number on line 5 is written with a leading zero");
    // Three zeros before the 12 give the plural; a single one, as in 07, gives the singular.
    row("leading zeros", joined(crossLines(2, "00012")),
        "the number on line 2 is written with leading zeros");
    // The blank in front is allowed, and the zero is looked for after the minus sign.
    row("leading zero of a negative number", joined(crossLines(3, " -07")),
        "the number on line 3 is written with a leading zero");
    // The last zero is the number itself, so only one of the two is a leading zero.
    row("two zeros", joined(crossLines(3, "00")),
        "the number on line 3 is written with a leading zero");
    row("minus zero", joined(crossLines(6, "-0")),
        "the number on line 6 is zero with a minus sign");
    row("two numbers", joined(crossLines(2, "1 2")), "line 2 is not a whole number");
    row("decimal point", joined(crossLines(3, "1.0")), "line 3 is not a whole number");
    row("vertical tab is no blank", joined(crossLines(4, "\v4")), "line 4 is not a whole number");
    row("first fault wins", joined(crossLines(3, "x")) + "extra\r\n",
        "line 3 is not a whole number");

    // One character more than in the row "longest name", which is accepted.
    row("name too long", joined(crossLines(1, '"' + QByteArray(kMaxIdentifierSize + 1, 'n') + '"')),
        "the spread name on its first line is longer than 1024 characters");

    // The size is given because the literal holds a NUL, at which the constructor would otherwise
    // stop: 1 + 5 + 1 + 5 + 1 = 13 bytes.
    row("NUL byte", joined(crossLines(1, QByteArray("\"Runic\0Cross\"", 13))), "it is not text");
    row("UTF-8 byte-order mark", "\xef\xbb\xbf" + kCrossFile,
        "it starts with a UTF-8 byte-order mark");
    // Serves UTF-32 too, in spite of its name. encode() only returns a lazy view that refers to
    // the encoder, so it is turned into a QByteArray while the encoder still exists.
    const auto utf16 = [](QStringConverter::Encoding encoding, bool mark) {
        QStringEncoder encoder(
            encoding, mark ? QStringConverter::Flag::WriteBom : QStringConverter::Flag::Default);
        return QByteArray(encoder.encode(QString::fromLatin1(kCrossFile)));
    };
    row("UTF-16, little-endian", utf16(QStringConverter::Utf16LE, true), "it is UTF-16 text");
    row("UTF-16, big-endian", utf16(QStringConverter::Utf16BE, true), "it is UTF-16 text");
    // Without a mark only the pattern of NULs is left to go by: each letter of the fixture becomes
    // itself and a NUL, in an order that depends on the byte order.
    row("UTF-16, little-endian, no mark", utf16(QStringConverter::Utf16LE, false),
        "it is UTF-16 text");
    row("UTF-16, big-endian, no mark", utf16(QStringConverter::Utf16BE, false),
        "it is UTF-16 text");
    // The little-endian mark of UTF-32, FF FE 00 00, starts with that of UTF-16, FF FE. Looking
    // for the shorter one first would give these rows the wrong name.
    for (const auto encoding : {QStringConverter::Utf32LE, QStringConverter::Utf32BE}) {
        const QByteArray end = encoding == QStringConverter::Utf32LE ? "little" : "big";
        row(("UTF-32, " + end + "-endian").constData(), utf16(encoding, true), "it is UTF-32 text");
        row(("UTF-32, " + end + "-endian, no mark").constData(), utf16(encoding, false),
            "it is UTF-32 text");
    }
    // The CR falls where a letter belongs, but the LF stands where UTF-16 would have a NUL. One
    // break in the pattern is enough for the file to count as no text at all.
    row("NUL in every other byte but one", utf16(QStringConverter::Utf16LE, false) + "\r\n",
        "it is not text");
    // The name is too long as well; the size is judged first, before anything in the file.
    row("a 1 MiB line", joined(crossLines(1, '"' + QByteArray(1 << 20, 'r') + '"')),
        "it is larger than 64 KiB");
    row("one byte past the limit", QByteArray(kMaxSpreadFileSize + 1, '1'),
        "it is larger than 64 KiB");
}

void TestIo::rejectsBadContent() {
    QFETCH(QByteArray, bytes);
    QFETCH(QString, reason);
    // Accepted bytes give an empty reason, so a row that is wrongly let through fails here too.
    QCOMPARE(reasonOf(readSpreadFile(bytes)), reason);
}

void TestIo::boundedReadTakesTheWholeFile_data() {
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("path");  // none: a file of `bytes` written for the test
    QTest::newRow("empty") << QByteArray() << QString();
    QTest::newRow("fixture") << kCrossFile << QString();
    QByteArray largest(kMaxSpreadFileSize, 'x');
    // The last byte differs from the rest, so a read that drops it or repeats an earlier one is
    // noticed.
    largest[kMaxSpreadFileSize - 1] = 'z';
    QTest::newRow("64 KiB") << largest << QString();
    // A regular file whose size on disk is 0 but which holds the process's name: the read goes
    // by what the file gives, not by what its size says.
    QTest::newRow("size on disk understated")
        << QFileInfo(QCoreApplication::applicationFilePath()).fileName().left(15).toUtf8() + '\n'
        << QStringLiteral("/proc/self/comm");
}

void TestIo::boundedReadTakesTheWholeFile() {
    QFETCH(QByteArray, bytes);
    QFETCH(QString, path);
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    if (path.isEmpty()) {
        path = dir.filePath(QStringLiteral("cast.spd"));
        QVERIFY(writeFile(path, bytes));
    } else {
        // Makes sure that the row still tests what it claims: with a true size on disk it would
        // prove nothing.
        QCOMPARE(QFileInfo(path).size(), 0);
    }
    const auto read = readSpreadFileBytes(path);
    QCOMPARE(reasonOf(read), QString());
    QCOMPARE(std::get<QByteArray>(read), bytes);
}

void TestIo::boundedReadRefuses_data() {
    QTest::addColumn<Place>("place");
    QTest::addColumn<SpreadFileError::Kind>("kind");
    QTest::addColumn<QString>("reason");
    using Kind = SpreadFileError::Kind;
    // The kind is checked beside the text because a missing file has to be told from one that is
    // there but cannot be read.
    const auto row = [](const char* name, Place place, Kind kind, const char* reason) {
        QTest::newRow(name) << place << kind << QString::fromUtf8(reason);
    };

    row("folder", Place::Folder, Kind::Unreadable, "it is a folder, not a file");
    row("FIFO", Place::Fifo, Kind::Unreadable, "it is a pipe, not a file");
    row("/dev/zero", Place::Device, Kind::Unreadable, "it is a device, not a file");
    row("unreadable", Place::Unreadable, Kind::Unreadable, "you do not have permission to read it");
    row("in a folder not to be entered", Place::InFolderNotToBeEntered, Kind::Unreadable,
        "you do not have permission to read it");
    row("symbolic link loop", Place::SymlinkLoop, Kind::Unreadable,
        "the way to it leads through too many symbolic links");
    row("name not valid UTF-8", Place::NameNotUtf8, Kind::Unreadable,
        "its name is not valid UTF-8");
    // Too large for a spread file: what it holds does not matter.
    row("over 64 KiB", Place::Oversized, Kind::NotASpreadFile, "it is larger than 64 KiB");
    // Its size on disk is 0; what it gives is over 100 KiB.
    row("over 64 KiB, size on disk understated", Place::OversizedUnderstated, Kind::NotASpreadFile,
        "it is larger than 64 KiB");

    row("missing", Place::Missing, Kind::Missing, "there is no file of that name");
    row("dangling symbolic link", Place::DanglingSymlink, Kind::Missing,
        "there is no file of that name");
    row("missing folder", Place::MissingFolder, Kind::Missing, "there is no file of that name");
    // The system answers "not a directory" here and not "no such file", yet both have to come out
    // as a missing file.
    row("behind a file", Place::BehindAFile, Kind::Missing, "there is no file of that name");
}

// Builds the place, then loads without root's rights, since root reads files whatever their
// permission bits say. Everything that would hinder clean-up is undone before the one comparison
// that judges the load.
void TestIo::boundedReadRefuses() {
    QFETCH(Place, place);
    QFETCH(SpreadFileError::Kind, kind);
    QFETCH(QString, reason);
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    // A folder inside the temporary one, so that a case can shut it without shutting the way to
    // it.
    const QString folder = dir.filePath(QStringLiteral("spreads"));
    QVERIFY(QDir().mkdir(folder));
    QString path = folder + QStringLiteral("/cast.spd");
    QByteArray undecodable;
    std::vector<void*> mappings;
    switch (place) {
        case Place::Folder:
            path = folder;
            break;
        case Place::Fifo:
            // Nobody writes to it: opening it for reading in the usual way would wait for ever.
            QCOMPARE(::mkfifo(QFile::encodeName(path).constData(), 0600), 0);
            break;
        case Place::Device:
            path = QStringLiteral("/dev/zero");
            break;
        case Place::Oversized:
            QVERIFY(writeFile(path, QByteArray(kMaxSpreadFileSize + 1, '1')));
            break;
        case Place::OversizedUnderstated:
            // A line for each of 2,000 more mappings, which alternate so as not to merge.
            path = QStringLiteral("/proc/self/maps");
            // Checked before the mappings are added: the row is about a size of 0 that says
            // nothing of the content.
            QCOMPARE(QFileInfo(path).size(), 0);
            for (int i = 0; i < 2000; ++i) {
                void* page = ::mmap(nullptr, 4096, i % 2 == 0 ? PROT_READ : PROT_NONE,
                                    MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
                QVERIFY(page != MAP_FAILED);
                // Kept mapped until the load is over, because each page adds its line only while
                // it exists.
                mappings.push_back(page);
            }
            break;
        case Place::Unreadable:
            QVERIFY(writeFile(path, kCrossFile));
            QVERIFY(QFile::setPermissions(path, {}));
            break;
        case Place::InFolderNotToBeEntered:
            QVERIFY(writeFile(path, kCrossFile));
            // Without the execute bit the folder can still be listed, but nothing in it can be
            // reached.
            QVERIFY(QFile::setPermissions(folder, QFile::ReadOwner | QFile::WriteOwner));
            break;
        case Place::SymlinkLoop:
            // Each of the two links names the other, so following them never comes to a file.
            QVERIFY(link(folder + QStringLiteral("/other.spd"), path));
            QVERIFY(link(path, folder + QStringLiteral("/other.spd")));
            break;
        case Place::NameNotUtf8: {
            // Shown by the system as "caf\uFFFD.spd", which names no file.
            const QByteArray name = QFile::encodeName(folder) + "/caf\xe9.spd";
            // Made with the system call because the name holds a lone byte 0xE9, which a name
            // encoded from a QString would not contain.
            const int fd = ::open(name.constData(), O_WRONLY | O_CREAT | O_EXCL, 0600);
            QVERIFY(fd >= 0);
            QCOMPARE(::write(fd, kCrossFile.constData(), static_cast<size_t>(kCrossFile.size())),
                     kCrossFile.size());
            ::close(fd);
            path = QFile::decodeName(name);
            // Shows that decoding has lost the byte: from here on `path` no longer names the file
            // just made.
            QVERIFY(path.contains(QChar::ReplacementCharacter));
            // QTemporaryDir's clean-up lists the folder through Qt and would not see it.
            undecodable = name;
            break;
        }
        case Place::Missing:
            break;
        case Place::DanglingSymlink:
            QVERIFY(link(folder + QStringLiteral("/gone.spd"), path));
            break;
        case Place::MissingFolder:
            path = folder + QStringLiteral("/gone/cast.spd");
            break;
        case Place::BehindAFile:
            QVERIFY(writeFile(folder + QStringLiteral("/plain"), kCrossFile));
            path = folder + QStringLiteral("/plain/cast.spd");
            break;
    }
    // The callback hands back a single QString, so the kind goes in front of the reason as a
    // number. "(read)" can equal no expected refusal, which all start with a digit.
    const QString refusal = unprivileged(dir.path(), [&path] {
        const auto read = readSpreadFileBytes(path);
        const auto* error = std::get_if<SpreadFileError>(&read);
        return error ? QString::number(static_cast<int>(error->kind)) + u' ' + error->reason
                     : QStringLiteral("(read)");
    });
    for (void* page : mappings) {
        ::munmap(page, 4096);
    }
    // Comes before the checks below, since a failed check returns at once and QTemporaryDir could
    // then not empty a shut folder.
    QVERIFY(QFile::setPermissions(folder, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));
    if (!undecodable.isEmpty()) {
        QCOMPARE(::unlink(undecodable.constData()), 0);
    }
    QCOMPARE(refusal, QString::number(static_cast<int>(kind)) + u' ' + reason);
}

void TestIo::saveReplacesTheEarlierFile() {
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString path = dir.filePath(QStringLiteral("cast.spd"));
    // 200 bytes against the 37 that are saved over them, so a tail left uncut would show.
    QVERIFY(writeFile(path, QByteArray(200, 'x')));

    // A shorter file over a longer one must not keep the old tail, and saving again changes
    // nothing.
    for (int time = 0; time < 2; ++time) {
        QCOMPARE(saveSpreadFile(path, writeSpreadFile(QStringLiteral("Runic Cross"), kCrossSlots))
                     .failure,
                 std::nullopt);
        QCOMPARE(contentsOf(path), kCrossFile);
        // The one name that is left shows that the save has cleared away whatever it made beside
        // the file.
        QCOMPARE(entriesOf(dir.path()), QStringList{QStringLiteral("cast.spd")});
    }

    // The new file is made beside the old one under a short name of its own, so the longest name
    // the disk takes is saved too, new or over an earlier file.
    const QString longest = dir.filePath(QString(255, u'n'));
    for (int time = 0; time < 2; ++time) {
        QCOMPARE(saveSpreadFile(longest, kCrossFile).failure, std::nullopt);
        QCOMPARE(contentsOf(longest), kCrossFile);
    }
    QCOMPARE(entriesOf(dir.path()).size(), 2);
}

void TestIo::saveKeepsTheFileTheUserHad_data() {
    QTest::addColumn<Kept>("kept");
    QTest::addColumn<bool>("inPlace");  // written where it is, as its inode shows
    QTest::newRow("plain file: a new one takes its place") << Kept::PlainFile << false;
    QTest::newRow("a second name") << Kept::HardLink << true;
    // Root can give the new file to its old owner, so nothing stands against replacing the file.
    QTest::newRow("another user's file, saved by root") << Kept::OtherUsersFile << false;
    QTest::newRow("an owner the saver cannot give") << Kept::OwnerNotGivable << true;
    QTest::newRow("through a symbolic link, another group") << Kept::ThroughSymlink << false;
    QTest::newRow("through a dangling symbolic link") << Kept::DanglingSymlink << false;
    QTest::newRow("set-user and set-group bits") << Kept::SpecialBits << false;
    QTest::newRow("set-user and set-group bits, written in place")
        << Kept::SpecialBitsInPlace << true;
    // In a sticky folder only the owner of the file or of the folder may replace a name, and the
    // saver is neither, though both are open to writing.
    QTest::newRow("another user's sticky folder") << Kept::StickyFolder << true;
    // The folder takes no new name at all, which leaves writing over the file.
    QTest::newRow("a read-only folder, a cast no shorter") << Kept::ReadOnlyFolder << true;
}

// Whatever the way the new content goes in, the file keeps its other names, owner, group and
// mode, a symbolic link stays a link, and nothing is left beside it.
void TestIo::saveKeepsTheFileTheUserHad() {
    QFETCH(Kept, kept);
    QFETCH(bool, inPlace);
    const bool root = ::geteuid() == 0;
    // The six kinds named here need no foreign owner or group. The others give files to somebody
    // else, which the system allows only to root.
    if (!root && kept != Kept::PlainFile && kept != Kept::HardLink &&
        kept != Kept::DanglingSymlink && kept != Kept::SpecialBits &&
        kept != Kept::SpecialBitsInPlace && kept != Kept::ReadOnlyFolder) {
        QSKIP("only root can give files to other users");
    }
    // Stands for the other user: neither root nor the nobody that some of the saves run as.
    const passwd* daemon = ::getpwnam("daemon");
    QVERIFY(daemon);
    // lchown changes a symbolic link itself and does not follow it to the file behind.
    const auto chown = [](const QString& path, uid_t owner, gid_t group) {
        return ::lchown(QFile::encodeName(path).constData(), owner, group) == 0;
    };
    const auto chmod = [](const QString& path, mode_t mode) {
        return ::chmod(QFile::encodeName(path).constData(), mode) == 0;
    };

    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    // Open to nobody on the way to the folder.
    QVERIFY(chmod(dir.path(), 0755));
    const QString folder = dir.filePath(QStringLiteral("spreads"));
    QVERIFY(QDir().mkdir(folder));
    // The name saved to, and the file that has to come out with the new content.
    const QString path = folder + QStringLiteral("/cast.spd");
    // The two differ only for the symbolic links, where the save aims at the link and the content
    // must arrive behind it.
    QString file = path;
    QString secondName;
    bool byNobody = false;
    QVERIFY(writeFile(path, kCrossFile));
    switch (kept) {
        case Kept::PlainFile:
            break;
        case Kept::HardLink:
            secondName = folder + QStringLiteral("/also.spd");
            break;
        case Kept::OtherUsersFile:
            QVERIFY(chown(path, daemon->pw_uid, daemon->pw_gid) && chmod(path, 0600));
            break;
        case Kept::OwnerNotGivable:
            QVERIFY(testing::handOverToNobody(folder));
            // The folder went to nobody with all it held; the file goes back to root and is opened
            // to everyone, so nobody may write it but not give it away.
            QVERIFY(chown(path, 0, 0) && chmod(path, 0666));
            byNobody = true;
            break;
        case Kept::ThroughSymlink:
            file = folder + QStringLiteral("/real.spd");
            QVERIFY(QFile::rename(path, file));
            QVERIFY(link(QStringLiteral("real.spd"), path));
            // The group differs from the saver's own, so a new file that merely took the saver's
            // group would be noticed.
            QVERIFY(chown(file, 0, daemon->pw_gid) && chmod(file, 0640));
            break;
        case Kept::DanglingSymlink:
            file = folder + QStringLiteral("/new.spd");
            QVERIFY(QFile::remove(path));
            QVERIFY(link(QStringLiteral("new.spd"), path));
            break;
        case Kept::SpecialBits:
            QVERIFY(chmod(path, 06754));
            break;
        case Kept::SpecialBitsInPlace:
            secondName = folder + QStringLiteral("/also.spd");
            QVERIFY(!root || testing::handOverToNobody(folder));
            // Set after the hand-over, because a change of owner clears the set-user and set-group
            // bits of an executable file.
            QVERIFY(chmod(path, 06754));
            byNobody = true;
            break;
        case Kept::StickyFolder:
            QVERIFY(chown(folder, daemon->pw_uid, daemon->pw_gid) && chmod(folder, 01777));
            QVERIFY(chown(path, daemon->pw_uid, daemon->pw_gid) && chmod(path, 0666));
            byNobody = true;
            break;
        case Kept::ReadOnlyFolder:
            // No copy can be kept beside it, so only one write may change it: no tail to cut.
            QVERIFY(writeFile(path, "\"Odins Rune\"\r\n1\r\n0\r\n0\r\n0\r\n0\r\n0\r\n"));
            QVERIFY(!root || testing::handOverToNobody(folder));
            QVERIFY(chmod(folder, 0555));
            byNobody = true;
            break;
    }
    if (!secondName.isEmpty()) {
        QVERIFY(hardLink(path, secondName));
    }
    struct stat before {};
    // Taken once the setup is complete, so the later comparison covers only what the save did. It
    // fails for the dangling link, whose target does not exist yet.
    const bool existed = ::stat(QFile::encodeName(file).constData(), &before) == 0;
    QStringList entries = entriesOf(folder);
    // entriesOf passes over a link that leads nowhere, so the expected names are written out: the
    // link, now visible, and the file made behind it.
    if (!existed) {
        entries = QStringList{QStringLiteral("cast.spd"), QStringLiteral("new.spd")};
    }

    const QByteArray odin =
        writeSpreadFile(QStringLiteral("Odins Rune"), CastSlots{7, 1, 2, 3, 4, 5});
    // The failure becomes a plain QString, empty on success, because that is what asNobody can
    // pass on.
    const auto save = [&] { return saveSpreadFile(path, odin).failure.value_or(QString()); };
    const QString failure = byNobody ? testing::asNobody(save) : save();
    // The folder is opened again before any check can return, and so that its contents can be
    // listed and removed.
    QVERIFY(chmod(folder, 0700));
    QCOMPARE(failure, QString());

    QCOMPARE(contentsOf(file), odin);
    if (!secondName.isEmpty()) {
        QCOMPARE(contentsOf(secondName), odin);
    }
    QCOMPARE(entriesOf(folder), entries);
    // symLinkTarget gives an absolute path although the links were made with relative ones. A save
    // that replaced the link by a file would leave no target here.
    if (file != path) {
        QCOMPARE(QFileInfo(path).symLinkTarget(), file);
    }
    struct stat after {};
    QCOMPARE(::stat(QFile::encodeName(file).constData(), &after), 0);
    if (!existed) {
        // The mask can be read only by setting another, so it is put back at once. With a mask of
        // 022 the new file has to have mode 0644.
        const mode_t mask = ::umask(0);
        ::umask(mask);
        QCOMPARE(after.st_mode & 07777, 0666 & ~mask);
        return;
    }
    // A new file exists beside the old one before it takes its name, so it cannot have been given
    // the same inode number.
    QCOMPARE(after.st_ino == before.st_ino, inPlace);
    QCOMPARE(after.st_nlink, before.st_nlink);
    QCOMPARE(after.st_uid, before.st_uid);
    QCOMPARE(after.st_gid, before.st_gid);
    QCOMPARE(after.st_mode & 07777, before.st_mode & 07777);
}

void TestIo::failedSaveKeepsTheEarlierFile_data() {
    QTest::addColumn<SaveTrap>("trap");
    QTest::addColumn<QString>("reason");
    QTest::newRow("read-only file") << SaveTrap::ReadOnlyFile << "the file is read-only";
    // Both stand in the way; the file's own state is what the user is told.
    QTest::newRow("read-only file and folder")
        << SaveTrap::ReadOnlyFileAndFolder << "the file is read-only";
    QTest::newRow("new file in a read-only folder")
        << SaveTrap::NewFileInReadOnlyFolder
        << "you do not have permission to write in that folder";
    QTest::newRow("folder in the way")
        << SaveTrap::FolderInTheWay << "there is a folder of that name";
    QTest::newRow("pipe in the way") << SaveTrap::PipeInTheWay << "there is a pipe of that name";
    QTest::newRow("file used as a folder")
        << SaveTrap::FileAsFolder << "a part of the path is a file, not a folder";
    QTest::newRow("missing folder") << SaveTrap::MissingFolder << "the folder does not exist";
    // One byte more than the longest name, which saveReplacesTheEarlierFile saves with success.
    QTest::newRow("a name of 256 bytes")
        << SaveTrap::NameTooLong << "the name is too long for the disk";
    QTest::newRow("a file too large to be written in place")
        << SaveTrap::TooLargeForInPlace
        << "the file is larger than 64 KiB, too large to be written over safely where it is";
    QTest::newRow("a file that cannot be read back, to be written in place")
        << SaveTrap::UnreadableInPlace
        << "the file cannot be read, so it cannot be written over safely";
    QTest::newRow("an immutable file")
        << SaveTrap::Immutable << "the file is marked immutable, so nothing may change it";
    QTest::newRow("an append-only file")
        << SaveTrap::AppendOnly << "the file is marked append-only, so it may only grow";
    QTest::newRow("a new file in an immutable folder")
        << SaveTrap::ImmutableFolder
        << "the folder is marked immutable, so nothing in it may change";
    QTest::newRow("a path of over 4096 bytes")
        << SaveTrap::PathTooLong << "the whole path is longer than the system allows (4096 bytes)";
    QTest::newRow("a new file in /proc")
        << SaveTrap::InTheRunningSystem
        << "that folder holds the running system's own files and takes no others";
    QTest::newRow("a folder not to be opened")
        << SaveTrap::FolderNotToBeOpened << "you do not have permission to open that folder";
    QTest::newRow("a folder on the way not to be opened")
        << SaveTrap::FolderOnTheWayNotToBeOpened
        << "you do not have permission to open a folder on the way to it";
    QTest::newRow("symbolic links in a loop")
        << SaveTrap::SymlinkLoop << "the way there leads through too many symbolic links";
    QTest::newRow("a new file in an append-only folder")
        << SaveTrap::NewFileInAppendOnlyFolder
        << "the folder is marked append-only, so nothing in it may be replaced or removed";
    QTest::newRow("a shorter cast in an append-only folder")
        << SaveTrap::ShorterInAppendOnlyFolder
        << "the folder is marked append-only, so no copy of the file can be kept beside it while "
           "it is written over";
    QTest::newRow("a program that is running")
        << SaveTrap::RunningProgram << "the file is a program that is running";
    QTest::newRow("a shorter cast, in place, in a folder that takes no copy")
        << SaveTrap::ShorterInReadOnlyFolder
        << "it can only be written over where it is, and the folder takes no copy of it to keep "
           "meanwhile";
}

// Sets the trap, lists the folder, saves without root's rights, opens everything again and then
// checks the message, the earlier file and the list. A new trap that shuts or marks something has
// to be undone in the middle part as well.
void TestIo::failedSaveKeepsTheEarlierFile() {
    QFETCH(SaveTrap, trap);
    QFETCH(QString, reason);
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString folder = dir.filePath(QStringLiteral("spreads"));
    QVERIFY(QDir().mkdir(folder));
    // The file that must come through untouched, and the path the save aims at.
    const QString earlier = folder + QStringLiteral("/cast.spd");
    QString target = earlier;
    QByteArray earlierBytes = kCrossFile;
    if (trap == SaveTrap::TooLargeForInPlace) {
        // One byte over the limit, made from the start, because the second name is added to this
        // very file.
        earlierBytes = QByteArray(kMaxSpreadFileSize + 1, 'x');
    }
    QVERIFY(writeFile(earlier, earlierBytes));

    const QFile::Permissions readOnlyFolder = QFile::ReadOwner | QFile::ExeOwner;
    QProcess running;
    // Stops the program on every way out, early returns of failed checks included. It is declared
    // after `running`, so it acts while the process object still exists.
    const auto stopRunning = qScopeGuard([&running] {
        running.kill();
        running.waitForFinished();
    });
    // A second name keeps the save from putting a new file in its place.
    const auto secondName = [&earlier, &folder] {
        return hardLink(earlier, folder + QStringLiteral("/also.spd"));
    };
    switch (trap) {
        case SaveTrap::ReadOnlyFile:
            QVERIFY(QFile::setPermissions(earlier, QFile::ReadOwner));
            break;
        case SaveTrap::ReadOnlyFileAndFolder:
            QVERIFY(QFile::setPermissions(earlier, QFile::ReadOwner));
            QVERIFY(QFile::setPermissions(folder, readOnlyFolder));
            break;
        case SaveTrap::NewFileInReadOnlyFolder:
            target = folder + QStringLiteral("/new.spd");
            QVERIFY(QFile::setPermissions(folder, readOnlyFolder));
            break;
        case SaveTrap::FolderInTheWay:
            target = folder;
            break;
        case SaveTrap::PipeInTheWay:
            target = folder + QStringLiteral("/pipe.spd");
            QCOMPARE(::mkfifo(QFile::encodeName(target).constData(), 0600), 0);
            break;
        case SaveTrap::FileAsFolder:
            // cast.spd is a regular file, so nothing can lie below it.
            target = earlier + QStringLiteral("/cast.spd");
            break;
        case SaveTrap::MissingFolder:
            target = folder + QStringLiteral("/gone/cast.spd");
            break;
        case SaveTrap::NameTooLong:
            target = folder + u'/' + QString(256, u'n');
            break;
        case SaveTrap::TooLargeForInPlace:
            QVERIFY(secondName());
            break;
        case SaveTrap::UnreadableInPlace:
            QVERIFY(secondName());
            // The saver may write the file but not read it, and so could not put it back if the
            // write failed.
            QVERIFY(QFile::setPermissions(earlier, QFile::WriteOwner));
            break;
        case SaveTrap::ShorterInReadOnlyFolder:
            // The second name has to be made before the folder is shut, since a read-only folder
            // takes no new link.
            QVERIFY(secondName());
            QVERIFY(QFile::setPermissions(folder, readOnlyFolder));
            break;
        case SaveTrap::Immutable:
        case SaveTrap::AppendOnly:
            // Handed over before it is marked: a marked file takes no new owner.
            QVERIFY(::geteuid() != 0 || testing::handOverToNobody(dir.path()));
            // The flags need a file system that knows them and a privilege that ordinary users
            // lack, hence the skip and no failure.
            if (!testing::markFile(earlier,
                                   trap == SaveTrap::Immutable ? FS_IMMUTABLE_FL : FS_APPEND_FL)) {
                QSKIP("this disk or this user cannot mark a file immutable or append-only");
            }
            break;
        case SaveTrap::ImmutableFolder:
            target = folder + QStringLiteral("/new.spd");
            QVERIFY(::geteuid() != 0 || testing::handOverToNobody(dir.path()));
            if (!testing::markFile(folder, FS_IMMUTABLE_FL)) {
                QSKIP("this disk or this user cannot mark a folder immutable");
            }
            break;
        case SaveTrap::PathTooLong:
            target = folder;
            // Each round adds 201 bytes until the path passes PATH_MAX. The parts stay at 200,
            // below the limit for one name, so only the whole length can be at fault.
            while (QFile::encodeName(target).size() <= PATH_MAX) {
                target += u'/' + QString(200, u'p');
            }
            break;
        case SaveTrap::InTheRunningSystem:
            target = QStringLiteral("/proc/report.spd");
            break;
        case SaveTrap::FolderNotToBeOpened:
        case SaveTrap::FolderOnTheWayNotToBeOpened: {
            const QString locked = folder + QStringLiteral("/locked");
            QVERIFY(QDir().mkpath(locked + QStringLiteral("/inner")));
            // The shut folder is either the one that holds the target or one above it, and each
            // has a message of its own.
            target = locked + (trap == SaveTrap::FolderNotToBeOpened
                                   ? QStringLiteral("/cast.spd")
                                   : QStringLiteral("/inner/cast.spd"));
            // Shut only after the inner folder is made; without the execute bit nothing could be
            // created below it.
            QVERIFY(QFile::setPermissions(locked, QFile::ReadOwner | QFile::WriteOwner));
            break;
        }
        case SaveTrap::SymlinkLoop:
            target = folder + QStringLiteral("/a.spd");
            QVERIFY(link(QStringLiteral("b.spd"), target));
            QVERIFY(link(QStringLiteral("a.spd"), folder + QStringLiteral("/b.spd")));
            break;
        case SaveTrap::RunningProgram:
            QVERIFY(QFile::remove(earlier));
            QVERIFY(QFile::copy(QStringLiteral("/bin/sleep"), earlier));
            // The earlier file is now a copy of a program, so the bytes to compare with are read
            // anew.
            earlierBytes = contentsOf(earlier);
            // The owner may write the file, so the refusal comes from its being run and not from
            // its mode. Linux refuses to open a running program for writing.
            QVERIFY(QFile::setPermissions(earlier, QFile::ReadOwner | QFile::WriteOwner |
                                                       QFile::ExeOwner | QFile::ExeOther |
                                                       QFile::ReadOther));
            running.start(earlier, {QStringLiteral("30")});
            // Without waiting, the save could come before the program runs and would then succeed.
            QVERIFY(running.waitForStarted());
            break;
        case SaveTrap::NewFileInAppendOnlyFolder:
        case SaveTrap::ShorterInAppendOnlyFolder:
            if (trap == SaveTrap::NewFileInAppendOnlyFolder) {
                target = folder + QStringLiteral("/new.spd");
            }
            // Handed over before the mark, as above. In an append-only folder names can still be
            // added but not replaced or removed, so anything a save put there would have to stay.
            QVERIFY(::geteuid() != 0 || testing::handOverToNobody(dir.path()));
            if (!testing::markFile(folder, FS_APPEND_FL)) {
                QSKIP("this disk or this user cannot mark a folder append-only");
            }
            break;
    }
    // Taken after the setup, so whatever the trap itself has added counts as already there.
    const QStringList entries = entriesOf(folder);
    const bool marked = trap == SaveTrap::Immutable || trap == SaveTrap::AppendOnly ||
                        trap == SaveTrap::ImmutableFolder ||
                        trap == SaveTrap::NewFileInAppendOnlyFolder ||
                        trap == SaveTrap::ShorterInAppendOnlyFolder;
    // Marked files were handed to nobody above, so their saves run as nobody; the rest go through
    // `unprivileged`. Both arms have to become the same function pointer type, hence the lambda
    // without captures and its unused parameter.
    const auto asUser =
        marked ? [](const QString&,
                    const std::function<QString()>& act) { return testing::asNobody(act); }
               : unprivileged;
    const QString failure = asUser(dir.path(), [&target] {
        // The cast takes 32 bytes, five fewer than the fixture, so the traps for a shorter cast
        // really have a tail to cut. "(saved)" keeps an unexpected success apart from every
        // reason.
        return saveSpreadFile(target, writeSpreadFile(QStringLiteral("Odins Rune"),
                                                      CastSlots{7, 0, 0, 0, 0, 0}))
            .failure.value_or(QStringLiteral("(saved)"));
    });
    // Unmarked where marked, so that the folder can go.
    if (marked) {
        // The marks go first, because an immutable file or folder refuses the changes of
        // permission that follow.
        QVERIFY(testing::markFile(folder, 0) && testing::markFile(earlier, 0));
    }
    // The folder exists only for two of the traps; for the others the second half lets the failed
    // call pass.
    QVERIFY(QFile::setPermissions(folder + QStringLiteral("/locked"),
                                  QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner) ||
            !QFileInfo::exists(folder + QStringLiteral("/locked")));
    QVERIFY(QFile::setPermissions(folder, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));
    // Needed for the comparison too: the file of UnreadableInPlace could not be read back
    // otherwise.
    QVERIFY(QFile::setPermissions(earlier, QFile::ReadOwner | QFile::WriteOwner));
    QCOMPARE(failure, reason);
    QCOMPARE(contentsOf(earlier), earlierBytes);
    QCOMPARE(entriesOf(folder), entries);
}

void TestIo::failedWriteLeavesTheFileAsItWas_data() {
    QTest::addColumn<bool>("inPlace");
    QTest::addColumn<QString>("reason");
    QTest::newRow("a new file in its place")
        << false << "the file would be larger than this system allows";
    QTest::newRow("written in place") << true
                                      << "the file would be larger than this system allows, and "
                                         "the file was put back as it was";
}

// A write that stops half-way, here at a limit on the size of files, leaves the earlier file
// whole: untouched beside a new file that goes, or put back where it was written over.
void TestIo::failedWriteLeavesTheFileAsItWas() {
    QFETCH(bool, inPlace);
    QFETCH(QString, reason);
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString path = dir.filePath(QStringLiteral("cast.spd"));
    QVERIFY(writeFile(path, kCrossFile));
    const QString secondName = dir.filePath(QStringLiteral("also.spd"));
    if (inPlace) {
        // The second name is all that separates the two rows: with it the save writes over the
        // file, without it a new file takes its place.
        QVERIFY(hardLink(path, secondName));
    }
    const QStringList entries = entriesOf(dir.path());
    // Longer than the limit; the earlier file is shorter.
    const QByteArray longer = writeSpreadFile(QString(kMaxIdentifierSize, u'n'), kCrossSlots);
    // In a child because the limit and the ignored signal hold for a whole process and would reach
    // QtTest's own output as well.
    const testing::ChildOutcome outcome = testing::inChild([&] {
        // Past the limit write() fails with EFBIG instead of the process being killed.
        ::signal(SIGXFSZ, SIG_IGN);
        const rlimit limit{512, 512};
        // Leaving with status 2 makes succeeded() fail below, so a limit that was not set is not
        // taken for a result of the save.
        if (::setrlimit(RLIMIT_FSIZE, &limit) != 0) {
            ::_exit(2);
        }
        return saveSpreadFile(path, longer).failure.value_or(QStringLiteral("(saved)")).toUtf8();
    });
    QVERIFY(outcome.succeeded());
    QCOMPARE(QString::fromUtf8(outcome.output), reason);
    QCOMPARE(contentsOf(path), kCrossFile);
    if (inPlace) {
        QCOMPARE(contentsOf(secondName), kCrossFile);
    }
    QCOMPARE(entriesOf(dir.path()), entries);
}

// Two saves in place at the same moment, round after round: the file holds one cast or the other,
// whole, never a mix. Without the lock one save's truncation cuts the other's longer cast.
void TestIo::concurrentSavesInPlaceNeverMix() {
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString path = dir.filePath(QStringLiteral("cast.spd"));
    QVERIFY(writeFile(path, kCrossFile));
    // Forces both saves to write over the same inode; new files put in place would not meet at
    // all.
    QVERIFY(hardLink(path, dir.filePath(QStringLiteral("also.spd"))));
    // 1050 bytes against 32, so a cut or a tail left by the other save is plain to see.
    const std::array<QByteArray, 2> casts{
        writeSpreadFile(QString(kMaxIdentifierSize, u'l'), kCrossSlots),
        writeSpreadFile(QStringLiteral("Odins Rune"), CastSlots{7, 1, 2, 3, 4, 5})};
    std::array<QString, 2> failures;
    int mixed = 0;
    for (int round = 0; round < 300; ++round) {
        // Holds both threads until the second has arrived, so that the saves overlap. A latch
        // cannot be set again, hence a new one for each round.
        std::latch start(2);
        std::array<std::thread, 2> savers;
        for (std::size_t i = 0; i < savers.size(); ++i) {
            // `i` is copied because the loop changes it while the threads run. The rest is shared
            // by reference, and each thread writes only its own element of `failures`.
            savers[i] = std::thread([&, i] {
                start.arrive_and_wait();
                failures[i] = saveSpreadFile(path, casts[i]).failure.value_or(QString());
            });
        }
        for (std::thread& saver : savers) {
            // Both must have ended before `failures` is read, before the latch goes, and before a
            // failed check returns, since destroying a running std::thread ends the program.
            saver.join();
        }
        QCOMPARE(failures, (std::array<QString, 2>{}));
        const QByteArray now = contentsOf(path);
        mixed += now != casts[0] && now != casts[1] ? 1 : 0;
    }
    QCOMPARE(mixed, 0);
}

void TestIo::killedSaveLeavesAWholeFile_data() {
    QTest::addColumn<SaveWay>("way");
    QTest::newRow("a new file") << SaveWay::NewFile;
    QTest::newRow("a new file in the place of the earlier one") << SaveWay::ReplaceWhole;
    QTest::newRow("in place, a shorter cast") << SaveWay::InPlaceShorter;
    QTest::newRow("in place, a longer cast") << SaveWay::InPlaceLonger;
}

// A save killed before each of its system calls in turn leaves the file the user had whole, as it
// was or as saved, or, written in place half-way, a copy of the earlier file beside it; nothing
// else of the save's own but the new file that had not yet taken its place. The next save of that
// name then leaves the folder as a save that was never killed does.
void TestIo::killedSaveLeavesAWholeFile() {
    QFETCH(SaveWay, way);
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString path = dir.filePath(QStringLiteral("cast.spd"));
    const QString secondName = dir.filePath(QStringLiteral("also.spd"));
    // Going from 32 to 37 bytes the save has nothing to cut; the other way round it must also
    // shorten the file, which gives one more moment to be killed at.
    const QByteArray earlier = way == SaveWay::InPlaceLonger ? kOdinFile : kCrossFile;
    const QByteArray later = way == SaveWay::InPlaceLonger ? kCrossFile : kOdinFile;
    // The names are asked of the code under test, so a change in how they are formed needs no
    // change here.
    const QString copyName = nameBeside(earlierCopyBeside(QFile::encodeName(path)));
    const QString newName = nameBeside(newFileBeside(QFile::encodeName(path)));
    // Empties the folder first, so that what one killed save left behind cannot help or hinder the
    // next. For a new file the empty folder is the whole setup.
    const auto setUp = [&] {
        for (const QString& entry : entriesOf(dir.path())) {
            QFile::remove(dir.filePath(entry));
        }
        if (way == SaveWay::NewFile) {
            return true;
        }
        return writeFile(path, earlier) && (!writesInPlace(way) || hardLink(path, secondName));
    };
    QVERIFY(setUp());
    const QStringList entriesBefore = entriesOf(dir.path());
    QStringList entriesAfter = entriesBefore;
    if (way == SaveWay::NewFile) {
        // A new file is the one way in which the folder gains a name; with the others a finished
        // save leaves the list unchanged.
        entriesAfter = {QStringLiteral("cast.spd")};
    }
    const QStringList ours{QStringLiteral("cast.spd"), QStringLiteral("also.spd"), copyName,
                           newName};

    int step = 1;
    // Has no fixed end: step 1 kills before the first call, step 2 before the second, until a save
    // runs through. The number of calls may thus change without the test having to know it.
    for (;; ++step) {
        QVERIFY(setUp());
        // Asked in every round, since setUp has just made the file anew.
        const ino_t inode = inodeOf(path);
        const testing::TracedRun run =
            testing::runKilledAtStep([&] { saveSpreadFile(path, later); }, step);
        if (!run.killed) {
            break;
        }
        // Keeps the loop from running for ever if the save is killed at every step.
        QVERIFY2(step < 1000, "the save never ends");
        QByteArray calls;
        // The calls made so far go into each failure message, to show where in the save the kill
        // fell.
        for (const unsigned long long call : run.calls) {
            calls += ' ' + QByteArray::number(call);
        }
        const QByteArray where = "killed before system call " + QByteArray::number(step) +
                                 " (the calls by number:" + calls + ")";

        const QStringList entries = entriesOf(dir.path());
        for (const QString& entry : entries) {
            // Catches a leftover under any other name, which no later save would know to clear
            // away.
            QVERIFY2(ours.contains(entry), (where + ": " + entry.toUtf8() + " left").constData());
        }
        const bool there = QFileInfo::exists(path);
        const QByteArray now = contentsOf(path);
        // contentsOf gives nothing for a missing file, so `there` decides: a missing file is right
        // only where none existed before.
        const bool whole = now == later || (there ? now == earlier : way == SaveWay::NewFile);
        // A half-written file is allowed only while a complete copy of the earlier one stands
        // beside it under the expected name.
        const bool copyKept =
            entries.contains(copyName) && contentsOf(dir.filePath(copyName)) == earlier;
        QVERIFY2(whole || copyKept,
                 (where + ": the file holds " + now.toPercentEncoding()).constData());
        if (writesInPlace(way)) {
            // Even when killed, both names must still lead to the one file; a replaced inode would
            // have parted them.
            QCOMPARE(inodeOf(path), inode);
            QCOMPARE(inodeOf(secondName), inode);
        }

        // An ordinary save on top of the leftovers has to succeed, and the list below shows that
        // it clears them away.
        QCOMPARE(saveSpreadFile(path, later).failure, std::nullopt);
        QCOMPARE(contentsOf(path), later);
        QCOMPARE(entriesOf(dir.path()), entriesAfter);
        if (writesInPlace(way)) {
            QCOMPARE(inodeOf(secondName), inode);
        }
    }
    // As many steps as there are: the save ran to its end once it was not killed.
    QVERIFY(step > 10);
    QCOMPARE(contentsOf(path), later);
    QCOMPARE(entriesOf(dir.path()), entriesAfter);
}

void TestIo::readerNeverSeesAHalfWrittenFile_data() {
    QTest::addColumn<SaveWay>("way");
    QTest::newRow("a new file in the place of the earlier one") << SaveWay::ReplaceWhole;
    QTest::newRow("in place") << SaveWay::InPlaceShorter;
}

// Another process saves casts of two lengths over and over while this one loads the file: every
// load gets one cast or the other, whole.
void TestIo::readerNeverSeesAHalfWrittenFile() {
    QFETCH(SaveWay, way);
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString path = dir.filePath(QStringLiteral("cast.spd"));
    QVERIFY(writeFile(path, kCrossFile));
    if (writesInPlace(way)) {
        QVERIFY(hardLink(path, dir.filePath(QStringLiteral("also.spd"))));
    }
    // 1050 and 32 bytes, so each save changes the length a great deal and a half-written state
    // would be easy to meet.
    const std::array<QByteArray, 2> casts{
        writeSpreadFile(QString(kMaxIdentifierSize, u'l'), kCrossSlots), kOdinFile};
    const pid_t saver = ::fork();
    QVERIFY(saver >= 0);
    // The child leaves through _exit, so it neither goes on with the test nor runs the destructor
    // of `dir`, which would remove the folder while the parent reads from it.
    if (saver == 0) {
        for (int round = 0; round < 600; ++round) {
            // The even rounds save the long cast, the odd ones the short one. The first failure
            // ends the child with status 1, which the parent checks.
            if (saveSpreadFile(path, casts[round % 2]).failure) {
                ::_exit(1);
            }
        }
        ::_exit(0);
    }
    int loads = 0;
    QStringList refusals;
    int status = 0;
    // With WNOHANG waitpid gives 0 as long as the child runs, so the loads go on exactly that
    // long; the call that ends the loop also fills in `status`.
    while (::waitpid(saver, &status, WNOHANG) == 0) {
        const auto bytes = readSpreadFileBytes(path);
        QString reason = reasonOf(bytes);
        // The load itself may be refused, or it may give bytes that do not parse; a half-written
        // file would show in the second way.
        if (reason.isEmpty()) {
            reason = reasonOf(readSpreadFile(std::get<QByteArray>(bytes)));
        }
        if (!reason.isEmpty()) {
            // Gathered and judged after the loop, so that the child has always ended before a
            // check can return.
            refusals << reason;
        }
        ++loads;
    }
    QVERIFY(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    QVERIFY2(refusals.isEmpty(), qPrintable(refusals.join(u'|')));
    // Guards against a saver that was done before the loads had fairly begun.
    QVERIFY(loads > 10);
}

void TestIo::saveKeepsAccessListAndAttributes_data() {
    QTest::addColumn<bool>("inPlace");
    QTest::addColumn<bool>("folderDefault");  // the folder gives new files an access list
    QTest::newRow("a new file in its place") << false << false;
    QTest::newRow("written in place") << true << false;
    QTest::newRow("a new file in its place, in a folder with a default list") << false << true;
}

// A file with an access list (another user may write it) and an attribute of the user's own comes
// out of a save with the very same, and its group keeps only what it had; a folder's default list
// does not reach a file that had none.
void TestIo::saveKeepsAccessListAndAttributes() {
    QFETCH(bool, inPlace);
    QFETCH(bool, folderDefault);
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString path = dir.filePath(QStringLiteral("cast.spd"));
    const QString plain = dir.filePath(QStringLiteral("plain.spd"));
    QVERIFY(writeFile(path, kCrossFile) && writeFile(plain, kCrossFile));
    const QByteArray name = QFile::encodeName(path);
    QCOMPARE(::chmod(name.constData(), 0640), 0);
    // With an access list the group bits of the mode show the list's mask. Giving nobody rw on a
    // 0640 file makes it appear as 0660 while the group still only reads. A save that copied the
    // mode without the list would let the group write.
    if (QProcess::execute(QStringLiteral("setfacl"),
                          {QStringLiteral("-m"), QStringLiteral("u:nobody:rw"), path}) != 0) {
        QSKIP("setfacl (from the acl package) cannot give this file an access list");
    }
    // Length 4 leaves out the final NUL, so the value reads back as exactly "kept".
    if (::setxattr(name.constData(), "user.skelmora.note", "kept", 4, 0) != 0) {
        QSKIP("this disk keeps no attributes of the user's own");
    }
    if (folderDefault) {
        // Set after both files were written, so neither has taken anything from it. Only a file
        // that the save creates here would inherit the entry for daemon.
        QCOMPARE(QProcess::execute(QStringLiteral("setfacl"),
                                   {QStringLiteral("-d"), QStringLiteral("-m"),
                                    QStringLiteral("u:daemon:rwx"), dir.path()}),
                 0);
    }
    if (inPlace) {
        QVERIFY(hardLink(path, dir.filePath(QStringLiteral("also.spd"))));
    }
    // Compared later as raw bytes, so every entry and the mask have to match.
    const std::optional<QByteArray> list = attributeOf(path, "system.posix_acl_access");
    QVERIFY(list);
    struct stat before {};
    QCOMPARE(::stat(name.constData(), &before), 0);
    const QStringList entries = entriesOf(dir.path());

    // The second file has no list of its own and shows whether a folder's default list slips in
    // with the new file.
    for (const QString& saved : {path, plain}) {
        QCOMPARE(saveSpreadFile(saved, kOdinFile).failure, std::nullopt);
        QCOMPARE(contentsOf(saved), kOdinFile);
    }
    struct stat after {};
    QCOMPARE(::stat(name.constData(), &after), 0);
    QCOMPARE(after.st_ino == before.st_ino, inPlace);
    QCOMPARE(after.st_mode & 07777, before.st_mode & 07777);
    QCOMPARE(attributeOf(path, "system.posix_acl_access"), list);
    QCOMPARE(attributeOf(path, "user.skelmora.note"), std::optional<QByteArray>("kept"));
    QCOMPARE(attributeOf(plain, "system.posix_acl_access"), std::nullopt);
    QCOMPARE(entriesOf(dir.path()), entries);
}

void TestIo::lostSetGroupBitIsTold_data() {
    QTest::addColumn<bool>("secondName");
    QTest::newRow("one name") << false;
    QTest::newRow("a second name") << true;
}

// A file of the user's own in a group the user is not in: the system clears its set-group bit
// on a write and will not let the user set it again. The save is done, and says what was lost.
void TestIo::lostSetGroupBitIsTold() {
    QFETCH(bool, secondName);
    if (::geteuid() != 0) {
        QSKIP("only root can give a file a group its owner is not in");
    }
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    // Opens the temporary folder to other users, since the save below runs as nobody.
    QCOMPARE(::chmod(QFile::encodeName(dir.path()).constData(), 0755), 0);
    const QString path = dir.filePath(QStringLiteral("cast.spd"));
    QVERIFY(writeFile(path, kCrossFile));
    if (secondName) {
        QVERIFY(hardLink(path, dir.filePath(QStringLiteral("also.spd"))));
    }
    QVERIFY(testing::handOverToNobody(dir.path()));
    // The order matters: the file goes to nobody and to root's group first and gets its mode
    // afterwards, because changing the owner or group would clear the set-group bit again.
    QCOMPARE(::chown(QFile::encodeName(path).constData(), testing::kNobody, 0), 0);
    QCOMPARE(::chmod(QFile::encodeName(path).constData(), 02775), 0);
    // Only one string comes back from asNobody, so the failure and the note on what was lost are
    // joined by a bar.
    const QString told = testing::asNobody([&path] {
        const SaveOutcome saved = saveSpreadFile(path, kOdinFile);
        return saved.failure.value_or(QString()) + u'|' + saved.notKept;
    });
    // Nothing before the bar means that the save succeeded.
    QCOMPARE(told, QStringLiteral("|its set-group-ID bit"));
    QCOMPARE(contentsOf(path), kOdinFile);
}

// Another program holds the file under a write lock, as programs that write in place do: a load
// and a save wait for it a while, then say so and change nothing; a lock let go meanwhile is
// waited for.
void TestIo::fileUnderAnotherProgramsLock() {
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString path = dir.filePath(QStringLiteral("cast.spd"));
    QVERIFY(writeFile(path, kCrossFile));
    // Starts a process that locks the file, reports through a pipe and holds the lock for the
    // given time or until it is killed; the system drops the lock when the process ends. Returns
    // its process number, which the caller has to wait for, or -1 if no lock was taken.
    const auto holdLock = [&path](int forMilliseconds, short type = F_WRLCK) {
        int ready[2];
        if (::pipe(ready) != 0) {
            return pid_t{-1};
        }
        const pid_t holder = ::fork();
        if (holder == 0) {
            const int fd = ::open(QFile::encodeName(path).constData(), O_RDWR);
            // The fields left at zero make the lock start at byte 0 and reach to the end of the
            // file, however long it grows.
            struct flock lock {};
            lock.l_type = type;
            lock.l_whence = SEEK_SET;
            // F_SETLK does not wait, so a lock that cannot be had ends the child at once. The byte
            // is written only when the lock is held.
            if (fd < 0 || ::fcntl(fd, F_SETLK, &lock) != 0 || ::write(ready[1], "1", 1) != 1) {
                ::_exit(1);
            }
            ::usleep(static_cast<useconds_t>(forMilliseconds) * 1000);
            ::_exit(0);
        }
        char byte = 0;
        ::close(ready[1]);
        // Blocks until the lock is in place. The parent has closed its own writing end, so a child
        // that dies without writing ends the read with 0 bytes and does not hang the test.
        const bool locked = ::read(ready[0], &byte, 1) == 1;
        ::close(ready[0]);
        return locked ? holder : pid_t{-1};
    };
    const QStringList entries = entriesOf(dir.path());

    // A minute, meant to outlast both the load and the save; the holder is killed as soon as they
    // have given up.
    const pid_t holder = holdLock(60 * 1000);
    QVERIFY(holder > 0);
    QElapsedTimer waited;
    waited.start();
    const auto read = readSpreadFileBytes(path);
    // Shows that the load gave the other program its full time before it refused.
    QVERIFY(waited.elapsed() >= kLockPatience.count());
    QCOMPARE(reasonOf(read), QStringLiteral("another program is writing it"));
    QCOMPARE(saveSpreadFile(path, kOdinFile).failure,
             QStringLiteral("another program is writing the file"));
    ::kill(holder, SIGKILL);
    ::waitpid(holder, nullptr, 0);
    QCOMPARE(contentsOf(path), kCrossFile);
    QCOMPARE(entriesOf(dir.path()), entries);

    // A reader's lock keeps a save waiting too, and a load does not wait for it.
    const pid_t reader = holdLock(60 * 1000, F_RDLCK);
    QVERIFY(reader > 0);
    // Read locks can be held side by side, so only the save has to wait.
    QCOMPARE(reasonOf(readSpreadFileBytes(path)), QString());
    QCOMPARE(saveSpreadFile(path, kOdinFile).failure,
             QStringLiteral("another program is reading the file"));
    ::kill(reader, SIGKILL);
    ::waitpid(reader, nullptr, 0);
    QCOMPARE(contentsOf(path), kCrossFile);

    // Let go after 300 ms without a kill, so the save has to wait and then go through.
    // kLockPatience must stay well above that for this to pass.
    const pid_t brief = holdLock(300);
    QVERIFY(brief > 0);
    QCOMPARE(saveSpreadFile(path, kOdinFile).failure, std::nullopt);
    QCOMPARE(contentsOf(path), kOdinFile);
    QCOMPARE(reasonOf(readSpreadFileBytes(path)), QString());
    ::waitpid(brief, nullptr, 0);
}

void TestIo::loadRefusedForWhatItIs_data() {
    QTest::addColumn<QString>("path");
    QTest::addColumn<QString>("reason");
    // Its size is 0, and a read from its start fails, there being no memory there.
    QTest::newRow("/proc/self/mem")
        << "/proc/self/mem"
        << "it is one of the running system's own files, which cannot be read "
           "as a file";
    QString longPath = QDir::tempPath();
    // Grows past PATH_MAX in parts of 200 bytes, each short enough for a name. None of these
    // folders exists, yet the length is what has to be reported and not a missing file.
    while (QFile::encodeName(longPath).size() <= PATH_MAX) {
        longPath += u'/' + QString(200, u'p');
    }
    QTest::newRow("a path of over 4096 bytes")
        << longPath << "its whole path is longer than the system allows (4096 bytes)";
}

// Loads the system refuses in ways of their own, each called what it is, never in the system's
// own words.
void TestIo::loadRefusedForWhatItIs() {
    QFETCH(QString, path);
    QFETCH(QString, reason);
    const auto read = readSpreadFileBytes(path);
    // Checked first, since std::get would throw if the load had succeeded.
    QVERIFY(std::holds_alternative<SpreadFileError>(read));
    QCOMPARE(std::get<SpreadFileError>(read).kind, SpreadFileError::Kind::Unreadable);
    QCOMPARE(std::get<SpreadFileError>(read).reason, reason);
}

// Provides the QCoreApplication that boundedReadTakesTheWholeFile_data asks for the path of the
// program, with no display needed.
QTEST_GUILESS_MAIN(TestIo)
#include "test_io.moc"
