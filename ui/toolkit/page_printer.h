#pragma once

class QWidget;

namespace skelmora {

// Prints a window as laid out, one page on the default printer, without a print dialog.
class PagePrinter {
public:
    virtual ~PagePrinter() = default;
    // False when the page could not be printed.
    virtual bool printPage(QWidget& page) = 0;
};

class QtPagePrinter final : public PagePrinter {
public:
    bool printPage(QWidget& page) override;
};

}  // namespace skelmora
