// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <random>

namespace skelmora {

// Fractions uniform in [0, 1): 0 can come out, 1 never.
class RandomSource {
public:
    virtual ~RandomSource() = default;
    virtual void reseed() = 0;
    virtual double nextFraction() = 0;
};

// Reseeded from a nanosecond clock each time. The fraction is built from 53 random bits because
// std::uniform_real_distribution may return 1.0 on some standard libraries.
class ClockRandomSource final : public RandomSource {
public:
    void reseed() override;
    double nextFraction() override;

private:
    std::mt19937_64 engine_;
};

}  // namespace skelmora
