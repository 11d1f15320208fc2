#pragma once

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "platform/core/GameTime.h"

namespace window {

// Turns the wall-clock time each frame took into whole ticks of game time, scaled by the
// speed. The fraction of a tick left over is carried to the next frame, so that game time
// keeps pace with the clock over any run of frames; a frame longer than a quarter of a second
// (a stall, a dragged window) counts as a quarter of a second, so it never floods the physics.
class FrameClock {
public:
    static constexpr double kLongestFrameSeconds = 0.25;

    explicit FrameClock(double speed) : speed_(speed > 0.0 ? speed : 1.0) {}

    [[nodiscard]] int64_t TicksFor(double elapsedSeconds) {
        const double seconds = std::clamp(elapsedSeconds, 0.0, kLongestFrameSeconds);
        remainder_ += seconds * speed_ * static_cast<double>(engine::kTicksPerSecond);
        // A millionth of a tick of slack: sums of frame times that make a whole number of ticks
        // on the clock (144 frames of 1/144 s) land a hair below it in floating point.
        const double whole = std::floor(remainder_ + 1e-6);
        remainder_ -= whole;
        return static_cast<int64_t>(whole);
    }

private:
    double speed_;
    double remainder_ = 0.0;
};

}  // namespace window
