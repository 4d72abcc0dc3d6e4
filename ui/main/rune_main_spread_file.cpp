// SPDX-License-Identifier: GPL-3.0-or-later
// Saving the last cast to a spread file and loading one back.
#include <QFileInfo>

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
    getFileName_ =
        services_.files.saveFileName(getFile(QStringLiteral("Save Rune Spread"), getFileName_));
    if (getFileName_.isEmpty()) {
        return;
    }
    // The earlier file stays as it was unless the whole new one is on disk.
    const SaveOutcome saved = saveSpreadFile(getFileName_, writeSpreadFile(windowTitle(), slots_));
    if (saved.failure) {
        services_.messages.show(cannotSave(getFileName_, *saved.failure));
        return;
    }
    if (!saved.notKept.isEmpty()) {
        services_.messages.show(messageText(Message::SavedButNotKept)
                                    .arg(QFileInfo(getFileName_).fileName(), saved.notKept));
    }
    getFileName_.clear();
}

// DoStoreColors would show the reading panel only for DoClearRunes to hide it next, before anything
// is painted: each control shown asks the display where the pointer is, for nothing.
void RuneMain::LoadSpread() {
    restoreBaseColours();
    DoClearRunes();
    getFileName_ =
        services_.files.openFileName(getFile(QStringLiteral("Choose Rune Spread"), getFileName_));
    if (getFileName_.isEmpty()) {
        return;
    }
    // The whole file is read and checked before anything changes, so a bad one changes nothing.
    const auto bytes = readSpreadFileBytes(getFileName_);
    if (const auto* error = std::get_if<SpreadFileError>(&bytes)) {
        services_.messages.show(cannotLoad(getFileName_, *error));
        // Only a name that is not there is forgotten; the dialog offers any other again.
        if (error->kind == SpreadFileError::Kind::Missing) {
            getFileName_.clear();
        }
        return;
    }
    const SpreadFileReading reading = readSpreadFile(std::get<QByteArray>(bytes));
    if (const auto* error = std::get_if<SpreadFileError>(&reading)) {
        services_.messages.show(cannotLoad(getFileName_, *error));
        return;
    }
    const auto& content = std::get<SpreadFileContent>(reading);
    formtitle_ = content.identifier;
    slots_ = content.slots;
    getFileName_.clear();
    setWindowTitle(formtitle_);
    DoCastRunes();
    DoFixPositions();
}

}  // namespace skelmora
