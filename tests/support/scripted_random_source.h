// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QtGlobal>
#include <initializer_list>
#include <span>
#include <vector>

#include "core/random_source.h"

namespace skelmora::testing {

// Returns the scripted fractions in order; running out ends the test at once.
class ScriptedRandomSource final : public RandomSource {
public:
    // The fraction that draws rune `number`: the middle of its share of [0, 1).
    static double fractionFor(int number) { return (number - 0.5) / 41.0; }
    static ScriptedRandomSource drawing(std::span<const int> numbers) {
        ScriptedRandomSource source;
        source.script(numbers);
        return source;
    }
    static ScriptedRandomSource drawing(std::initializer_list<int> numbers) {
        return drawing(std::span(numbers.begin(), numbers.size()));
    }
    void script(std::initializer_list<int> numbers) {
        script(std::span(numbers.begin(), numbers.size()));
    }
    void script(std::span<const int> numbers) {
        fractions_.clear();
        next_ = 0;
        for (int number : numbers) {
            fractions_.push_back(fractionFor(number));
        }
    }
    // Every later cast repeats the script from its start.
    void repeatEachCast() { repeat_ = true; }

    void reseed() override {
        ++reseeds;
        if (repeat_) {
            next_ = 0;
        }
    }
    double nextFraction() override {
        ++draws;
        if (next_ >= fractions_.size()) {
            // A cast rule that rejects too much would otherwise draw for ever.
            qFatal("the scripted random source ran out after %d draws", draws - 1);
        }
        return fractions_[next_++];
    }

    int reseeds = 0;
    int draws = 0;

private:
    std::vector<double> fractions_;
    std::size_t next_ = 0;
    bool repeat_ = false;
};

}  // namespace skelmora::testing
