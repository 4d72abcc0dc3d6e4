// SPDX-License-Identifier: GPL-3.0-or-later
#include <sys/mman.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QtTest>
#include <csignal>

#include "io/spread_file.h"

using namespace skelmora;

Q_DECLARE_METATYPE(skelmora::CastSlots)

namespace skelmora {

char* toString(const CastSlots& slots) {
    QByteArray text = "{";
    for (int slot = 1; slot <= CastSlots::kCount; ++slot) {
        text += QByteArray::number(slots[slot]) + (slot < CastSlots::kCount ? ", " : "}");
    }
    return qstrdup(text.constData());
}

}  // namespace skelmora

namespace {

const QByteArray kCrossFile = "\"Runic Cross\"\r\n12\r\n3\r\n38\r\n20\r\n9\r\n27\r\n";
const CastSlots kCrossSlots{12, 3, 38, 20, 9, 27};

// The Runic Cross fixture's lines, with line `number` (from 1) replaced when one is given.
QList<QByteArray> crossLines(int number = 0, const QByteArray& replacement = {}) {
    QList<QByteArray> lines{"\"Runic Cross\"", "12", "3", "38", "20", "9", "27"};
    if (number > 0) {
        lines[number - 1] = replacement;
    }
    return lines;
}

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
    const auto* error = std::get_if<SpreadFileError>(&result);
    return error ? error->reason : QString();
}

QByteArray contentsOf(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

bool writeFile(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

QStringList entriesOf(const QString& folder) {
    return QDir(folder).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden,
                                  QDir::Name);
}

bool isRoot() {
    return ::geteuid() == 0;
}

enum class Place { Folder, Fifo, Device, Oversized, OversizedUnderstated, Unreadable, Missing };
enum class SaveTrap { ReadOnlyFolder, ReadOnlyFile, FolderInTheWay, FileAsFolder };

}  // namespace

Q_DECLARE_METATYPE(Place)
Q_DECLARE_METATYPE(SaveTrap)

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
    void failedSaveKeepsTheEarlierFile_data();
    void failedSaveKeepsTheEarlierFile();
    void saveCutShortBySizeLimitKeepsTheEarlierFile();
};

void TestIo::writesTheFixtureByteForByte() {
    QCOMPARE(kCrossFile.size(), 37);
    QCOMPARE(writeSpreadFile(QStringLiteral("Runic Cross"), kCrossSlots), kCrossFile);

    const SpreadFileReading reading = readSpreadFile(kCrossFile);
    QCOMPARE(reasonOf(reading), QString());
    QCOMPARE(std::get<SpreadFileContent>(reading),
             (SpreadFileContent{QStringLiteral("Runic Cross"), kCrossSlots}));
}

void TestIo::roundTrip_data() {
    QTest::addColumn<QString>("identifier");
    QTest::addColumn<CastSlots>("slots");
    const CastSlots odd{0, 99, -3, -32768, 32767, 1};
    for (const char* name :
         {"Runic Cross", "Odins Rune", "Three Rune Spread", "Three Life Spread", "Skelmora"}) {
        QTest::newRow(name) << QString::fromLatin1(name) << odd;
    }
    QTest::newRow("a real cast") << QStringLiteral("Three Life Spread")
                                 << CastSlots{41, 1, 17, 5, 30, 23};
    QTest::newRow("empty name, no cast yet") << QString() << CastSlots{};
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
    QCOMPARE(writeSpreadFile(content.identifier, content.slots), bytes);
}

void TestIo::identifierKeepsItsWindows1252Bytes_data() {
    QTest::addColumn<QByteArray>("name");
    QTest::addColumn<QString>("identifier");
    QTest::newRow("e acute") << QByteArray("Caf\xe9") << QStringLiteral("Caf\u00e9");
    QTest::newRow("euro sign") << QByteArray("\x80 rune") << QStringLiteral("\u20ac rune");
    QTest::newRow("curly quotes") << QByteArray("\x93Odin\x94")
                                  << QStringLiteral("\u201cOdin\u201d");
    // 0x81 has no character in Windows-1252; it still has to come back as the same byte.
    QTest::newRow("undefined byte") << QByteArray("a\x81z") << QStringLiteral("a\u0081z");
}

void TestIo::identifierKeepsItsWindows1252Bytes() {
    QFETCH(QByteArray, name);
    QFETCH(QString, identifier);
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
    QTest::newRow("CR LF") << QStringLiteral("Runic\r\nCross") << QStringLiteral("Runic  Cross");
    QTest::newRow("NUL") << QString(QStringLiteral("Runic") + QChar(0) + QStringLiteral("Cross"))
                         << QStringLiteral("Runic Cross");
    QTest::newRow("not in Windows-1252")
        << QStringLiteral("Rune \u16a0") << QStringLiteral("Rune \u001a");
    QTest::newRow("too long") << QString(kMaxIdentifierSize + 10, u'n')
                              << QString(kMaxIdentifierSize, u'n');
}

void TestIo::unstorableIdentifierStillGivesAReadableFile() {
    QFETCH(QString, identifier);
    QFETCH(QString, readBack);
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
    QTest::newRow("no final line end") << kCrossFile.chopped(2) << cross << kCrossSlots;
    QTest::newRow("LF only, no final line end")
        << joined(crossLines(), "\n").chopped(1) << cross << kCrossSlots;
    QTest::newRow("mixed line ends")
        << QByteArray("\"Runic Cross\"\n12\r\n3\n38\r\n20\n9\r\n27\n") << cross << kCrossSlots;
    QTest::newRow("blanks around numbers")
        << joined({"\"Runic Cross\"", "  12", "3 ", "\t38\t", " \t20", "-9  ", "\t \t27"}) << cross
        << CastSlots{12, 3, 38, 20, -9, 27};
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
    const auto row = [](const char* name, const QByteArray& bytes, const char* reason) {
        QTest::newRow(name) << bytes << QString::fromLatin1(reason);
    };

    row("empty", {}, "the file is empty");
    row("identifier only", "\"Runic Cross\"\r\n", "the file ends after line 1");
    row("three number lines", joined(crossLines().first(4)), "the file ends after line 4");
    row("six lines, the last without line end", joined(crossLines().first(6)).chopped(2),
        "the file ends after line 6");
    row("eight records", kCrossFile + "5\r\n", "text follows line 7");
    row("text after the last line end", kCrossFile + "x", "text follows line 7");
    row("blank line after line 7", kCrossFile + "\r\n", "text follows line 7");
    row("CR only", joined(crossLines(), "\r"), "line 1 has a carriage return without a line feed");
    row("CR inside a number", joined(crossLines(5, "2\r0")),
        "line 5 has a carriage return without a line feed");
    row("half a line end at the end", kCrossFile.chopped(1),
        "line 7 has a carriage return without a line feed");

    row("no quotes", joined(crossLines(1, "Runic Cross")), "line 1 is not a quoted name");
    row("blank before the quote", joined(crossLines(1, " \"Runic Cross\"")),
        "line 1 is not a quoted name");
    row("unterminated quote", joined(crossLines(1, "\"Runic Cross")),
        "the name on line 1 has no closing quote");
    row("lone quote", joined(crossLines(1, "\"")), "the name on line 1 has no closing quote");
    row("text after the closing quote", joined(crossLines(1, "\"Runic\" Cross")),
        "line 1 has text after the quoted name");

    row("70000", joined(crossLines(3, "70000")), "line 3 is outside -32768 to 32767");
    row("-40000", joined(crossLines(6, "-40000")), "line 6 is outside -32768 to 32767");
    row("just above", joined(crossLines(2, "32768")), "line 2 is outside -32768 to 32767");
    row("just below", joined(crossLines(7, "-32769")), "line 7 is outside -32768 to 32767");
    // Would wrap around to 12 if the digits were gathered into a 64-bit number.
    row("huge number", joined(crossLines(4, "18446744073709551628")),
        "line 4 is outside -32768 to 32767");
    row("thousands of digits", joined(crossLines(4, QByteArray(5000, '9'))),
        "line 4 is outside -32768 to 32767");

    row("word", joined(crossLines(4, "Tiwaz")), "line 4 is not a number");
    row("empty line", joined(crossLines(2, "")), "line 2 is not a number");
    row("blanks only", joined(crossLines(3, " \t ")), "line 3 is not a number");
    row("plus sign", joined(crossLines(4, "+5")), "line 4 is not a number");
    row("leading zero", joined(crossLines(5, "07")), "line 5 is not a number");
    row("minus zero", joined(crossLines(6, "-0")), "line 6 is not a number");
    row("lone minus", joined(crossLines(7, "-")), "line 7 is not a number");
    row("two numbers", joined(crossLines(2, "1 2")), "line 2 is not a number");
    row("decimal point", joined(crossLines(3, "1.0")), "line 3 is not a number");
    row("vertical tab is no blank", joined(crossLines(4, "\v4")), "line 4 is not a number");
    row("first fault wins", joined(crossLines(3, "x")) + "extra\r\n", "line 3 is not a number");

    row("name too long", joined(crossLines(1, '"' + QByteArray(kMaxIdentifierSize + 1, 'n') + '"')),
        "the name on line 1 is longer than 1024 characters");

    row("NUL byte", joined(crossLines(1, QByteArray("\"Runic\0Cross\"", 13))),
        "the file contains a NUL byte");
    row("a 1 MiB line", joined(crossLines(1, '"' + QByteArray(1 << 20, 'r') + '"')),
        "the file is larger than 64 KiB");
    row("one byte past the limit", QByteArray(kMaxSpreadFileSize + 1, '1'),
        "the file is larger than 64 KiB");
}

void TestIo::rejectsBadContent() {
    QFETCH(QByteArray, bytes);
    QFETCH(QString, reason);
    QCOMPARE(reasonOf(readSpreadFile(bytes)), reason);
}

void TestIo::boundedReadTakesTheWholeFile_data() {
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("path");  // none: a file of `bytes` written for the test
    QTest::newRow("empty") << QByteArray() << QString();
    QTest::newRow("fixture") << kCrossFile << QString();
    QByteArray largest(kMaxSpreadFileSize, 'x');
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
        QCOMPARE(QFileInfo(path).size(), 0);
    }
    const auto read = readSpreadFileBytes(path);
    QCOMPARE(reasonOf(read), QString());
    QCOMPARE(std::get<QByteArray>(read), bytes);
}

void TestIo::boundedReadRefuses_data() {
    QTest::addColumn<Place>("place");
    QTest::addColumn<QString>("reason");
    QTest::newRow("folder") << Place::Folder << QStringLiteral("it is a folder, not a file");
    QTest::newRow("FIFO") << Place::Fifo << QStringLiteral("it is not a regular file");
    QTest::newRow("/dev/zero") << Place::Device << QStringLiteral("it is not a regular file");
    QTest::newRow("over 64 KiB") << Place::Oversized
                                 << QStringLiteral("the file is larger than 64 KiB");
    // Its size on disk is 0; what it gives is over 100 KiB.
    QTest::newRow("over 64 KiB, size on disk understated")
        << Place::OversizedUnderstated << QStringLiteral("the file is larger than 64 KiB");
    QTest::newRow("unreadable") << Place::Unreadable
                                << QStringLiteral("permission to read the file is denied");
    QTest::newRow("missing") << Place::Missing << QStringLiteral("the file does not exist");
}

void TestIo::boundedReadRefuses() {
    QFETCH(Place, place);
    QFETCH(QString, reason);
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    QString path = dir.filePath(QStringLiteral("cast.spd"));
    std::vector<void*> mappings;
    switch (place) {
        case Place::Folder:
            path = dir.path();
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
            QCOMPARE(QFileInfo(path).size(), 0);
            for (int i = 0; i < 2000; ++i) {
                void* page = ::mmap(nullptr, 4096, i % 2 == 0 ? PROT_READ : PROT_NONE,
                                    MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
                QVERIFY(page != MAP_FAILED);
                mappings.push_back(page);
            }
            break;
        case Place::Unreadable:
            if (isRoot()) {
                QSKIP("root reads a file whatever its mode says");
            }
            QVERIFY(writeFile(path, kCrossFile));
            QVERIFY(QFile::setPermissions(path, {}));
            break;
        case Place::Missing:
            break;
    }
    const auto read = readSpreadFileBytes(path);
    for (void* page : mappings) {
        ::munmap(page, 4096);
    }
    QCOMPARE(reasonOf(read), reason);
}

void TestIo::saveReplacesTheEarlierFile() {
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString path = dir.filePath(QStringLiteral("cast.spd"));
    QVERIFY(writeFile(path, QByteArray(200, 'x')));

    // A shorter file over a longer one must not keep the old tail, and saving again changes
    // nothing.
    for (int time = 0; time < 2; ++time) {
        QCOMPARE(saveSpreadFile(path, writeSpreadFile(QStringLiteral("Runic Cross"), kCrossSlots)),
                 std::nullopt);
        QCOMPARE(contentsOf(path), kCrossFile);
        QCOMPARE(entriesOf(dir.path()), QStringList{QStringLiteral("cast.spd")});
    }
}

void TestIo::failedSaveKeepsTheEarlierFile_data() {
    QTest::addColumn<SaveTrap>("trap");
    QTest::newRow("read-only folder") << SaveTrap::ReadOnlyFolder;
    QTest::newRow("read-only file") << SaveTrap::ReadOnlyFile;
    // These two fail for root as well.
    QTest::newRow("folder in the way") << SaveTrap::FolderInTheWay;
    QTest::newRow("file used as a folder") << SaveTrap::FileAsFolder;
}

void TestIo::failedSaveKeepsTheEarlierFile() {
    QFETCH(SaveTrap, trap);
    if ((trap == SaveTrap::ReadOnlyFolder || trap == SaveTrap::ReadOnlyFile) && isRoot()) {
        QSKIP("root writes whatever the modes say");
    }
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString folder = dir.filePath(QStringLiteral("spreads"));
    QVERIFY(QDir().mkdir(folder));
    // The file that must come through untouched, and the path the save aims at.
    const QString earlier = folder + QStringLiteral("/cast.spd");
    QString target = earlier;
    QVERIFY(writeFile(earlier, kCrossFile));

    switch (trap) {
        case SaveTrap::ReadOnlyFolder:
            QVERIFY(QFile::setPermissions(folder, QFile::ReadOwner | QFile::ExeOwner));
            break;
        case SaveTrap::ReadOnlyFile:
            QVERIFY(QFile::setPermissions(earlier, QFile::ReadOwner));
            break;
        case SaveTrap::FolderInTheWay:
            target = folder;
            break;
        case SaveTrap::FileAsFolder:
            target = earlier + QStringLiteral("/cast.spd");
            break;
    }
    const QStringList entries = entriesOf(folder);

    const auto reason = saveSpreadFile(
        target, writeSpreadFile(QStringLiteral("Odins Rune"), CastSlots{7, 0, 0, 0, 0, 0}));
    QVERIFY(QFile::setPermissions(folder, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));
    QVERIFY(reason.has_value());
    QVERIFY(!reason->isEmpty());
    QCOMPARE(contentsOf(earlier), kCrossFile);
    QCOMPARE(entriesOf(folder), entries);
}

void TestIo::saveCutShortBySizeLimitKeepsTheEarlierFile() {
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString path = dir.filePath(QStringLiteral("cast.spd"));
    QVERIFY(writeFile(path, kCrossFile));
    const QByteArray longer = writeSpreadFile(QStringLiteral("Three Life Spread"),
                                              CastSlots{-32768, -32768, -32768, 1, 2, 3});
    QVERIFY(longer.size() > kCrossFile.size());

    int channel[2];
    QCOMPARE(::pipe(channel), 0);
    const pid_t child = ::fork();
    QVERIFY(child >= 0);
    if (child == 0) {
        // Past the limit write() then fails with EFBIG instead of the process being killed.
        ::signal(SIGXFSZ, SIG_IGN);
        const rlimit limit{20, 20};
        ::setrlimit(RLIMIT_FSIZE, &limit);
        const auto reason = saveSpreadFile(path, longer);
        const QByteArray text = reason ? reason->toUtf8() : QByteArray();
        [[maybe_unused]] const auto written = ::write(channel[1], text.constData(), text.size());
        ::_exit(reason ? 0 : 1);
    }
    ::close(channel[1]);
    QByteArray reported;
    char buffer[256];
    for (ssize_t count; (count = ::read(channel[0], buffer, sizeof buffer)) > 0;) {
        reported.append(buffer, count);
    }
    ::close(channel[0]);
    int status = 0;
    QCOMPARE(::waitpid(child, &status, 0), child);

    QVERIFY2(WIFEXITED(status), "the saving process crashed");
    QVERIFY2(WEXITSTATUS(status) == 0, "the save reported success");
    QVERIFY(!reported.isEmpty());
    QCOMPARE(contentsOf(path), kCrossFile);
    QCOMPARE(entriesOf(dir.path()), QStringList{QStringLiteral("cast.spd")});
}

QTEST_GUILESS_MAIN(TestIo)
#include "test_io.moc"
