/*
 * Shortens an amount for display by dividing by 1000 until it is small enough, counting the steps
 * to pick the suffix. Digits past the first decimal are cut, not rounded up.
 */
#include "economy/ScoreShow.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <string_view>

#include "platform/core/Numbers.h"

namespace {

constexpr std::array<std::string_view, 57> kSuffixes = {
    "",   "k",  "M",  "B",  "T",  "aa", "ab", "ac", "ad", "ae", "af", "ag", "ah", "ai", "aj",
    "ak", "al", "am", "an", "ao", "ap", "aq", "ar", "as", "at", "au", "av", "aw", "ax", "ay",
    "az", "ba", "bb", "bc", "bd", "be", "bf", "bg", "bh", "bi", "bj", "bk", "bl", "bm", "bn",
    "bo", "bp", "bq", "br", "bs", "bt", "bu", "bv", "bw", "bx", "by", "bz"};

}  // namespace

std::string ScoreShow(float score) {
    // The 900 limit applies only from 1000 on, so 950 still shows as 950$.
    if (score < 1000.0f) return std::to_string(engine::SaturateToInt32(score)) + "$";

    // Stepping on at 900 rather than 1000 is the game's look: 900000 shows as 0.9M$.
    size_t suffix = 0;
    while (suffix < kSuffixes.size() && score >= 900.0f) {
        // Flooring between the two divisions leaves one decimal: 12399 becomes 123, then 12.3.
        score = std::floor(score / 100.0f) / 10.0f;
        ++suffix;
    }

    std::string text;
    // Whole results carry no decimal: 5000 gives 5k$, not 5.0k$.
    if (score == std::floor(score)) {
        text = engine::FloatText(score);
    } else {
        std::array<char, 64> buffer;
        const auto end = std::to_chars(buffer.data(), buffer.data() + buffer.size(), score,
                                       std::chars_format::fixed, 1)
                             .ptr;
        text.assign(buffer.data(), end);
    }
    // Only an infinite score runs past the last suffix.
    text += kSuffixes[std::min(suffix, kSuffixes.size() - 1)];
    return text + "$";
}
