// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/toolkit/printing/system_paper.h"

#include <paper.h>

#include <QSizeF>
#include <cstdlib>
#include <memory>

namespace skelmora {

std::optional<QPageSize> LibpaperSetting::paper() const {
    paperinit();
    // systempapername() hands over a string of its own allocation, or nothing when none is set.
    const std::unique_ptr<char, decltype(&std::free)> name(systempapername(), &std::free);
    std::optional<QPageSize> found;
    if (const struct paper* info = name ? paperinfo(name.get()) : nullptr) {
        // By its size, so that "a4" and "letter" come back as Qt's A4 and Letter with their names.
        found = QPageSize(QSizeF(paperpswidth(info), paperpsheight(info)), QPageSize::Point,
                          QString(), QPageSize::FuzzyMatch);
    }
    paperdone();
    return found;
}

QPageSize systemPaper(const PaperSetting& setting, const QLocale& locale) {
    if (std::optional<QPageSize> set = setting.paper(); set && set->isValid()) {
        return *set;
    }
    return QPageSize(locale.measurementSystem() == QLocale::ImperialUSSystem ? QPageSize::Letter
                                                                             : QPageSize::A4);
}

}  // namespace skelmora
