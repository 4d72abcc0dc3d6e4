// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/toolkit/file_dialogs.h"

#include <unistd.h>

#include <QDir>
#include <QFileDialog>
#include <QFileInfo>

namespace skelmora {
namespace {

// Qt's dialog does nothing at all when a new name is longer than the folder takes; this one
// hands the name back, so that the caller can say why the file cannot be made.
class NameReturningDialog final : public QFileDialog {
public:
    using QFileDialog::QFileDialog;

    void accept() override {
        const QStringList chosen = selectedFiles();
        if (chosen.size() == 1 && !QFileInfo::exists(chosen.front())) {
            const QFileInfo name(chosen.front());
            const long longest =
                ::pathconf(QFile::encodeName(name.path()).constData(), _PC_NAME_MAX);
            if (longest >= 0 && QFile::encodeName(name.fileName()).size() > longest) {
                QDialog::accept();
                return;
            }
        }
        QFileDialog::accept();
    }
};

}  // namespace

QStringList qtNameFilters(const QString& filter) {
    const QStringList parts = filter.split(QLatin1Char('|'));
    QStringList filters;
    for (qsizetype i = 0; i + 1 < parts.size(); i += 2) {
        QString pattern = parts[i + 1];
        if (pattern == QLatin1String("*.*")) {
            pattern = QStringLiteral("*");
        }
        filters << QStringLiteral("%1 (%2)").arg(parts[i], pattern);
    }
    return filters;
}

QString QtFileDialogs::openFileName(const FileDialogRequest& request) {
    return run(request, false);
}

QString QtFileDialogs::saveFileName(const FileDialogRequest& request) {
    return run(request, true);
}

QString QtFileDialogs::run(const FileDialogRequest& request, bool save) {
    NameReturningDialog dialog(parent_, request.title);
    dialog.setAcceptMode(save ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
    // A typed name that does not exist comes back, so that Load can say so itself.
    dialog.setFileMode(QFileDialog::AnyFile);
    // Qt would add it to a name typed into the Open dialog too, hiding files without it.
    if (save) {
        dialog.setDefaultSuffix(request.defaultSuffix);
    }
    const QStringList filters = qtNameFilters(request.filter);
    dialog.setNameFilters(filters);
    if (request.filterIndex >= 1 && request.filterIndex <= filters.size()) {
        dialog.selectNameFilter(filters[request.filterIndex - 1]);
    }
    // Set every time: left to itself, Qt starts in a folder it keeps for all its programs.
    dialog.setDirectory(lastFolder_.isEmpty() ? QDir::currentPath() : lastFolder_);
    if (!request.fileName.isEmpty()) {
        dialog.selectFile(request.fileName);
    }
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) {
        return {};
    }
    const QString chosen = dialog.selectedFiles().constFirst();
    // A typed name may lie in a folder that is not there; the dialog's own folder then stays.
    const QFileInfo folder(QFileInfo(chosen).absolutePath());
    lastFolder_ = folder.isDir() ? folder.absoluteFilePath() : dialog.directory().absolutePath();
    return chosen;
}

}  // namespace skelmora
