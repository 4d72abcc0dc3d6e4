// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/toolkit/printing/print_service.h"

#include <cups/ppd.h>
#include <unistd.h>

#include <QSizeF>
#include <cstdlib>
#include <cstring>

namespace skelmora {
namespace {

// IPP's successful statuses are 0x0000 to 0x00ff.
constexpr ipp_status_t kLastSuccess = static_cast<ipp_status_t>(0xff);
// How often a wait looks whether it is to give up.
constexpr double kLookEvery = 0.1;

// Whether the printing service takes a connection now, as a running one does even when it
// answers nothing; no longer than a moment, which is all a local one needs.
bool serviceTakesConnections() {
    http_t* connection = httpConnect2(cupsServer(), ippPort(), nullptr, AF_UNSPEC, cupsEncryption(),
                                      1, 2000, nullptr);
    if (connection == nullptr) {
        return false;
    }
    httpClose(connection);
    return true;
}

// Where a request did not reach the printing service, or had no answer from it: libcups gives
// its internal error for a connection that failed or was given up on, whatever the cause, so the
// service is asked whether it is there at all.
std::optional<PrintResult::Outcome> unreachedService(ipp_status_t status) {
    if (status == IPP_STATUS_ERROR_SERVICE_UNAVAILABLE) {
        return PrintResult::Outcome::NoPrintService;
    }
    if (status == IPP_STATUS_ERROR_INTERNAL) {
        return serviceTakesConnections() ? PrintResult::Outcome::NoAnswer
                                         : PrintResult::Outcome::NoPrintService;
    }
    return std::nullopt;
}

// The printer's default orientation, or the user's own for it (lpoptions).
QPageLayout::Orientation orientationOf(const cups_dest_t& dest) {
    if (cupsGetOption("landscape", dest.num_options, dest.options)) {
        return QPageLayout::Landscape;
    }
    const char* requested = cupsGetOption("orientation-requested", dest.num_options, dest.options);
    const int value = requested ? std::atoi(requested) : 0;
    return value == IPP_ORIENT_LANDSCAPE || value == IPP_ORIENT_REVERSE_LANDSCAPE
               ? QPageLayout::Landscape
               : QPageLayout::Portrait;
}

// What the destination lists is partly the printer's state, partly its defaults and the user's
// options for jobs: only the last go with a job, as lp sends them. The paper, the orientation
// and the hold are the job's own.
bool goesWithTheJob(const char* name) {
    for (const char* prefix : {"printer-", "device-", "marker-"}) {
        if (std::strncmp(name, prefix, std::strlen(prefix)) == 0) {
            return false;
        }
    }
    for (const char* own : {"media", "landscape", "orientation-requested", "job-hold-until"}) {
        if (std::strcmp(name, own) == 0) {
            return false;
        }
    }
    return true;
}

int keepWaiting(http_t*, void* stop) {
    return static_cast<const std::atomic<bool>*>(stop)->load() ? 0 : 1;
}

}  // namespace

PrintService::PrintService(const std::atomic<bool>& stop) : stop_(stop) {
    http_ = httpConnect2(cupsServer(), ippPort(), nullptr, AF_UNSPEC, cupsEncryption(), 1, 2000,
                         nullptr);
    if (http_) {
        httpSetTimeout(http_, kLookEvery, keepWaiting,
                       const_cast<void*>(static_cast<const void*>(&stop_)));
    }
}

PrintService::~PrintService() {
    if (info_) {
        cupsFreeDestInfo(info_);
    }
    cupsFreeDests(destCount_, dests_);
    if (http_) {
        httpClose(http_);
    }
}

DefaultDestination PrintService::findDefault() {
    destCount_ = cupsGetDests2(http_, &dests_);
    const ipp_status_t listing = cupsLastError();
    DefaultDestination found;
    dest_ = cupsGetDest(nullptr, nullptr, destCount_, dests_);
    if (dest_) {
        found.name = QString::fromUtf8(dest_->name);
        found.orientation = orientationOf(*dest_);
        const char* state = cupsGetOption("printer-state", dest_->num_options, dest_->options);
        found.paused = state && std::atoi(state) == IPP_PSTATE_STOPPED;
    } else if (destCount_ > 0) {
        found.missing = PrintResult::Outcome::NoDefaultPrinter;
        for (int i = 0; i < destCount_; ++i) {
            const QString name = QString::fromUtf8(dests_[i].name);
            if (!found.installed.contains(name)) {
                found.installed << name;
            }
        }
    } else if (std::optional<PrintResult::Outcome> unreached = unreachedService(listing)) {
        found.missing = unreached;
    } else {
        // The server answered, with no printer (or "none found").
        found.missing = PrintResult::Outcome::NoPrinter;
    }
    return found;
}

// The default of a printer driven through a PPD, as its administrator set it: CUPS gives its own
// media default for such a queue, which can be another paper.
// libcups keeps PPD files for the drivers that still use them, as Qt's own print support does, and
// calls the functions that read them deprecated.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wdeprecated-declarations"
std::optional<QPageSize> PrintService::driversPaper() {
    time_t modified = 0;
    char file[1024] = "";
    if (cupsGetPPD3(http_, dest_->name, &modified, file, sizeof file) != HTTP_STATUS_OK) {
        return std::nullopt;
    }
    std::optional<QPageSize> found;
    if (ppd_file_t* ppd = ppdOpenFile(file)) {
        ppdMarkDefaults(ppd);
        if (const ppd_size_t* size = ppdPageSize(ppd, nullptr); size && size->width > 0) {
            found = QPageSize(QSizeF(size->width, size->length), QPageSize::Point, QString(),
                              QPageSize::FuzzyMatch);
        }
        ppdClose(ppd);
    }
    ::unlink(file);
    return found;
}
#pragma GCC diagnostic pop

std::optional<QPageSize> PrintService::paper() {
    info_ = cupsCopyDestInfo(http_, dest_);
    const auto bySize = [](const cups_size_t& size) {
        // In hundredths of a millimetre; by its size, so that it comes back as Qt's Letter or A4.
        return QPageSize(QSizeF(size.width / 100.0, size.length / 100.0), QPageSize::Millimeter,
                         QString(), QPageSize::FuzzyMatch);
    };
    cups_size_t size{};
    std::optional<QPageSize> found;
    // The user's own choice for the printer first (lpoptions), by its name in CUPS or in Qt.
    const char* chosen = cupsGetOption("media", dest_->num_options, dest_->options);
    if (!chosen) {
        chosen = cupsGetOption("PageSize", dest_->num_options, dest_->options);
    }
    if (chosen) {
        if (info_ && cupsGetDestMediaByName(http_, dest_, info_, chosen, 0, &size)) {
            found = bySize(size);
        } else {
            for (int id = 0; id <= QPageSize::LastPageSize && !found; ++id) {
                const QPageSize known(static_cast<QPageSize::PageSizeId>(id));
                if (known.key().compare(QLatin1String(chosen), Qt::CaseInsensitive) == 0) {
                    found = known;
                }
            }
        }
    }
    if (!found) {
        found = driversPaper();
    }
    if (!found && info_ && cupsGetDestMediaDefault(http_, dest_, info_, 0, &size)) {
        found = bySize(size);
    }
    if (!found || !found->isValid()) {
        return std::nullopt;
    }
    paperName_ = found->key();
    return found;
}

std::optional<PrintResult> PrintService::refusal() const {
    using Outcome = PrintResult::Outcome;
    using Failure = PrintResult::Failure;
    const QString printer = QString::fromUtf8(dest_->name);
    const auto failed = [&printer](Failure failure) {
        return PrintResult{Outcome::Failed, printer, failure};
    };
    const ipp_status_t status = cupsLastError();
    // As when the server went away between the look for the printer and the job.
    if (std::optional<Outcome> unreached = unreachedService(status)) {
        return PrintResult{*unreached};
    }
    // What the server said is put in the program's words; its own are for its administrator.
    switch (status) {
        case IPP_STATUS_ERROR_NOT_ACCEPTING_JOBS:
            return failed(Failure::NotAcceptingJobs);
        case IPP_STATUS_ERROR_FORBIDDEN:
        case IPP_STATUS_ERROR_NOT_AUTHENTICATED:
        case IPP_STATUS_ERROR_NOT_AUTHORIZED:
        case IPP_STATUS_ERROR_CUPS_AUTHENTICATION_CANCELED:
            return failed(Failure::NotAllowed);
        case IPP_STATUS_ERROR_NOT_FOUND:
        case IPP_STATUS_ERROR_GONE:
            return failed(Failure::PrinterGone);
        default:
            if (status <= kLastSuccess) {
                return std::nullopt;
            }
            return failed(Failure::JobNotTaken);
    }
}

std::variant<int, PrintResult> PrintService::createHeldJob(const QString& title) {
    cups_option_t* options = nullptr;
    int count = 0;
    for (int i = 0; i < dest_->num_options; ++i) {
        if (goesWithTheJob(dest_->options[i].name)) {
            count = cupsAddOption(dest_->options[i].name, dest_->options[i].value, count, &options);
        }
    }
    count = cupsAddOption("job-hold-until", "indefinite", count, &options);
    if (!paperName_.isEmpty()) {
        count = cupsAddOption("media", paperName_.toUtf8().constData(), count, &options);
    }
    // The pages are made turned already; as Qt's own print engine does, the job says so too.
    if (orientationOf(*dest_) == QPageLayout::Landscape) {
        count = cupsAddOption("landscape", "true", count, &options);
    }
    const int job = cupsCreateJob(http_, dest_->name, title.toUtf8().constData(), count, options);
    cupsFreeOptions(count, options);
    if (job > 0) {
        return job;
    }
    if (std::optional<PrintResult> refused = refusal()) {
        return *refused;
    }
    return PrintResult{PrintResult::Outcome::Failed, QString::fromUtf8(dest_->name),
                       PrintResult::Failure::JobNotTaken};
}

std::optional<PrintResult> PrintService::sendDocument(int job, const QByteArray& pdf,
                                                      const std::function<void()>& progress) {
    const auto notTaken = [this]() -> std::optional<PrintResult> {
        if (std::optional<PrintResult> refused = refusal()) {
            return refused;
        }
        return PrintResult{PrintResult::Outcome::Failed, QString::fromUtf8(dest_->name),
                           PrintResult::Failure::JobNotTaken};
    };
    if (cupsStartDocument(http_, dest_->name, job, "report.pdf", CUPS_FORMAT_PDF, 1) !=
        HTTP_STATUS_CONTINUE) {
        return notTaken();
    }
    constexpr qsizetype kPart = 16 * 1024;
    for (qsizetype sent = 0; sent < pdf.size(); sent += kPart) {
        const qsizetype part = std::min(kPart, pdf.size() - sent);
        if (cupsWriteRequestData(http_, pdf.constData() + sent, static_cast<size_t>(part)) !=
            HTTP_STATUS_CONTINUE) {
            cupsFinishDocument(http_, dest_->name);
            return notTaken();
        }
        progress();
    }
    if (cupsFinishDocument(http_, dest_->name) > kLastSuccess) {
        return notTaken();
    }
    return std::nullopt;
}

std::optional<PrintResult> PrintService::release(int job) {
    ipp_t* request = ippNewRequest(IPP_OP_RELEASE_JOB);
    char uri[HTTP_MAX_URI];
    httpAssembleURIf(HTTP_URI_CODING_ALL, uri, sizeof uri, "ipp", nullptr, "localhost", 0,
                     "/jobs/%d", job);
    ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_URI, "job-uri", nullptr, uri);
    ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_NAME, "requesting-user-name", nullptr,
                 cupsUser());
    ippDelete(cupsDoRequest(http_, request, "/jobs/"));
    if (cupsLastError() > kLastSuccess) {
        if (std::optional<PrintResult> refused = refusal()) {
            return refused;
        }
    }
    return std::nullopt;
}

void PrintService::cancel(int job) {
    cupsCancelJob2(http_, dest_->name, job, 0);
}

}  // namespace skelmora
