// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/start_up.h"

#include <QApplication>
#include <csignal>

#include "app/app_id.h"
#include "core/built_in_text.h"
#include "core/spread_catalogue.h"
#include "ui/toolkit/controls/fonts.h"
#include "ui/toolkit/controls/pictures.h"
#include "ui/toolkit/desktop/qt_settings.h"

namespace skelmora {

void setUpProcess() {
    // A file size limit (ulimit -f) would otherwise end the program in the middle of a save; with
    // the signal ignored the write fails, the save says why and the cast is still there.
    std::signal(SIGXFSZ, SIG_IGN);
}

void setUpProgram() {
    // Also the message boxes' title. A display name of its own would be added to every caption.
    QApplication::setApplicationName(toQString(kProgramName));
    // Lets a Wayland compositor match the window to the desktop entry and its icon.
    QGuiApplication::setDesktopFileName(QString::fromLatin1(kAppId));
    // Every window, dialog and message box bears it, also under a window manager that does not
    // look for the icon of a dialog's owner or of the desktop entry.
    QApplication::setWindowIcon(loadIcon(QStringLiteral(":/icon/skelmora.ico")));
    keepNoQtSettings();
    installFontSubstitutions();
}

}  // namespace skelmora
