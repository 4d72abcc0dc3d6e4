// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/toolkit/dialogs/file_dialogs.h"

#include <unistd.h>

#include <QApplication>
#include <QCompleter>
#include <QDateTime>
#include <QDir>
#include <QEvent>
#include <QFileDialog>
#include <QFileInfo>
#include <QHeaderView>
#include <QIdentityProxyModel>
#include <QLineEdit>
#include <QListView>
#include <QPixmap>
#include <QScreen>
#include <QStyleOptionViewItem>
#include <QTreeView>
#include <algorithm>
#include <optional>
#include <utility>

#include "ui/toolkit/desktop/accessibility.h"
#include "ui/toolkit/dialogs/file_types.h"

namespace skelmora {
namespace {

// The columns of the dialog's detail view, as Qt's file system model has them.
enum Column { NameColumn, SizeColumn, TypeColumn, DateColumn };

// The width a cell of `view` takes for `text`, as its delegate measures it.
int cellWidth(const QTreeView& view, const QString& text) {
    QStyleOptionViewItem option;
    option.initFrom(&view);
    option.font = view.font();
    option.fontMetrics = view.fontMetrics();
    option.features = QStyleOptionViewItem::HasDisplay;
    option.text = text;
    return view.style()->sizeFromContents(QStyle::CT_ItemViewItem, &option, QSize(), &view).width();
}

int widestCell(const QTreeView& view, const QStringList& texts) {
    int widest = 0;
    for (const QString& text : texts) {
        widest = std::max(widest, cellWidth(view, text));
    }
    return widest;
}

// Qt sizes the columns for texts of its own, "mp3Folder" and "10/29/81 02:02PM", and cuts the
// types and dates it shows ("Run…ead"). Each column gets the width of the widest text it can show
// here: sizes up to TiB, a date of every month at the widest time, and the types of folders and
// of the files the filters' patterns name, as the model writes them.
void fitColumns(QTreeView& view, const QStringList& patterns) {
    const QLocale locale = QLocale::system();
    QStringList sizes;
    for (qint64 unit = 1; unit <= (qint64{1} << 40); unit <<= 10) {
        sizes << locale.formattedDataSize(1023 * unit + unit * 999 / 1000);
    }
    QStringList dates;
    for (int month = 1; month <= 12; ++month) {
        dates << locale.toString(QDateTime(QDate(2000, month, 28), QTime(20, 58, 58)),
                                 QLocale::ShortFormat);
    }
    QStringList types{QStringLiteral("Folder"), fileTypeByName(QStringLiteral("file"))};
    for (const QString& pattern : patterns) {
        if (pattern.startsWith(QLatin1String("*.")) && pattern.size() > 2) {
            types << fileTypeByName(QStringLiteral("file") + pattern.mid(1));
        }
    }
    QHeaderView& header = *view.header();
    const auto fit = [&](Column column, const QStringList& texts) {
        const int width = std::max(header.sectionSizeHint(column), widestCell(view, texts));
        header.resizeSection(column, std::max(header.sectionSize(column), width));
    };
    fit(SizeColumn, sizes);
    fit(TypeColumn, types);
    fit(DateColumn, dates);
    fit(NameColumn, {});
}

// Widens the dialog as it is shown until its detail view holds every column beside a scroll bar,
// as far as the screen allows. Only once the dialog's parts have their places is it known how
// much is missing, and that is before the dialog is put in the middle of its owner and mapped.
class WidenToColumns final : public QObject {
public:
    WidenToColumns(QFileDialog& dialog, QTreeView& view) : dialog_(dialog), view_(view) {
        dialog.installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (watched == &dialog_ && event->type() == QEvent::Show) {
            dialog_.removeEventFilter(this);
            widen();
        }
        return false;
    }

private:
    void widen() {
        const QScreen* screen = dialog_.screen();
        const int available = screen ? screen->availableGeometry().width() : dialog_.width();
        // A few rounds, in case the view takes only part of what the dialog gains.
        for (int round = 0; round < 4; ++round) {
            const int needed =
                view_.header()->length() + 2 * view_.frameWidth() +
                view_.style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, &view_);
            const int missing = needed - view_.width();
            if (missing <= 0 || dialog_.width() >= available) {
                return;
            }
            dialog_.resize(std::min(dialog_.width() + missing, available), dialog_.height());
        }
    }

    QFileDialog& dialog_;
    QTreeView& view_;
};

// Qt's dialog does nothing at all when a new name is longer than the folder takes; this one
// hands the name back, so that the caller can say why the file cannot be made.
class NameReturningDialog final : public QFileDialog {
public:
    NameReturningDialog(QWidget* parent, const QString& title, const QString& folder,
                        std::function<void(const QString&)> onChosen)
        : QFileDialog(parent, title, folder), onChosen_(std::move(onChosen)) {}

    void accept() override {
        // What a name brings (Qt's question before it replaces a file, a message of ours)
        // comes up over the dialog. Qt counts the file name completer's list, hidden, among
        // the windows such a window activates, and tells screen readers so: a reader then
        // reads the list and not the question. A list never shown takes no part.
        if (auto* edit = findChild<QLineEdit*>(QStringLiteral("fileNameEdit"))) {
            if (QCompleter* completer = edit->completer()) {
                completer->popup()->hide();
                completer->setPopup(new QListView);
            }
        }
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

    // A held-back Return can reach the dialog after the keys typed before it have opened the
    // file name completer's list. Qt gives a popup's activation back to the window it came
    // from, and a popup still open as its dialog goes leaves the program with no active window
    // at all: the keyboard nowhere until something else is activated. The list closes first.
    void done(int result) override {
        if (QWidget* popup = QApplication::activePopupWidget()) {
            popup->close();
        }
        if (result == Accepted && onChosen_ && !selectedFiles().isEmpty()) {
            onChosen_(selectedFiles().constFirst());
        }
        QFileDialog::done(result);
    }

private:
    std::function<void(const QString&)> onChosen_;
};

// The patterns of a filter list, "*.*" and "*.spd" of "All Files|*.*|Spread Files|*.spd"; a pair
// may hold several, separated by ';'.
QStringList filterPatterns(const QString& filter) {
    const QStringList parts = filter.split(QLatin1Char('|'));
    QStringList patterns;
    for (qsizetype i = 1; i < parts.size(); i += 2) {
        patterns << parts[i].split(QLatin1Char(';'), Qt::SkipEmptyParts);
    }
    return patterns;
}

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
    // Set every time below: the state restored would start the dialog where the last one was left
    // rather than in the folder of the name chosen there.
    const QString folder = lastFolder_.isEmpty() ? QDir::currentPath() : lastFolder_;
    // Outlives the dialog, which only borrows it.
    FileTypesByName types;
    // Qt's dialog sets up its parts one by one, well over a hundred changes that nobody sees; a
    // screen reader would ask the program about each, and reads the dialog afresh as it shows.
    std::optional<UntoldToScreenReaders> untold;
    untold.emplace();
    // Started in the folder it is to show, so that it lists no other first.
    NameReturningDialog dialog(parent_, request.title, folder, request.onChosen);
    // Before the listing names any file: what the dialog has listed so far reaches it only at the
    // next turn of the event loop.
    dialog.setIconProvider(&types);
    dialog.setProxyModel(new OneTitlePicture(titlePicture_, &dialog));
    // What the earlier dialogs of this run were left with: the folders visited, the view, the
    // column widths and the size.
    const bool first = state_.isEmpty();
    if (!first) {
        dialog.restoreState(state_);
        dialog.resize(size_);
    }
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
    dialog.setDirectory(folder);
    if (!request.fileName.isEmpty()) {
        dialog.selectFile(request.fileName);
    }
    std::optional<WidenToColumns> widen;
    auto* view = dialog.findChild<QTreeView*>(QStringLiteral("treeView"));
    if (first && view != nullptr) {
        fitColumns(*view, filterPatterns(request.filter));
        widen.emplace(dialog, *view);
    }
    untold.reset();
    const bool accepted = dialog.exec() == QDialog::Accepted && !dialog.selectedFiles().isEmpty();
    state_ = dialog.saveState();
    size_ = dialog.size();
    if (!accepted) {
        return {};
    }
    const QString chosen = dialog.selectedFiles().constFirst();
    // A typed name may lie in a folder that is not there; the dialog's own folder then stays.
    const QFileInfo chosenFolder(QFileInfo(chosen).absolutePath());
    lastFolder_ =
        chosenFolder.isDir() ? chosenFolder.absoluteFilePath() : dialog.directory().absolutePath();
    return chosen;
}

}  // namespace skelmora
