#include "core/built_in_text.h"

#include <QFile>

namespace skelmora {

QByteArray readBuiltIn(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        return {};
    }
    return file.readAll();
}

}  // namespace skelmora
