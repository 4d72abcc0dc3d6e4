// SPDX-License-Identifier: GPL-3.0-or-later
#include <QApplication>

#include "app/program.h"
#include "core/built_in_text.h"
#include "core/random_source.h"
#include "ui/toolkit/file_dialogs.h"
#include "ui/toolkit/fonts.h"
#include "ui/toolkit/message_box.h"
#include "ui/toolkit/page_printer.h"

int main(int argc, char* argv[]) {
    QApplication application(argc, argv);
    // Also the message boxes' title. A display name of its own would be added to every caption.
    QApplication::setApplicationName(skelmora::toQString(skelmora::kProgramName));
    // Lets a Wayland compositor match the window to the desktop entry and its icon.
    QGuiApplication::setDesktopFileName(QStringLiteral("io.github.skelmora.Skelmora"));
    skelmora::installFontSubstitutions();

    skelmora::QtMessageBox messages;
    skelmora::QtFileDialogs files;
    skelmora::DefaultPrinter printer;
    skelmora::ClockRandomSource random;

    skelmora::Program program({messages, files, printer, random});
    program.start();
    // The program ends with its last window.
    return QApplication::exec();
}
