#include <QApplication>

#include "core/random_source.h"
#include "ui/main/rune_main.h"
#include "ui/toolkit/file_dialogs.h"
#include "ui/toolkit/fonts.h"
#include "ui/toolkit/message_box.h"
#include "ui/toolkit/page_printer.h"
#include "ui/toolkit/window_slot.h"

int main(int argc, char* argv[]) {
    QApplication application(argc, argv);
    QApplication::setApplicationName(QString::fromLatin1(skelmora::kProgramTitle));
    skelmora::installFontSubstitutions();

    skelmora::QtMessageBox messages;
    skelmora::QtFileDialogs files;
    skelmora::QtPagePrinter printer;
    skelmora::ClockRandomSource random;

    skelmora::WindowSlot<skelmora::RuneMain> runeMain([&] {
        return new skelmora::RuneMain({messages, files, printer, random});
    });
    runeMain.get().showMaximized();
    // The program ends with its last window.
    return QApplication::exec();
}
