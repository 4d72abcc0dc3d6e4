// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>
#include <QStringView>
#include <optional>
#include <span>
#include <string_view>

#include "core/rune_number.h"

namespace skelmora {

struct RuneEntry {
    RuneNumber number;
    std::string_view name;         // shown in lblRuneName, the same for both states
    std::string_view meaning;      // shown in lblMeaning; reversed states end in " (Reversed)"
    std::string_view viewerEntry;  // the rune viewer's list entry
};

// The 41 rune states with their pictures and interpretations, all built into the program.
class RuneCatalogue {
public:
    static std::span<const RuneEntry, kRuneCount> entries();

    // Nothing for 0 and for every number outside 1..41.
    static std::optional<RuneEntry> byNumber(int number);
    static std::optional<RuneNumber> byViewerEntry(QStringView entry);

    // Resource paths of the picture and the interpretation text of rune `number` (1..41).
    static QString picturePath(RuneNumber number);
    static QString interpretationPath(RuneNumber number);

    // Reads the built-in interpretation text; empty for a number that names no rune.
    static QString loadInterpretation(RuneNumber number);
};

}  // namespace skelmora
