// SPDX-License-Identifier: GPL-3.0-or-later
// The names by which a desktop ties the running program to its menu entry, its icon and its
// software-centre page agree: the desktop file name the program gives (a Wayland window's app id)
// names the entry and the metadata, and the class Qt gives its X windows is the entry's
// StartupWMClass.
#include <QApplication>
#include <QFile>
#include <QRegularExpression>
#include <QTest>

#include "app/start_up.h"

namespace {

QString packagingFile(const QString& name) {
    QFile file(QStringLiteral(SKELMORA_SOURCE_DIR "/packaging/") + name);
    if (!file.open(QIODevice::ReadOnly)) {
        return {};
    }
    return QString::fromUtf8(file.readAll());
}

QString captured(const QString& text, const QString& pattern) {
    return QRegularExpression(pattern, QRegularExpression::MultilineOption).match(text).captured(1);
}

}  // namespace

class TestDesktopNames : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { skelmora::setUpProgram(); }
    void theWindowsNameTheirMenuEntry();
    void theMetadataNamesTheSameEntry();
};

void TestDesktopNames::theWindowsNameTheirMenuEntry() {
    const QString name = QGuiApplication::desktopFileName();
    QVERIFY(!name.isEmpty());
    // Reverse DNS in lower case, as AppStream has ids.
    QVERIFY2(QRegularExpression(QStringLiteral("^[a-z][a-z0-9]*(\\.[a-z][a-z0-9_]*){2,}$"))
                 .match(name)
                 .hasMatch(),
             qPrintable(name));
    const QString entry = packagingFile(name + QStringLiteral(".desktop.in"));
    QVERIFY2(!entry.isEmpty(), qPrintable(name + QStringLiteral(".desktop.in")));
    // Qt's X windows have the application's name for their class.
    QCOMPARE(captured(entry, QStringLiteral("^StartupWMClass=(.*)$")),
             QCoreApplication::applicationName());
}

void TestDesktopNames::theMetadataNamesTheSameEntry() {
    const QString name = QGuiApplication::desktopFileName();
    const QString metadata = packagingFile(name + QStringLiteral(".metainfo.xml"));
    QVERIFY2(!metadata.isEmpty(), qPrintable(name + QStringLiteral(".metainfo.xml")));
    QCOMPARE(captured(metadata, QStringLiteral("^  <id>([^<]*)</id>$")), name);
    QCOMPARE(captured(metadata, QStringLiteral("<launchable type=\"desktop-id\">([^<]*)<")),
             name + QStringLiteral(".desktop"));
}

QTEST_MAIN(TestDesktopNames)
#include "test_desktop_names.moc"
