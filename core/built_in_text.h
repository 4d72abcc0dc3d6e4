// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>
#include <string_view>

namespace skelmora {

// The catalogues' fixed texts are plain ASCII.
inline QString toQString(std::string_view text) {
    return QString::fromLatin1(text.data(), static_cast<qsizetype>(text.size()));
}

// A text compiled into the program, stored as UTF-8; empty when there is none at `path`.
QString readBuiltInText(const QString& path);

}  // namespace skelmora
