// SPDX-License-Identifier: GPL-3.0-or-later
#include <sys/mman.h>
#include <unistd.h>

#include <QFile>
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "io/spread_file.h"

using namespace skelmora;

namespace {

// One file for the whole run, rewritten with every input. It lives in memory and has no name on
// disk, so nothing is left behind however the run ends; the process reaches it by its descriptor's
// path.
int scratchFile() {
    static const int fd = [] {
        const int made = ::memfd_create("fuzz_spread_file", MFD_CLOEXEC);
        if (made < 0) {
            std::abort();
        }
        return made;
    }();
    return fd;
}

const QString& scratchPath() {
    static const QString path = QStringLiteral("/proc/self/fd/%1").arg(scratchFile());
    return path;
}

void writeScratch(const std::uint8_t* data, std::size_t size) {
    const int fd = scratchFile();
    if (::ftruncate(fd, 0) != 0) {
        std::abort();
    }
    for (std::size_t done = 0; done < size;) {
        const ssize_t count = ::pwrite(fd, data + done, size - done, static_cast<off_t>(done));
        if (count <= 0) {
            std::abort();
        }
        done += static_cast<std::size_t>(count);
    }
}

}  // namespace

// The input goes through a file first: the bounded read has to give back exactly the bytes of
// a file within the limit and refuse one past it, as the reader refuses those bytes. Whatever the
// reader accepts has to survive being saved and loaded again unchanged, and saving what was loaded
// from a saved file has to give the same bytes again.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const QByteArrayView input(data, static_cast<qsizetype>(size));
    // Whatever the caption, even one no file gives (line breaks, NUL, letters past Windows-1252),
    // Save writes a file that loads.
    const QString caption = QString::fromUtf8(input.first(std::min(input.size(), qsizetype{4096})));
    if (!std::holds_alternative<SpreadFileContent>(
            readSpreadFile(writeSpreadFile(caption, CastSlots{1, 2, 3, 4, 5, 6})))) {
        __builtin_trap();
    }

    writeScratch(data, size);
    const auto bytes = readSpreadFileBytes(scratchPath());
    const SpreadFileReading reading = readSpreadFile(input);
    if (const auto* refused = std::get_if<SpreadFileError>(&bytes)) {
        const auto* error = std::get_if<SpreadFileError>(&reading);
        if (input.size() <= kMaxSpreadFileSize || error == nullptr || *error != *refused) {
            __builtin_trap();
        }
        return 0;
    }
    if (std::get<QByteArray>(bytes) != input) {
        __builtin_trap();
    }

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
