// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/toolkit/file_dialogs.h"

#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QIdentityProxyModel>
#include <QPixmap>

namespace skelmora {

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

namespace {

// Qt's file list makes a new blank picture for the title of its names column at every paint, to
// line the title up with the names under it. Qt's styles cache each picture they draw under the
// picture's own identity, so every opening of the dialog left more of them behind in the
// application's pixmap cache. The list's titles here come with the first such picture, kept for
// all dialogs.
class OneTitlePicture final : public QIdentityProxyModel {
public:
    OneTitlePicture(QIcon& kept, QObject* parent) : QIdentityProxyModel(parent), kept_(kept) {}

    QVariant headerData(int section, Qt::Orientation orientation, int role) const override {
        QVariant own = QIdentityProxyModel::headerData(section, orientation, role);
        if (role != Qt::DecorationRole || !own.canConvert<QPixmap>()) {
            return own;
        }
        if (kept_.isNull()) {
            kept_ = QIcon(qvariant_cast<QPixmap>(own));
        }
        return kept_;
    }

private:
    QIcon& kept_;
};

}  // namespace

QString QtFileDialogs::openFileName(const FileDialogRequest& request) {
    return run(request, false);
}

QString QtFileDialogs::saveFileName(const FileDialogRequest& request) {
    return run(request, true);
}

QString QtFileDialogs::run(const FileDialogRequest& request, bool save) {
    QFileDialog dialog(parent_, request.title);
    dialog.setProxyModel(new OneTitlePicture(titlePicture_, &dialog));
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
