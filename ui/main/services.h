// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

namespace skelmora {

class FileDialogs;
class MessageBox;
class PagePrinter;
class RandomSource;

// The platform services the windows use: the real ones in the program, doubles in tests.
struct Services {
    MessageBox& messages;
    FileDialogs& files;
    PagePrinter& printer;
    RandomSource& random;
};

// What the main window asks of the owner of the program's windows.
class ProgramWindows {
public:
    virtual ~ProgramWindows() = default;
    virtual void viewRunes() = 0;    // opens the rune viewer, modally
    virtual void printSpread() = 0;  // prints the current cast on the default printer
    virtual void showInfo() = 0;     // the splash window as an information window
    virtual void showAbout() = 0;
    virtual void exitProgram() = 0;
    // The main window is closing: the other windows close first.
    virtual void mainWindowClosing() = 0;
};

}  // namespace skelmora
