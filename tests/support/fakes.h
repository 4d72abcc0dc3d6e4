// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QStringList>
#include <array>
#include <functional>
#include <map>
#include <vector>

#include "tests/support/scripted_random_source.h"
#include "ui/main/services.h"
#include "ui/toolkit/dialogs/file_dialogs.h"
#include "ui/toolkit/dialogs/message_box.h"
#include "ui/toolkit/printing/page_printer.h"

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

// Answers every dialog with `nextName`, empty for a cancel, handing a name to the request's
// `onChosen` as the real dialog does. `whileShown` runs while a dialog is up, for a test that
// looks at the windows behind it.
class FakeFileDialogs final : public FileDialogs {
public:
    QString openFileName(const FileDialogRequest& request) override {
        return answer(request, false);
    }
    QString saveFileName(const FileDialogRequest& request) override {
        return answer(request, true);
    }
    QString nextName;
    std::function<void()> whileShown;
    std::vector<FileDialogRequest> requests;
    std::vector<bool> saves;

private:
    QString answer(const FileDialogRequest& request, bool save) {
        requests.push_back(request);
        saves.push_back(save);
        if (whileShown) {
            whileShown();
        }
        if (!nextName.isEmpty() && request.onChosen) {
            request.onChosen(nextName);
        }
        return nextName;
    }
};

// Keeps the pages it is given. Tests of what reaches paper pass them on to a real printer, such
// as a PDF file, whose answer is then the answer.
class FakePagePrinter final : public PagePrinter {
public:
    PrintResult print(const PrintJob& job) override {
        jobs.push_back(job.pages);
        titles << job.title;
        return passTo ? passTo->print(job) : result;
    }
    PrintResult result;
    PagePrinter* passTo = nullptr;
    std::vector<std::vector<PrintedPage>> jobs;
    QStringList titles;
};

// Records what the main window asks of the program's owner; a test that needs a request carried
// out gives it an action.
class FakeProgramWindows final : public ProgramWindows {
public:
    void viewRunes() override { record(QStringLiteral("viewRunes")); }
    void printSpread() override { record(QStringLiteral("printSpread")); }
    void showInfo() override { record(QStringLiteral("showInfo")); }
    void showAbout() override { record(QStringLiteral("showAbout")); }
    void exitProgram() override { record(QStringLiteral("exitProgram")); }
    void mainWindowClosing() override { record(QStringLiteral("mainWindowClosing")); }

    QStringList calls;
    // By the request's name, as in `calls`.
    std::map<QString, std::function<void()>> actions;

private:
    void record(const QString& call) {
        calls << call;
        if (const auto action = actions.find(call); action != actions.end()) {
            action->second();
        }
    }
};

// What the fake random source draws at every cast, slots 1 to 6, until a test scripts others.
inline constexpr std::array<int, 6> kFirstDraws{12, 3, 38, 20, 9, 27};

// All the doubles a window needs, in one place.
struct FakeServices {
    FakeMessageBox messages;
    FakeFileDialogs files;
    FakePagePrinter printer;
    ScriptedRandomSource random = ScriptedRandomSource::drawing(kFirstDraws);

    Services services() { return {messages, files, printer, random}; }
};

}  // namespace skelmora::testing
