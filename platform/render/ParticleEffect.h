#pragma once

#include "platform/core/Behaviour.h"

namespace engine {

// A burst of particles (the finish line's confetti). Playing restarts the burst; it counts as
// playing for its duration, while its object is active. Like any effect, it shows nothing on
// an inactive object: a play there is not a play, and switching the object off ends a burst.
class ParticleEffect final : public Behaviour {
public:
    explicit ParticleEffect(float durationSeconds = 2.0f) : duration_(durationSeconds) {}

    void Play();
    [[nodiscard]] bool IsPlaying() const { return remaining_ > 0.0f; }
    // Plays that started a burst.
    [[nodiscard]] int PlayCount() const { return playCount_; }
    [[nodiscard]] float Duration() const { return duration_; }
    // Game time since the burst started, while it plays.
    [[nodiscard]] float ElapsedSeconds() const { return duration_ - remaining_; }

protected:
    void OnFrame() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    float duration_;
    float remaining_ = 0.0f;
    int playCount_ = 0;
};

}  // namespace engine
