// SPDX-License-Identifier: GPL-3.0-or-later
#include <QApplication>

#include "app/program.h"
#include "app/start_up.h"
#include "core/random_source.h"
#include "ui/toolkit/dialogs/file_dialogs.h"
#include "ui/toolkit/dialogs/message_box.h"
#include "ui/toolkit/printing/page_printer.h"

// Builds the platform services on the stack, lends them to the object that owns the windows, and
// returns the event loop's exit code.
int main(int argc, char* argv[]) {
    skelmora::setUpProcess();
    QApplication application(argc, argv);
    skelmora::setUpProgram();

    skelmora::QtMessageBox messages;
    skelmora::QtFileDialogs files;
    skelmora::DefaultPrinter printer;
    skelmora::ClockRandomSource random;

    // Declared last and so destroyed first: its destructor unloads windows while the services and
    // the QApplication still exist.
    skelmora::Program program({messages, files, printer, random});
    program.start();
    // The program ends with its last window.
    return QApplication::exec();
}
