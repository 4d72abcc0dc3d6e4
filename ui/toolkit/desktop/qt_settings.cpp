// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/toolkit/desktop/qt_settings.h"

#include <QSettings>

namespace skelmora {

void keepNoQtSettings() {
    // Below /dev/null, which is no folder: nothing can be read there, and no one, root included,
    // can make a file or a folder there, so the dialog's write fails without a word. A folder of
    // the run's own would do as well until the program is killed or its display goes, which
    // leaves the folder behind with the names of the folders the user visited; the dialog cannot
    // be told not to save.
    const QString nowhere = QStringLiteral("/dev/null");
    for (const QSettings::Format format : {QSettings::NativeFormat, QSettings::IniFormat}) {
        for (const QSettings::Scope scope : {QSettings::UserScope, QSettings::SystemScope}) {
            QSettings::setPath(format, scope, nowhere);
        }
    }
}

}  // namespace skelmora
