// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>
#include <QString>
#include <optional>

namespace skelmora {

// Puts `bytes` into the file at `path` so that it stays the file the user had: its other names
// (hard links), its owner, group and mode, special bits included, and, through a symbolic link,
// the file the link names. Nothing there yet: a new file, with the mode the umask leaves.
//
// Where a new file beside it can carry the file's owner, group and mode, the file has no other
// name and the folder lets the new file take its place, the new one replaces it whole in one step:
// a failure leaves the earlier file untouched. Anywhere else the file is written where it stands,
// under an advisory lock so that two saves cannot mix their bytes, once its earlier content (at
// most `largestInPlace` bytes) has been read: a failure puts that content back.
//
// On failure the reason is returned, a phrase as a person would say it ("the disk is full") that
// does not name the file.
std::optional<QString> saveFile(const QString& path, const QByteArray& bytes,
                                qsizetype largestInPlace);

// The system's own wording for an error, which starts upper-case, as the rest of a sentence: for
// the errors the program has no words of its own for.
QString systemReason(int error);

}  // namespace skelmora
