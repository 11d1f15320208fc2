#pragma once

#include <cstdint>

#include "platform/core/Engine.h"

namespace engine {

// Runs frames without a window: each frame advances a fixed 1/60 s of game time (scaled by
// the speed) and never sleeps, so a race runs as fast as the processor allows.
class HeadlessRunner {
public:
    explicit HeadlessRunner(Engine& engine, double speed = 1.0);

    void StepFrame() { engine_.Frame(frameTicks_); }
    void StepFrames(int frames);
    // Steps whole frames until at least `seconds` of game time have passed.
    void StepSeconds(double seconds);
    // Steps frames until the condition holds or `maxSeconds` of game time have passed.
    template <class Condition>
    bool StepUntil(Condition condition, double maxSeconds) {
        const int64_t end = engine_.Time().Ticks() + SecondsToTicks(maxSeconds);
        while (!condition()) {
            if (engine_.Time().Ticks() >= end) return false;
            StepFrame();
        }
        return true;
    }
    [[nodiscard]] int64_t FrameTicks() const { return frameTicks_; }

private:
    Engine& engine_;
    int64_t frameTicks_;
};

}  // namespace engine
