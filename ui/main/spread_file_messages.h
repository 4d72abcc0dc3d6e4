// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <string_view>

// What File > Save Spread and File > Load Spread tell the user, every word of it here but the
// reasons, which io/spread_file gives for a load and io/file_save for a save. A file is named by
// its name alone, and its reason, which never names it again, follows on a line of its own.
namespace skelmora::spread_file_messages {

inline constexpr std::string_view kCastFirst =
    "You have to Cast the Runes first\r\nin order to save a Rune spread!";
// %1: the file's name, %2: why it could not be saved.
inline constexpr std::string_view kNotSaved = "The Rune spread could not be saved to %1:\r\n%2.";
// %1: the file's name, %2: what of the earlier file the save could not keep.
inline constexpr std::string_view kSavedButNotKept =
    "The Rune spread was saved to %1, but not all of the earlier file could be kept:\r\n%2 is "
    "lost.";

// Only for a name that nothing is there of.
inline constexpr std::string_view kMissing = "File doesn't exist";
// %1: the file's name, %2: why it could not be read.
inline constexpr std::string_view kUnreadable = "%1 could not be read:\r\n%2.";
// %1: the file's name, %2: what in it is not as Save writes it.
inline constexpr std::string_view kNotASpreadFile = "%1 is not a Rune spread file:\r\n%2.";
// The same, where a save of it was cut short. %3: the copy of the file as it was before, beside
// it.
inline constexpr std::string_view kNotASpreadFileCopyKept =
    "%1 is not a Rune spread file:\r\n%2; a save of it was cut short, and the file as it was "
    "before is kept beside it as %3.";

}  // namespace skelmora::spread_file_messages
