#pragma once

#include <cmath>
#include <cstdint>

namespace engine {

// Game time is an integer count of ticks, so that waits and frames never drift: 1/600 s divides
// both the 1/60 s headless frame (10 ticks) and the 0.02 s physics step (12 ticks).
inline constexpr int64_t kTicksPerSecond = 600;
inline constexpr int64_t kPhysicsStepTicks = 12;
inline constexpr int64_t kHeadlessFrameTicks = 10;

// A tick count as seconds, in the 32-bit float arithmetic the game's timers add up.
inline constexpr float TicksToSeconds(int64_t ticks) {
    return static_cast<float>(ticks) / static_cast<float>(kTicksPerSecond);
}

// Duration of one physics step. The division rounds to the same float as 0.02f, so the game's
// float timers, which add this value once a step, reach the sums they always reached.
inline constexpr float kFixedDeltaTime = TicksToSeconds(kPhysicsStepTicks);
static_assert(kFixedDeltaTime == 0.02f);

inline int64_t SecondsToTicks(double seconds) {
    if (!(seconds > 0.0)) return 0;
    return static_cast<int64_t>(std::llround(seconds * static_cast<double>(kTicksPerSecond)));
}

class GameTime {
public:
    [[nodiscard]] int64_t Ticks() const { return ticks_; }
    [[nodiscard]] double Seconds() const { return static_cast<double>(ticks_) / kTicksPerSecond; }
    // Frames run so far; the frame in progress has this number.
    [[nodiscard]] int64_t FrameCount() const { return frameCount_; }
    // Elapsed game time of the current frame.
    [[nodiscard]] float DeltaTime() const { return deltaTime_; }
    // Duration of one physics step.
    [[nodiscard]] float FixedDeltaTime() const { return kFixedDeltaTime; }
    [[nodiscard]] int TargetFrameRate() const { return targetFrameRate_; }
    void SetTargetFrameRate(int framesPerSecond) { targetFrameRate_ = framesPerSecond; }

    // The player's game speed: every frame advances this many times the time its runner gives
    // it, so every timing keeps its proportions. A whole number, so that whole ticks stay whole.
    [[nodiscard]] int Scale() const { return scale_; }
    void SetScale(int scale) { scale_ = scale > 0 ? scale : 1; }
    // While paused no game time passes: no physics step, routine, tween or timer moves, and a
    // frame runs only what lets the player go on (see Engine::Frame). Asked for during a frame,
    // it holds from the next one, so a frame never stops halfway.
    [[nodiscard]] bool Paused() const { return paused_; }
    void SetPaused(bool paused) { paused_ = paused; }

    void BeginFrame(int64_t frameTicks) {
        ++frameCount_;
        ticks_ += frameTicks;
        deltaTime_ = TicksToSeconds(frameTicks);
    }

private:
    int64_t ticks_ = 0;
    int64_t frameCount_ = 0;
    float deltaTime_ = 0.0f;
    int targetFrameRate_ = -1;
    int scale_ = 1;
    bool paused_ = false;
};

}  // namespace engine
