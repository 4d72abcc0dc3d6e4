// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cups/cups.h>

#include <QByteArray>
#include <QPageLayout>
#include <QPageSize>
#include <QString>
#include <QStringList>
#include <atomic>
#include <functional>
#include <optional>
#include <variant>

#include "ui/toolkit/printing/page_printer.h"

namespace skelmora {

// The default destination as libcups lists it, with the user's own options for it (lpoptions)
// merged in; or why there is none.
struct DefaultDestination {
    std::optional<PrintResult::Outcome> missing;
    QString name;
    QPageLayout::Orientation orientation = QPageLayout::Portrait;
    bool paused = false;  // a stopped queue still takes jobs, and keeps them until resumed
    QStringList installed;
};

// The steps of a job on the printing service, over a connection of its own: each waits for the
// service's answer for as long as it takes, and gives up at once when `stop` is set.
//
// A job is created held, so that nothing prints until it is released: the job can be called off
// at any step before that, whatever the service answers when.
class PrintService {
public:
    explicit PrintService(const std::atomic<bool>& stop);
    ~PrintService();
    PrintService(const PrintService&) = delete;
    PrintService& operator=(const PrintService&) = delete;

    // False when the service takes no connection: it is not running.
    bool connected() const { return http_ != nullptr; }
    DefaultDestination findDefault();
    // The paper the default destination prints on: the user's own choice for it, else the
    // printer's.
    std::optional<QPageSize> paper();
    // The job's number, or why the service did not take it.
    std::variant<int, PrintResult> createHeldJob(const QString& title);
    // The whole document; `progress` runs after each part of it is sent.
    std::optional<PrintResult> sendDocument(int job, const QByteArray& pdf,
                                            const std::function<void()>& progress);
    std::optional<PrintResult> release(int job);
    void cancel(int job);

private:
    std::optional<PrintResult> refusal() const;
    std::optional<QPageSize> driversPaper();

    const std::atomic<bool>& stop_;
    http_t* http_ = nullptr;
    cups_dest_t* dests_ = nullptr;
    int destCount_ = 0;
    cups_dest_t* dest_ = nullptr;
    cups_dinfo_t* info_ = nullptr;
    QString paperName_;
};

}  // namespace skelmora
