#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "TestEngine.h"
#include "replay/RacePlayback.h"

namespace {

using Kind = RaceRecording::MomentKind;

// Two balls: the first finishes half way, the second at the very end, as the finish that ends
// a race always comes in the race's last step.
std::shared_ptr<const RaceRecording> RaceOfSteps(int32_t steps) {
    auto race = std::make_shared<RaceRecording>(
        "Level1", std::vector<int32_t>{1}, 1.0f,
        std::vector<RaceRecording::Ball>{{0, "Ruby", glm::vec4(1.0f), 0.0f},
                                         {1, "Jade", glm::vec4(1.0f), 0.0f}},
        0);
    const std::vector<RaceRecording::BallPose> poses(2);
    race->AddSample(0, {}, {}, poses);
    race->AddSample(steps, {}, {}, poses);
    race->AddMoment({0, Kind::Release, -1, 0.0f});
    race->AddMoment({steps / 2, Kind::Finish, 0, 0.0f});
    race->AddMoment({steps, Kind::Finish, 1, 0.0f});
    race->AddMoment({steps, Kind::End, -1, 0.0f});
    return race;
}

}  // namespace

// However the game's time adds up against the race's steps, a replay shows every moment up to
// the race's last step before it ends.
TEST(RacePlayback, EveryFinishIsShownUpToTheLastStepOfTheRace) {
    TestEngine game;
    RacePlayback& playback = game.engine.CreateObject("Playback").AddComponent<RacePlayback>();
    game.runner.StepFrame();
    for (int32_t steps = 1700; steps < 1760; ++steps) {
        SCOPED_TRACE(steps);
        bool ended = false;
        playback.Play(RaceOfSteps(steps), [&ended] { ended = true; });
        playback.SetSpeed(2.0f);
        while (!ended) game.runner.StepFrame();
        EXPECT_EQ(playback.Finishers(), (std::vector<int>{0, 1}));
    }
}
