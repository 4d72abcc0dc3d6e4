// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>
#include <QString>
#include <chrono>
#include <optional>

namespace skelmora {

// What became of a save.
struct SaveOutcome {
    // Nothing was saved, and why: a phrase as a person would say it ("the disk is full") that does
    // not name the file. The file the user had is as it was.
    std::optional<QString> failure;
    // Saved, but this of the earlier file could not be kept ("its set-group-ID bit").
    QString notKept;
};

// How long a save or a load waits for another program that holds the file under its lock.
inline constexpr std::chrono::milliseconds kLockPatience{2000};

// Puts `bytes` into the file at `path` so that it stays the file the user had: its other names
// (hard links), its owner, group and mode, special bits included, its access list and extended
// attributes, and, through a symbolic link, the file the link names. Nothing there yet: a new
// file, with the mode the umask leaves.
//
// Where a new file beside it can carry all of that, the file has no other name and the folder
// lets the new file take its place, the new one is written under a fixed hidden name and renamed
// over it whole: killed before the rename, the earlier file is untouched, and the next save of
// that name removes what was left of the new one. Anywhere else the file is written where it
// stands, under a lock that other saves and the loads of this program wait for, once its earlier
// content (at most `largestInPlace` bytes) has been read and copied beside it under a fixed
// hidden name; that copy goes once the new content is on the disk, and stays should the save be
// killed half-way, until a later save of that name succeeds. A failure puts the earlier content
// back. Where the folder takes no copy, the file is written in place only when one write makes it
// whole at once.
SaveOutcome saveFile(const QString& path, const QByteArray& bytes, qsizetype largestInPlace);

// The names, in the folder of `target`, that a save of `target` leaves while it runs: the new
// file before it takes the earlier one's place, and the copy of the earlier file while it is
// written in place.
QByteArray newFileBeside(const QByteArray& target);
QByteArray earlierCopyBeside(const QByteArray& target);

// The name of the copy of the earlier file that a save of `path` cut short left beside it, if
// there is one.
std::optional<QString> earlierCopyLeftBeside(const QString& path);

// Takes a lock on the open file `fd` that a save in place holds while it writes: shared for a
// reader, which then never sees the file half-written. Waits up to kLockPatience for another
// program's lock. False when the lock could not be had because another holds it.
bool lockOpenFile(int fd, bool forWriting);

// The error's symbolic name (EXDEV), for the errors that neither the save nor the load has a
// reason of its own for: never the system's own text.
QString errorName(int error);

// Whether `fd` is a file of a file system that the running system makes up as it is read
// (/proc, /sys and their kin), not one kept on a disk.
bool isOfTheRunningSystem(int fd);

}  // namespace skelmora
