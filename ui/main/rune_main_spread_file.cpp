// SPDX-License-Identifier: GPL-3.0-or-later
// Saving the last cast to a spread file and loading one back.
#include <QFileInfo>
#include <optional>
#include <utility>

#include "core/messages.h"
#include "io/spread_file.h"
#include "ui/main/rune_main.h"
#include "ui/toolkit/dialogs/file_dialogs.h"
#include "ui/toolkit/dialogs/message_box.h"

namespace skelmora {
namespace {

FileDialogRequest getFile(const QString& title, const QString& fileName) {
    return {title, QStringLiteral("All Files|*.*|Spread Files|*.spd"), 2, QStringLiteral("spd"),
            fileName};
}

QString cannotSave(const QString& path, const QString& reason) {
    return messageText(Message::NotSaved).arg(QFileInfo(path).fileName(), reason);
}

QString cannotLoad(const QString& path, const SpreadFileError& error) {
    switch (error.kind) {
        case SpreadFileError::Kind::Missing:
            return messageText(Message::Missing);
        case SpreadFileError::Kind::Unreadable:
            return messageText(Message::Unreadable).arg(QFileInfo(path).fileName(), error.reason);
        case SpreadFileError::Kind::NotASpreadFile:
            break;
    }
    if (const std::optional<QString> copy = earlierCopyLeftBeside(path)) {
        return messageText(Message::NotASpreadFileCopyKept)
            .arg(QFileInfo(path).fileName(), error.reason, *copy);
    }
    return messageText(Message::NotASpreadFile).arg(QFileInfo(path).fileName(), error.reason);
}

}  // namespace

void RuneMain::SaveSpread() {
    if (!CurrentSpread()) {
        return;
    }
    if (slots_.r1 == 0) {
        services_.messages.show(messageText(Message::CastFirst));
        return;
    }
    bool saved = false;
    FileDialogRequest request = getFile(QStringLiteral("Save Rune Spread"), getFileName_);
    request.onChosen = [&](const QString& name) {
        // The earlier file stays as it was unless the whole new one is on disk.
        const SaveOutcome outcome = saveSpreadFile(name, writeSpreadFile(windowTitle(), slots_));
        if (outcome.failure) {
            services_.messages.show(cannotSave(name, *outcome.failure));
            return;
        }
        if (!outcome.notKept.isEmpty()) {
            services_.messages.show(messageText(Message::SavedButNotKept)
                                        .arg(QFileInfo(name).fileName(), outcome.notKept));
        }
        saved = true;
    };
    getFileName_ = services_.files.saveFileName(request);
    if (saved) {
        getFileName_.clear();
    }
}

// DoStoreColors would show the reading panel only for DoClearRunes to hide it next, before anything
// is painted: each control shown asks the display where the pointer is, for nothing.
void RuneMain::LoadSpread() {
    restoreBaseColours();
    DoClearRunes();
    std::optional<SpreadFileContent> loaded;
    bool missing = false;
    FileDialogRequest request = getFile(QStringLiteral("Choose Rune Spread"), getFileName_);
    request.onChosen = [&](const QString& name) {
        // The whole file is read and checked before anything changes, so a bad one changes
        // nothing.
        const auto bytes = readSpreadFileBytes(name);
        if (const auto* error = std::get_if<SpreadFileError>(&bytes)) {
            missing = error->kind == SpreadFileError::Kind::Missing;
            services_.messages.show(cannotLoad(name, *error));
            return;
        }
        SpreadFileReading reading = readSpreadFile(std::get<QByteArray>(bytes));
        if (const auto* error = std::get_if<SpreadFileError>(&reading)) {
            services_.messages.show(cannotLoad(name, *error));
            return;
        }
        loaded = std::get<SpreadFileContent>(std::move(reading));
    };
    getFileName_ = services_.files.openFileName(request);
    if (getFileName_.isEmpty()) {
        return;
    }
    // Only a name that is not there is forgotten; the dialog offers any other again.
    if (!loaded) {
        if (missing) {
            getFileName_.clear();
        }
        return;
    }
    formtitle_ = loaded->identifier;
    slots_ = loaded->slots;
    getFileName_.clear();
    setWindowTitle(formtitle_);
    DoCastRunes();
    DoFixPositions();
}

}  // namespace skelmora
