/*
 * Pins the easing curves by sampling them: one parameterised test takes each listed curve at 0,
 * one half and 1, and a second one checks where the back curves leave the range from 0 to 1.
 */
#include <gtest/gtest.h>

#include "platform/tween/Ease.h"

namespace {

using tween::Ease;

struct EaseCase {
    const char* name;
    Ease ease;
    // Linear, in-out sine and in-out back all give 0.5 here, so the midpoint alone does not tell
    // them apart. Out-quad gives 1 - 0.5 * 0.5 = 0.75.
    float midpoint;
};

class EaseTest : public ::testing::TestWithParam<EaseCase> {};

TEST_P(EaseTest, StartsAtZeroEndsAtOneAndPassesItsMidpoint) {
    const EaseCase& c = GetParam();
    EXPECT_NEAR(tween::Evaluate(c.ease, 0.0f), 0.0f, 1e-6f);
    EXPECT_NEAR(tween::Evaluate(c.ease, 1.0f), 1.0f, 1e-6f);
    EXPECT_NEAR(tween::Evaluate(c.ease, 0.5f), c.midpoint, 1e-5f);
}

// Out-back at one half: 1 + 2.70158 * (-1/8) + 1.70158 * (1/4).
INSTANTIATE_TEST_SUITE_P(Curves, EaseTest,
                         ::testing::Values(EaseCase{"Linear", Ease::Linear, 0.5f},
                                           EaseCase{"InOutSine", Ease::InOutSine, 0.5f},
                                           EaseCase{"OutBack", Ease::OutBack, 1.0876975f},
                                           EaseCase{"InOutBack", Ease::InOutBack, 0.5f},
                                           EaseCase{"OutQuad", Ease::OutQuad, 0.75f}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(EaseShape, BackCurvesOvershootAndTheDefaultIsOutQuad) {
    // Out-back goes past the end before settling; in-out back dips below the start first.
    EXPECT_GT(tween::Evaluate(Ease::OutBack, 0.8f), 1.0f);
    EXPECT_LT(tween::Evaluate(Ease::InOutBack, 0.1f), 0.0f);
    EXPECT_GT(tween::Evaluate(Ease::InOutBack, 0.9f), 1.0f);
    // Tweens that set no ease depend on this value.
    EXPECT_EQ(tween::kDefaultEase, Ease::OutQuad);
}

}  // namespace
