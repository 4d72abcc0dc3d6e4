#pragma once

#include <QImage>
#include <QStringList>
#include <QWidget>
#include <vector>

#include "core/random_source.h"
#include "ui/toolkit/file_dialogs.h"
#include "ui/toolkit/message_box.h"
#include "ui/toolkit/page_printer.h"

namespace skelmora::testing {

// Returns the scripted fractions in order, over and over.
class ScriptedRandomSource final : public RandomSource {
public:
    ScriptedRandomSource() = default;
    explicit ScriptedRandomSource(std::vector<double> fractions)
        : fractions_(std::move(fractions)) {}

    // The fraction that draws rune `number`: the middle of its share of [0, 1).
    static double fractionFor(int number) { return (number - 0.5) / 41.0; }
    static ScriptedRandomSource drawing(std::initializer_list<int> numbers) {
        ScriptedRandomSource source;
        source.script(numbers);
        return source;
    }
    void script(std::initializer_list<int> numbers) {
        fractions_.clear();
        next_ = 0;
        for (int number : numbers) {
            fractions_.push_back(fractionFor(number));
        }
    }

    void reseed() override { ++reseeds; }
    double nextFraction() override {
        ++draws;
        if (fractions_.empty()) {
            return 0.0;
        }
        const double fraction = fractions_[next_];
        next_ = (next_ + 1) % fractions_.size();
        return fraction;
    }

    int reseeds = 0;
    int draws = 0;

private:
    std::vector<double> fractions_;
    std::size_t next_ = 0;
};

class FakeMessageBox final : public MessageBox {
public:
    void show(const QString& text) override { shown << text; }
    QStringList shown;
};

class FakeFileDialogs final : public FileDialogs {
public:
    QString openFileName(const FileDialogRequest& request) override {
        requests.push_back(request);
        return nextName;
    }
    QString saveFileName(const FileDialogRequest& request) override {
        requests.push_back(request);
        return nextName;
    }
    QString nextName;
    std::vector<FileDialogRequest> requests;
};

class FakePagePrinter final : public PagePrinter {
public:
    bool printPage(QWidget& page) override {
        pages.push_back(page.grab().toImage());
        return succeeds;
    }
    bool succeeds = true;
    std::vector<QImage> pages;
};

}  // namespace skelmora::testing
