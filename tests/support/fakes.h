// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QStringList>
#include <vector>

#include "tests/support/scripted_random_source.h"
#include "ui/main/services.h"
#include "ui/toolkit/file_dialogs.h"
#include "ui/toolkit/message_box.h"
#include "ui/toolkit/page_printer.h"

namespace skelmora::testing {

class FakeMessageBox final : public MessageBox {
public:
    void show(const QString& text) override { shown << text; }
    bool ask(const QString& text) override {
        asked << text;
        return answer;
    }
    QStringList shown;
    QStringList asked;
    bool answer = false;  // what the user answers every question
};

class FakeFileDialogs final : public FileDialogs {
public:
    QString openFileName(const FileDialogRequest& request) override {
        requests.push_back(request);
        saves.push_back(false);
        return nextName;
    }
    QString saveFileName(const FileDialogRequest& request) override {
        requests.push_back(request);
        saves.push_back(true);
        return nextName;
    }
    QString nextName;
    std::vector<FileDialogRequest> requests;
    std::vector<bool> saves;
};

// Keeps the pages it is given; tests of what reaches paper print to a PDF file instead.
class FakePagePrinter final : public PagePrinter {
public:
    PrintResult print(std::span<const PrintedPage> pages) override {
        jobs.emplace_back(pages.begin(), pages.end());
        return result;
    }
    PrintResult result;
    std::vector<std::vector<PrintedPage>> jobs;
};

class FakeProgramWindows final : public ProgramWindows {
public:
    void viewRunes() override { calls << QStringLiteral("viewRunes"); }
    void printSpread() override { calls << QStringLiteral("printSpread"); }
    void showInfo() override { calls << QStringLiteral("showInfo"); }
    void showAbout() override { calls << QStringLiteral("showAbout"); }
    void exitProgram() override { calls << QStringLiteral("exitProgram"); }
    void mainWindowClosing() override { calls << QStringLiteral("mainWindowClosing"); }
    QStringList calls;
};

// All the doubles a window needs, in one place.
struct FakeServices {
    FakeMessageBox messages;
    FakeFileDialogs files;
    FakePagePrinter printer;
    ScriptedRandomSource random = ScriptedRandomSource::drawing({12, 3, 38, 20, 9, 27});

    Services services() { return {messages, files, printer, random}; }
};

}  // namespace skelmora::testing
