// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/built_in_text.h"

#include <QFile>

namespace skelmora {

// Reads the whole file at once; a failed open and an empty file both give an empty string.
QString readBuiltInText(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        return {};
    }
    return QString::fromUtf8(file.readAll());
}

}  // namespace skelmora
