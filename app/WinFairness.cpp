/*
 * Judges from a race tally whether wins are spread as chance would spread them. One test sums
 * every ball's squared distance from its fair share into a single p-value for the course; the band
 * looks at one ball alone and needs no test result. Both measure against the ball's own FairWins.
 */
#include "app/WinFairness.h"

#include <algorithm>
#include <boost/math/distributions/chi_squared.hpp>
#include <boost/math/distributions/normal.hpp>
#include <cmath>

namespace {

constexpr double kRoughBelowFairWins = 5.0;
constexpr double kBandProbability = 0.95;

}  // namespace

std::optional<WinFairness> TestWinFairness(const RaceTally& tally) {
    WinFairness fairness;
    int balls = 0;
    for (const auto& [index, ball] : tally.balls) {
        const double fair = ball.FairWins();
        // A zero share would be a divisor below, and such a ball must not add a degree of freedom.
        if (fair <= 0.0) continue;
        ++balls;
        const double off = static_cast<double>(ball.wins) - fair;
        fairness.chiSquare += off * off / fair;
        if (fair < kRoughBelowFairWins) fairness.rough = true;
    }
    if (balls < 2) return std::nullopt;
    fairness.degreesOfFreedom = balls - 1;
    const boost::math::chi_squared distribution(fairness.degreesOfFreedom);
    // The complement gives the upper tail directly, so a tiny p-value is not lost to rounding as
    // in 1 - cdf.
    fairness.pValue = boost::math::cdf(boost::math::complement(distribution, fairness.chiSquare));
    return fairness;
}

std::string DegreesOfFreedomText(int degrees) {
    return std::to_string(degrees) + (degrees == 1 ? " degree" : " degrees") + " of freedom";
}

WinsBand FairWinsBand(const RaceTally::Ball& ball) {
    // A race of n balls is a draw with chance 1/n: its variance is (1/n)(1 - 1/n).
    double variance = 0.0;
    for (const auto& [field, count] : ball.racesByField) {
        const double chance = 1.0 / static_cast<double>(field);
        variance += static_cast<double>(count) * chance * (1.0 - chance);
    }
    // Two-sided: 0.5 + 0.95 / 2 = 0.975, whose quantile is about 1.96. For 100 races of 4 balls
    // the variance is 18.75, so the spread is about 8.5 wins.
    const double z = boost::math::quantile(boost::math::normal(), 0.5 + kBandProbability / 2.0);
    const double fair = ball.FairWins();
    const double spread = z * std::sqrt(variance);
    return {std::max(0.0, fair - spread), fair + spread};
}
