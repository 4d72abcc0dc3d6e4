// SPDX-License-Identifier: GPL-3.0-or-later
#include <cstddef>
#include <cstdint>

#include "io/spread_file.h"

using namespace skelmora;

// Whatever the reader accepts has to survive being saved and loaded again unchanged, and saving
// what was loaded from a saved file has to give the same bytes again.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const SpreadFileReading reading =
        readSpreadFile(QByteArrayView(data, static_cast<qsizetype>(size)));
    const auto* content = std::get_if<SpreadFileContent>(&reading);
    if (content == nullptr) {
        // Every refusal has to be explained to the user.
        if (std::get<SpreadFileError>(reading).reason.isEmpty()) {
            __builtin_trap();
        }
        return 0;
    }

    const QByteArray written = writeSpreadFile(content->identifier, content->slots);
    const SpreadFileReading again = readSpreadFile(written);
    const auto* reread = std::get_if<SpreadFileContent>(&again);
    if (reread == nullptr || *reread != *content) {
        __builtin_trap();
    }
    if (writeSpreadFile(reread->identifier, reread->slots) != written) {
        __builtin_trap();
    }
    return 0;
}
