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
    QMimeType type;  // none for a folder
};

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
        return {Kind::PlainFile, typeByName(info.fileName())};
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
        case Kind::Other:
            break;
    }
    return nameOf(entry.type);
}

QString fileTypeByName(const QString& fileName) {
    return nameOf(typeByName(fileName));
}

}  // namespace skelmora
