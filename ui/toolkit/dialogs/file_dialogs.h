// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>
#include <QIcon>
#include <QSize>
#include <QString>
#include <QStringList>
#include <functional>

class QWidget;

namespace skelmora {

struct FileDialogRequest {
    QString title;
    // Pairs of description and pattern separated by '|': "All Files|*.*|Spread Files|*.spd".
    QString filter;
    // 1 selects the first pair.
    int filterIndex = 1;
    // Added by the Save dialog (only) to a name typed without one, without its dot: "spd".
    QString defaultSuffix = {};
    // The name the dialog starts with; empty for none.
    QString fileName = {};
    // What is done with the name chosen, run while the dialog is still open so that a message
    // it shows comes up over the dialog; the dialog closes once it returns. A screen reader
    // passes over a message that comes up the moment a dialog goes.
    std::function<void(const QString& name)> onChosen = {};
};

// Standard Open and Save dialogs; an empty name means the user cancelled. The Open dialog also
// returns a typed name that does not exist, for the caller to say so; the Save dialog asks before
// replacing a file. Each dialog starts in the folder of the last name chosen in either, or in the
// working folder before any, and as the last one was left (its view, its columns, its size, the
// folders visited); nothing of it outlives the object.
class FileDialogs {
public:
    virtual ~FileDialogs() = default;
    virtual QString openFileName(const FileDialogRequest& request) = 0;
    virtual QString saveFileName(const FileDialogRequest& request) = 0;
};

// The filter pairs in Qt's form, one string per pair: "All Files (*)", "Spread Files (*.spd)".
// "*.*" becomes "*": Qt's "*.*" would match only names with a dot.
QStringList qtNameFilters(const QString& filter);

class QtFileDialogs final : public FileDialogs {
public:
    explicit QtFileDialogs(QWidget* parent = nullptr) : parent_(parent) {}
    QString openFileName(const FileDialogRequest& request) override;
    QString saveFileName(const FileDialogRequest& request) override;

private:
    QString run(const FileDialogRequest& request, bool save);

    QWidget* parent_;
    QString lastFolder_;
    // Kept here, and nowhere else, for the dialogs that follow (see keepNoQtSettings()).
    QByteArray state_;
    QSize size_;
    // The blank picture every dialog's list lines its names column's title up with.
    QIcon titlePicture_;
};

}  // namespace skelmora
