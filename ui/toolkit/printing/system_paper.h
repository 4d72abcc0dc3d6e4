// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QLocale>
#include <QPageSize>
#include <optional>

namespace skelmora {

// The paper the system is set to, if it is set to one.
class PaperSetting {
public:
    virtual ~PaperSetting() = default;
    virtual std::optional<QPageSize> paper() const = 0;
};

// The paper as Debian's programs find it, through libpaper: the PAPERSIZE variable, else the file
// that PAPERCONF names, else /etc/papersize. A name libpaper does not know counts as none.
class LibpaperSetting final : public PaperSetting {
public:
    std::optional<QPageSize> paper() const override;
};

// The setting's paper; where none is set the locale's: Letter where it measures in inches, as in
// the United States, A4 elsewhere (Britain's imperial measures come with A4 paper).
QPageSize systemPaper(const PaperSetting& setting, const QLocale& locale = QLocale::system());

}  // namespace skelmora
