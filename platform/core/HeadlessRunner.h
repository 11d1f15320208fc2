#pragma once

#include <cstdint>

#include "platform/core/Engine.h"

namespace engine {

// Runs frames without a window: each frame advances a fixed 1/60 s of game time (scaled by
// the speed, and by the engine's own time scale) and never sleeps, so a race runs as fast as
// the processor allows.
class HeadlessRunner {
public:
    explicit HeadlessRunner(Engine& engine, double speed = 1.0);

    void StepFrame() { engine_.Frame(frameTicks_); }
    void StepFrames(int frames);
    // Steps whole frames until they make at least `seconds` of the runner's time: game time at
    // the engine's normal pace, and wall time for a paused game, which passes none.
    void StepSeconds(double seconds);
    // Steps frames until the condition holds or `maxSeconds` of the runner's time have passed.
    template <class Condition>
    bool StepUntil(Condition condition, double maxSeconds) {
        const int64_t frames = FramesIn(maxSeconds);
        for (int64_t i = 0; !condition(); ++i) {
            if (i >= frames) return false;
            StepFrame();
        }
        return true;
    }
    [[nodiscard]] int64_t FrameTicks() const { return frameTicks_; }

private:
    // Whole frames of the runner's time that reach `seconds`.
    [[nodiscard]] int64_t FramesIn(double seconds) const;

    Engine& engine_;
    int64_t frameTicks_;
};

}  // namespace engine
