// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <malloc.h>

#include <QCoreApplication>
#include <QEvent>

namespace skelmora::testing {

// What the heap holds now, once the objects waiting to be deleted are gone.
inline qint64 heapInUse() {
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    const struct mallinfo2 heap = ::mallinfo2();
    return static_cast<qint64>(heap.uordblks + heap.hblkhd);
}

}  // namespace skelmora::testing
