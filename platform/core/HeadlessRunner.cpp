/*
 * Turns a speed and spans of seconds into whole ticks and frames for the engine to run.
 */
#include "platform/core/HeadlessRunner.h"

#include <algorithm>
#include <cmath>

namespace engine {

// At least one tick a frame, or FramesIn would divide by zero.
HeadlessRunner::HeadlessRunner(Engine& engine, double speed)
    : engine_(engine),
      frameTicks_(
          std::max<int64_t>(1, std::llround(static_cast<double>(kHeadlessFrameTicks) * speed))) {}

void HeadlessRunner::StepFrames(int frames) {
    for (int i = 0; i < frames; ++i) StepFrame();
}

void HeadlessRunner::StepSeconds(double seconds) {
    const int64_t frames = FramesIn(seconds);
    for (int64_t i = 0; i < frames; ++i) StepFrame();
}

int64_t HeadlessRunner::FramesIn(double seconds) const {
    // Rounds up: 12 ticks at 10 a frame give 21 / 10 = 2 frames.
    return (SecondsToTicks(seconds) + frameTicks_ - 1) / frameTicks_;
}

}  // namespace engine
