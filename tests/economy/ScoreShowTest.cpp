#include <gtest/gtest.h>

#include "economy/ScoreShow.h"

namespace {

TEST(ScoreShow, WritesTheShortForm) {
    const struct {
        float score;
        const char* text;
    } cases[] = {
        {0.0f, "0$"},
        {999.0f, "999$"},
        {999.9f, "999$"},
        {-5.0f, "-5$"},
        {-5.7f, "-5$"},
        {1000.0f, "1k$"},
        {1050.0f, "1k$"},
        {1150.0f, "1.1k$"},
        {1999.0f, "1.9k$"},
        {12345.0f, "12.3k$"},
        {899999.0f, "899.9k$"},
        // 900 and not 1000 moves the amount on to the next suffix.
        {900000.0f, "0.9M$"},
        {999999.0f, "0.9M$"},
        {1000000.0f, "1M$"},
        {25500000.0f, "25.5M$"},
        {2147483647.0f, "2.1B$"},
        {1e12f, "1T$"},
        {1e15f, "1aa$"},
        // Near the largest float, still well inside the suffix table.
        {3.4e38f, "340ah$"},
    };
    for (const auto& c : cases) EXPECT_EQ(ScoreShow(c.score), c.text) << c.score;
}

}  // namespace
