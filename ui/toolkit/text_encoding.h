#pragma once

#include <QByteArrayView>
#include <QString>

namespace skelmora {

// The built-in help texts are single-byte Windows-1252; Qt's own converters only cover Latin-1,
// which differs in 0x80..0x9F.
QString decodeWindows1252(QByteArrayView bytes);

}  // namespace skelmora
