// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/toolkit/dialogs/file_types.h"

#include <sys/stat.h>

#include <QFile>
#include <QFileInfo>
#include <QMimeDatabase>

namespace skelmora {
namespace {

enum class Kind { Root, Folder, PlainFile, Other };

struct Entry {
    Kind kind;
    QMimeType type;       // none for a folder
    bool spread = false;  // the program's own file type
};

// The program's own type, as its package declares it for the system (application/x-rune-spread):
// named here too, since run from the build the system's database knows only a Speedo font there.
constexpr char kSpreadSuffix[] = ".spd";
constexpr char kSpreadName[] = "Rune spread";
constexpr char kSpreadIcon[] = "text-x-generic";

bool isSpread(const QString& fileName) {
    // Names are matched as the system's database matches them, in any letter case.
    return fileName.endsWith(QLatin1String(kSpreadSuffix), Qt::CaseInsensitive);
}

QMimeType typeByName(const QString& fileName) {
    const QMimeDatabase types;
    // Only the patterns of the names: nothing is opened. Of equal matches the heaviest come
    // first.
    const QList<QMimeType> byName = types.mimeTypesForFileName(fileName);
    return byName.isEmpty() ? QMimeType() : byName.constFirst();
}

// stat() tells a folder, a plain file and the rest apart without opening anything; a FIFO, a
// device or a socket has a type of its own, whatever its name.
Entry entryOf(const QFileInfo& info) {
    if (info.isRoot()) {
        return {Kind::Root, {}};
    }
    struct stat status {};
    if (::stat(QFile::encodeName(info.absoluteFilePath()).constData(), &status) != 0) {
        // A link to nothing, or a name gone since it was listed.
        return {Kind::Other, QMimeDatabase().mimeTypeForName(QStringLiteral("inode/symlink"))};
    }
    if (S_ISDIR(status.st_mode)) {
        return {Kind::Folder, {}};
    }
    if (S_ISREG(status.st_mode)) {
        return {Kind::PlainFile, typeByName(info.fileName()), isSpread(info.fileName())};
    }
    const char* special = S_ISCHR(status.st_mode)    ? "inode/chardevice"
                          : S_ISBLK(status.st_mode)  ? "inode/blockdevice"
                          : S_ISFIFO(status.st_mode) ? "inode/fifo"
                                                     : "inode/socket";
    return {Kind::Other, QMimeDatabase().mimeTypeForName(QString::fromLatin1(special))};
}

QString nameOf(const QMimeType& type) {
    if (!type.isValid() || type.comment().isEmpty()) {
        return QStringLiteral("File");
    }
    return type.comment();
}

}  // namespace

QIcon FileTypesByName::icon(const QFileInfo& info) const {
    const Entry entry = entryOf(info);
    switch (entry.kind) {
        case Kind::Root:
            return icon(Drive);
        case Kind::Folder:
            return icon(Folder);
        case Kind::PlainFile:
            if (entry.spread) {
                return QIcon::fromTheme(QLatin1String(kSpreadIcon), icon(File));
            }
            if (entry.type.isValid()) {
                return QIcon::fromTheme(entry.type.iconName(),
                                        QIcon::fromTheme(entry.type.genericIconName(), icon(File)));
            }
            return icon(File);
        case Kind::Other:
            break;
    }
    return icon(File);
}

QString FileTypesByName::type(const QFileInfo& info) const {
    const Entry entry = entryOf(info);
    switch (entry.kind) {
        case Kind::Root:
            return QStringLiteral("Drive");
        case Kind::Folder:
            return QStringLiteral("Folder");
        case Kind::PlainFile:
            if (entry.spread) {
                return QLatin1String(kSpreadName);
            }
            break;
        case Kind::Other:
            break;
    }
    return nameOf(entry.type);
}

QString fileTypeByName(const QString& fileName) {
    return isSpread(fileName) ? QLatin1String(kSpreadName) : nameOf(typeByName(fileName));
}

}  // namespace skelmora
