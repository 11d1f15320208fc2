#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "TestEngine.h"
#include "platform/camera/OutputCamera.h"
#include "platform/render/MeshRenderer.h"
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

// A thinned recording: samples at the release and the end only, and the photo finish close up,
// one step at a time, for the camera and the one ball the rows showed. In the photo finish the
// camera and that ball follow the close-ups; the rest of the field the samples.
TEST(RacePlayback, ThePhotoFinishOfAThinnedRecordingPlaysFromItsCloseUps) {
    TestEngine game;
    camera::OutputCamera& output =
        game.engine.CreateObject("OutputCamera").AddComponent<camera::OutputCamera>();
    RacePlayback& playback = game.engine.CreateObject("Playback").AddComponent<RacePlayback>();
    playback.camera = output;
    game.runner.StepFrame();

    auto race = std::make_shared<RaceRecording>(
        "Level1", std::vector<int32_t>{1}, 1.0f,
        std::vector<RaceRecording::Ball>{{0, "Ruby", glm::vec4(1.0f), 0.0f},
                                         {1, "Jade", glm::vec4(1.0f), 0.0f}},
        1);
    race->AddSample(0, {}, {{0}, 1u},
                    std::vector<RaceRecording::BallPose>{{{0, 0, 0}, {}}, {{4, 0, 0}, {}}});
    race->AddSample(1000, {}, {{0}, 1u},
                    std::vector<RaceRecording::BallPose>{{{0, 0, 100}, {}}, {{4, 0, 100}, {}}});
    for (int32_t step = 880; step <= 1000; ++step) {
        camera::Pose eye;
        eye.position = {0.0f, 10.0f, static_cast<float>(step)};
        // Up close Ruby runs along the left edge, which the two samples know nothing of.
        race->AddCloseUp({step, eye, {{0}, 1u}, {{0, {{2.0f, 0.0f, 0.1f * step}, {}}}}});
    }
    race->AddMoment({0, Kind::Release, -1, 0.0f});
    race->AddMoment({1000, Kind::Finish, 0, 0.0f});
    race->AddMoment({1000, Kind::End, -1, 0.0f});
    playback.Play(race);

    ASSERT_TRUE(game.runner.StepUntil([&] { return playback.InSlowMotion(); }, 60.0));
    while (playback.Seconds() < 19.0f) game.runner.StepFrame();
    ASSERT_TRUE(playback.Playing());
    const float step = playback.Seconds() / RaceRecording::kStepSeconds;
    EXPECT_NEAR(output.CurrentPose().position.z, step, 1e-2f);
    const engine::SceneObject* ruby = nullptr;
    const engine::SceneObject* jade = nullptr;
    for (engine::MeshRenderer* drawn : game.engine.FindObjectsOfType<engine::MeshRenderer>())
        (drawn->GetObject().Name() == "Replay Ruby" ? ruby : jade) = &drawn->GetObject();
    ASSERT_TRUE(ruby && jade);
    EXPECT_NEAR(ruby->GetTransform().WorldPosition().x, 2.0f, 1e-4f);
    EXPECT_NEAR(ruby->GetTransform().WorldPosition().z, 0.1f * step, 1e-2f);
    EXPECT_NEAR(jade->GetTransform().WorldPosition().x, 4.0f, 1e-3f);
    EXPECT_NEAR(jade->GetTransform().WorldPosition().z, step / 10.0f, 1e-2f);
}
