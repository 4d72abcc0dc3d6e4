// SPDX-License-Identifier: GPL-3.0-or-later
#include <fcntl.h>
#include <unistd.h>

#include <QFile>
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "io/spread_file.h"

using namespace skelmora;

namespace {

// One real file for the whole run, rewritten with every input.
const QString& scratchFile() {
    static const QString path = [] {
        char name[] = "/tmp/fuzz_spread_file.XXXXXX";
        const int fd = ::mkstemp(name);
        if (fd < 0) {
            std::abort();
        }
        ::close(fd);
        return QFile::decodeName(name);
    }();
    return path;
}

void writeScratch(const std::uint8_t* data, std::size_t size) {
    const int fd = ::open(QFile::encodeName(scratchFile()).constData(), O_WRONLY | O_TRUNC);
    if (fd < 0) {
        std::abort();
    }
    for (std::size_t done = 0; done < size;) {
        const ssize_t count = ::write(fd, data + done, size - done);
        if (count <= 0) {
            std::abort();
        }
        done += static_cast<std::size_t>(count);
    }
    ::close(fd);
}

}  // namespace

// The input goes through a real file first: the bounded read has to give back exactly the bytes of
// a file within the limit and refuse one past it, as the reader refuses those bytes. Whatever the
// reader accepts has to survive being saved and loaded again unchanged, and saving what was loaded
// from a saved file has to give the same bytes again.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const QByteArrayView input(data, static_cast<qsizetype>(size));
    writeScratch(data, size);
    const auto bytes = readSpreadFileBytes(scratchFile());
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
