// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QFileIconProvider>
#include <QString>

namespace skelmora {

// The icon and the type name of each file that the file dialog lists, told from its name and its
// kind alone, never from what it holds. Qt's own provider opens a file whose name does not settle
// its type and reads the start of it, on the program's one thread: a file of /proc or /sys that
// never answers (/proc/kmsg, as root) or one on a stalled network share then holds the listing,
// and the whole program with it, for good.
class FileTypesByName final : public QFileIconProvider {
public:
    using QFileIconProvider::icon;
    QIcon icon(const QFileInfo& info) const override;
    QString type(const QFileInfo& info) const override;
};

// The type the dialog names for a plain file called `fileName`, wherever it is.
QString fileTypeByName(const QString& fileName);

}  // namespace skelmora
