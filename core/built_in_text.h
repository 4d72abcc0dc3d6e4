#pragma once

#include <QByteArray>
#include <QString>
#include <string_view>

namespace skelmora {

// The catalogues' fixed texts are plain ASCII.
inline QString toQString(std::string_view text) {
    return QString::fromLatin1(text.data(), static_cast<qsizetype>(text.size()));
}

// The bytes of a resource compiled into the program; empty when there is none at `path`.
QByteArray readBuiltIn(const QString& path);

}  // namespace skelmora
