#pragma once

#include <optional>
#include <string>

#include "app/RaceTally.h"

// Whether the wins of a tally look like those of a fair course, where every ball of a race has
// the same chance to win it: Pearson's chi-square of each ball's wins against its fair share,
// with one degree of freedom fewer than there are balls. When the races had fields of different
// sizes (balls join as the player buys them), the statistic runs a little below the chi-square
// distribution, so the p-value errs on the side of calling a course fair.
struct WinFairness {
    double chiSquare = 0.0;
    int degreesOfFreedom = 0;
    // The chance that a fair course lies at least this far from its fair shares.
    double pValue = 1.0;
    // Some ball's fair share is below five wins, where the chi-square is a rough guide.
    bool rough = false;
};

// Nothing to test with fewer than two balls or before the first race.
[[nodiscard]] std::optional<WinFairness> TestWinFairness(const RaceTally& tally);

// "1 degree of freedom", "7 degrees of freedom".
[[nodiscard]] std::string DegreesOfFreedomText(int degrees);

// The wins a fair course gives a ball 95 times in 100: its fair share, give or take 1.96
// standard deviations of the wins of a fair course (each race a draw of one winner among its
// field), and never below 0.
struct WinsBand {
    double low = 0.0;
    double high = 0.0;
};
[[nodiscard]] WinsBand FairWinsBand(const RaceTally::Ball& ball);
