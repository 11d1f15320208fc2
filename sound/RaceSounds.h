#pragma once

#include <cstdint>
#include <unordered_map>
#include <vector>

#include "platform/core/Behaviour.h"
#include "platform/core/Ref.h"
#include "platform/core/Routine.h"
#include "platform/physics/Impact.h"
#include "race/RaceEvents.h"
#include "sound/SoundBoard.h"

class Ball;
namespace physics {
class PhysicsWorld;
}

// What a race sounds like, heard from the race's own events and the physics world's hits: a
// beep for each second of the start and a cue at the release, the balls' hits and their rolling,
// a hiss for each ball lost in lava, a fanfare for the winner and a chime for each finisher
// after it.
// It only listens: nothing it does reaches the race.
class RaceSounds : public engine::Behaviour,
                   public RaceEvents::Listener,
                   public physics::ImpactListener {
public:
    explicit RaceSounds(engine::Ref<SoundBoard> board) : board_(std::move(board)) {}

    void RaceStarted(const BallDataList& balls) override;
    void BallsReleased(const BallDataList& balls) override;
    void BallFinished(int ballIndex) override;
    void BallLostInLava(int ballIndex) override;
    void RaceEnded() override;
    void OnImpact(const physics::Impact& impact) override;

    // The pitch of a ball's hits against the cue's: each ball its own, spread evenly by index.
    [[nodiscard]] static float BallPitch(int ballIndex, float spread);

protected:
    void OnEnable() override;
    void OnDisable() override;
    void OnFrame() override;

private:
    struct Roller {
        Ball* ball;
        float speed;
    };

    void Play(GameSound sound, float pitch = 1.0f);
    engine::Routine Countdown();
    // Gives the rolling voices to the fastest balls on the course, as loud and as high as they
    // are fast; the others fall silent.
    void MixRolling();
    void StopRolling();

    engine::Ref<SoundBoard> board_;
    RaceEvents* events_ = nullptr;
    physics::PhysicsWorld* world_ = nullptr;
    BallDataList balls_;
    int finishers_ = 0;
    bool rolling_ = false;
    // The rolling voices are let go a frame after they were turned down, once they are silent.
    bool rollingFading_ = false;
    // The ball each rolling voice follows, by voice.
    std::vector<engine::Ref<Ball>> rollingBalls_;
    // Reused every frame.
    std::vector<Roller> rollers_;
    std::vector<Ball*> heard_;
    // When each ball last sounded a hit, in game ticks.
    std::unordered_map<int, int64_t> lastHit_;
};
