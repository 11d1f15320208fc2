#include <gtest/gtest.h>

#include <cstdint>

#include "platform/window/FrameClock.h"

namespace {

struct Pace {
    double speed;
    double frameSeconds;
    int frames;
    int64_t ticks;
};

class FrameClockPace : public ::testing::TestWithParam<Pace> {};

TEST_P(FrameClockPace, GameTimeKeepsPaceWithTheClock) {
    const Pace pace = GetParam();
    window::FrameClock clock(pace.speed);
    int64_t ticks = 0;
    for (int i = 0; i < pace.frames; ++i) ticks += clock.TicksFor(pace.frameSeconds);
    EXPECT_EQ(ticks, pace.ticks);
}

INSTANTIATE_TEST_SUITE_P(
    Frames, FrameClockPace,
    ::testing::Values(Pace{1.0, 1.0 / 60.0, 1, 10}, Pace{3.0, 1.0 / 60.0, 1, 30},
                      Pace{0.5, 1.0 / 60.0, 2, 10},
                      // 144 frames a second carry their fractions of a tick: one second is 600.
                      Pace{1.0, 1.0 / 144.0, 144, 600}, Pace{1.0, 1.0 / 144.0, 1, 4},
                      // A two-second stall counts as a quarter of a second.
                      Pace{1.0, 2.0, 1, 150}, Pace{2.0, 2.0, 1, 300}, Pace{1.0, -1.0, 1, 0}));

}  // namespace
