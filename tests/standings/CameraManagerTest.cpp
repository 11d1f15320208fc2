/*
 * Checks how a camera director moves between virtual cameras when its target changes, and how it
 * shakes them. Build lays a rig, runs the first frame and empties the list of played states, so a
 * test sees only the switches it causes. A switch plays the controller state named after the
 * camera's number, the selector maps that state to a virtual camera, and the output takes it up on
 * the next frame. Shakes write to the noises gathered at the first start, and their ramps are
 * tweens that advance as frames are stepped.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/camera/OutputCamera.h"
#include "platform/tween/TweenSystem.h"
#include "standings/CameraManager.h"
#include "support/TestEngine.h"
#include "support/TweenProbe.h"

namespace {

using CameraNumbers = CameraManager::CameraNumbers;
using CameraShakeTypes = CameraManager::CameraShakeTypes;

// A level's camera set: the director, its controller with states "1" to "5", the virtual
// cameras (each with a noise unless told otherwise), the state-driven selector and the output.
class CameraManagerTest : public ::testing::Test {
protected:
    // Shakes ramp the noise through tweens, so the tween system has to be there before a test
    // shakes a camera.
    CameraManagerTest() { tween::Install(t.engine); }

    void Build(int cameraCount = 3, bool withNoise = true) {
        {
            // The director's fields are filled in after AddComponent, so the whole rig is laid
            // inside this scope, which ends before the first frame runs.
            const engine::BuildScope building(t.engine);
            BuildRig(cameraCount, withNoise);
        }
        t.runner.StepFrame();  // first starts: the director gathers the noises
        played.clear();
    }

    void BuildRig(int cameraCount, bool withNoise) {
        auto& rig = t.engine.CreateObject("CameraRig");
        animator = &rig.AddComponent<anim::Animator>();
        // There are five states whatever the camera count, so a switch can name a state that
        // exists and a camera that does not.
        for (int i = 1; i <= 5; ++i) animator->AddState({.name = std::to_string(i)});
        animator->AddStatePlayedListener(
            rig, [this](int, const std::string& state) { played.push_back(state); });
        auto& selector = rig.AddComponent<camera::StateDrivenCamera>();
        selector.animator = animator;
        cams.clear();
        for (int i = 1; i <= cameraCount; ++i) {
            auto& object = t.engine.CreateObject("CM vcam" + std::to_string(i));
            auto& cam = object.AddComponent<camera::VirtualCamera>();
            if (withNoise) object.AddComponent<camera::CameraNoise>();
            selector.Bind(std::to_string(i), cam);
            cams.push_back(&cam);
        }
        output = &t.engine.CreateObject("Main Camera").AddComponent<camera::OutputCamera>();
        output->selector = selector;

        director = &t.engine.CreateObject("CameraManager").AddComponent<CameraManager>();
        director->animator = animator;
        // The list has the same order as the states: camera k is at index k - 1 and is shown by
        // state "k".
        for (camera::VirtualCamera* cam : cams) director->cams.emplace_back(cam);
        director->stateDrivenCamera = selector;
        // The softness values are fractions of a shake's duration. A soft shake of 2 seconds rises
        // over 0.25 * 2 = 0.5 seconds, and its fade begins when the duration is over.
        director->softFrequencyGain = 0.5f;
        director->softShakeIncreaseSoftness = 0.25f;
        director->softShakeDecreaseSoftness = 0.5f;
        director->hardFrequencyGain = 4.0f;
        director->hardShakeIncreaseSoftness = 0.1f;
        director->hardShakeDecreaseSoftness = 0.2f;
    }

    // A plain object is enough for a target, since the cameras only need something to look at and
    // follow.
    engine::SceneObject& Ball(const std::string& name) { return t.engine.CreateObject(name); }

    // Both targets of camera k (1-based) are the object.
    bool Aimed(int k, const engine::SceneObject& target) const {
        return cams[k - 1]->LookAt() == &target && cams[k - 1]->Follow() == &target;
    }

    // Camera k must have a noise, as the pointer is used unchecked.
    float Amplitude(int k) const { return cams[k - 1]->Noise()->amplitudeGain; }

    TestEngine t;
    anim::Animator* animator = nullptr;
    std::vector<camera::VirtualCamera*> cams;
    camera::OutputCamera* output = nullptr;
    CameraManager* director = nullptr;
    std::vector<std::string> played;
};

TEST_F(CameraManagerTest, EachChangeOfTargetMakesTheNextCameraLiveAndAimsTheOneAfterIt) {
    Build();
    auto& a = Ball("A");
    auto& b = Ball("B");
    auto& c = Ball("C");

    director->ChangeFocus(a);
    EXPECT_EQ(director->CurrentCameraNumber(), CameraNumbers::Two);
    EXPECT_TRUE(Aimed(2, a));
    // Camera three is not live yet; it is aimed ahead of the next switch.
    EXPECT_TRUE(Aimed(3, a));
    EXPECT_EQ(cams[0]->LookAt(), nullptr);

    director->ChangeFocus(b);
    EXPECT_EQ(director->CurrentCameraNumber(), CameraNumbers::Three);
    EXPECT_TRUE(Aimed(3, b));
    // The cycle wraps after three, so the camera to prepare is number one.
    EXPECT_TRUE(Aimed(1, b));
    EXPECT_TRUE(Aimed(2, a));  // the camera blended away from still looks at the old target

    director->ChangeFocus(c);
    EXPECT_EQ(director->CurrentCameraNumber(), CameraNumbers::One);
    EXPECT_TRUE(Aimed(1, c));
    EXPECT_TRUE(Aimed(2, c));
    EXPECT_TRUE(Aimed(3, b));

    EXPECT_EQ(played, (std::vector<std::string>{"2", "3", "1"}));
    t.runner.StepFrame();
    EXPECT_EQ(output->LiveCamera(), cams[0]);  // the rig follows the controller
}

TEST_F(CameraManagerTest, FocusOnTheBallAlreadyLookedAtChangesNothing) {
    Build();
    auto& a = Ball("A");
    director->ChangeFocus(a);
    director->ChangeFocus(a);
    EXPECT_EQ(played, (std::vector<std::string>{"2"}));
    EXPECT_EQ(director->CurrentCameraNumber(), CameraNumbers::Two);
}

TEST_F(CameraManagerTest, BlockedFocusIgnoresBallsButNotTheStartTarget) {
    Build();
    auto& bench = Ball("Bench");
    auto& a = Ball("A");
    director->CacheStartTarget(bench);
    director->BlockFocusChange();
    // While the focus is blocked this is dropped and not kept for later: unblocking alone plays no
    // state.
    director->ChangeFocus(a);
    EXPECT_TRUE(played.empty());

    // The start target gets through although the block is still on.
    director->GoToStartTarget();
    EXPECT_EQ(played, (std::vector<std::string>{"2"}));
    EXPECT_TRUE(Aimed(2, bench));
    director->GoToStartTarget();  // already looking at it
    EXPECT_EQ(played.size(), 1u);

    director->UnblockFocusChange();
    director->ChangeFocus(a);
    EXPECT_EQ(played, (std::vector<std::string>{"2", "3"}));
    EXPECT_TRUE(Aimed(3, a));
}

TEST_F(CameraManagerTest, NumbersOutsideTheCycleReadCameraOneAndGoOnFromThere) {
    // Five cameras, so that four and five exist and could be reached if the cycle did not stop at
    // three.
    Build(5);
    auto& a = Ball("A");
    director->SwitchCamera(CameraNumbers::Zero);
    EXPECT_EQ(played, (std::vector<std::string>{"1"}));
    director->ChangeFocus(a);
    EXPECT_EQ(director->CurrentCameraNumber(), CameraNumbers::Two);

    director->SwitchCamera(CameraNumbers::Five);
    EXPECT_EQ(played.back(), "5");
    // Five is really shown, but the next change counts on from camera one and so lands on two, not
    // on a sixth camera or on one.
    director->ChangeFocus(Ball("B"));
    EXPECT_EQ(director->CurrentCameraNumber(), CameraNumbers::Two);
    EXPECT_EQ(played.back(), "2");
    EXPECT_EQ(cams[3]->LookAt(), nullptr);
    EXPECT_EQ(cams[4]->LookAt(), nullptr);
}

TEST_F(CameraManagerTest, SwitchToACameraTheListLacksWritesOneLineAndChangesNothing) {
    Build(3);
    t.log.Clear();
    // State "4" exists in the controller, but the director's list ends at three, and the list
    // decides.
    director->SwitchCamera(CameraNumbers::Four);
    EXPECT_EQ(t.log.Lines(),
              (std::vector<std::string>{"[camera] CameraManager has no camera 4: switch skipped"}));
    EXPECT_TRUE(played.empty());
    EXPECT_EQ(director->CurrentCameraNumber(), CameraNumbers::One);
    EXPECT_EQ(animator->CurrentStateName(), "1");
}

TEST_F(CameraManagerTest, ADirectorWithFewerThanThreeCamerasStopsTheGameAsItIsBuilt) {
    // The death test runs Build in a child process and matches the text against its error output,
    // so the test program itself goes on.
    EXPECT_DEATH(Build(2),
                 "CameraManager on \"CameraManager\" has no virtual camera 3: the scene's recipe "
                 "must lay it");
}

TEST_F(CameraManagerTest, ShakeRisesHoldsAndFades) {
    Build();
    director->ShakeCamera(2.0f, 1.0f, CameraShakeTypes::Soft);  // up 0.25 s, hold, down 0.5 s
    // Eight frames of 1/60 s are about 0.13 s, roughly halfway up the 0.25 s rise.
    t.runner.StepFrames(8);
    for (int k = 1; k <= 3; ++k) {
        EXPECT_GT(Amplitude(k), 0.0f);
        EXPECT_LT(Amplitude(k), 2.0f);
    }
    t.runner.StepFrames(7);  // 0.25 s
    EXPECT_EQ(Amplitude(1), 2.0f);
    t.runner.StepFrames(45);  // 1.0 s: still held
    EXPECT_EQ(Amplitude(2), 2.0f);
    // 75 frames make 1.25 s, the middle of the fade that runs from 1.0 to 1.5 s.
    t.runner.StepFrames(15);
    EXPECT_GT(Amplitude(3), 0.0f);
    EXPECT_LT(Amplitude(3), 2.0f);
    t.runner.StepFrames(15);  // 1.5 s
    EXPECT_EQ(Amplitude(1), 0.0f);
    // The fade brings the amplitude back to zero but leaves the frequency at the soft gain.
    EXPECT_EQ(cams[0]->Noise()->frequencyGain, 0.5f);

    director->ShakeCamera(1.0f, 1.0f, CameraShakeTypes::Hard);
    // The frequency is set by the call itself, before any frame is stepped.
    EXPECT_EQ(cams[2]->Noise()->frequencyGain, 4.0f);
}

TEST_F(CameraManagerTest, BothRampsOfAShakeEaseAsTheTweenLibrarysDefault) {
    Build();
    // Starting from 0.5 shows that the rise begins at the amplitude found there and not at zero.
    for (camera::VirtualCamera* cam : cams) cam->Noise()->amplitudeGain = 0.5f;
    const int64_t shaken = t.engine.Time().Ticks();
    director->ShakeCamera(2.0f, 1.0f, CameraShakeTypes::Soft);  // up 0.25 s, hold, down 0.5 s
    const int64_t fade = engine::SecondsToTicks(1.0);

    // The shake ends after 90 frames; two more check that it stays at zero. The loop stops at the
    // first failure to keep the output short.
    for (int frame = 0; frame < 92 && !HasFailure(); ++frame) {
        t.runner.StepFrame();
        const int64_t elapsed = t.engine.Time().Ticks() - shaken;
        // Up to 1.0 s the rise is the reference, and past its 0.25 s it has to give the end value
        // 2, which is the hold. From then on the fade is timed from its own start.
        const float expected =
            elapsed < fade ? TweenedValue(tween::kDefaultEase, 0.5f, 2.0f, elapsed, 0.25)
                           : TweenedValue(tween::kDefaultEase, 2.0f, 0.0f, elapsed - fade, 0.5);
        for (int k = 1; k <= 3; ++k)
            EXPECT_NEAR(Amplitude(k), expected, 1e-5f)
                << "camera " << k << ", " << elapsed << " ticks into the shake";
    }
}

TEST_F(CameraManagerTest, AShakeMovesTheNoisesGatheredAtTheFirstStartNotTheCamerasListedLater) {
    Build();
    auto& later = t.engine.CreateObject("CM vcam later");
    later.AddComponent<camera::VirtualCamera>();
    auto& laterNoise = later.AddComponent<camera::CameraNoise>();
    camera::CameraNoise* gathered = cams[1]->Noise();
    // The list entry is replaced after the first start, when the noises have already been
    // gathered.
    director->cams[1] = later.GetComponent<camera::VirtualCamera>();

    director->ShakeCamera(2.0f, 1.0f, CameraShakeTypes::Hard);
    // At 0.5 s the hard rise of 0.1 s is over and the fade at 1.0 s has not begun, so the
    // amplitude is exactly 2.
    t.runner.StepSeconds(0.5);

    ASSERT_EQ(director->perlins.size(), 3u);
    EXPECT_EQ(director->perlins[1], gathered);
    EXPECT_EQ(gathered->amplitudeGain, 2.0f);
    EXPECT_EQ(gathered->frequencyGain, 4.0f);
    EXPECT_EQ(laterNoise.amplitudeGain, 0.0f);
    EXPECT_EQ(laterNoise.frequencyGain, 1.0f);
}

TEST_F(CameraManagerTest, ForceStopSilencesOnlyUntilTheRunningRampWritesAgain) {
    Build();
    director->ShakeCamera(1.0f, 2.0f, CameraShakeTypes::Soft);  // ramp up over 0.5 s
    t.runner.StepFrames(6);
    director->ShakeForceStop();
    EXPECT_EQ(Amplitude(1), 0.0f);
    // The stop writes zero but leaves the tween running, and its next step overwrites that zero.
    t.runner.StepFrame();
    EXPECT_GT(Amplitude(1), 0.0f);
}

TEST_F(CameraManagerTest, CameraWithoutNoiseHasAnEmptyEntryThatShakesSkip) {
    Build(3, false);
    cams[1]->GetObject().AddComponent<camera::CameraNoise>();  // after the director gathered
    ASSERT_EQ(director->perlins.size(), 3u);
    // A camera without a noise keeps an empty entry, so the indices still match the camera list.
    EXPECT_EQ(director->perlins[0], nullptr);
    director->ShakeCamera(1.0f, 1.0f, CameraShakeTypes::Hard);
    director->ShakeForceStop();
    // Two seconds cover the whole shake, 1.0 s and a fade of 0.2 s, so both ramps have to pass
    // over the empty entries.
    t.runner.StepSeconds(2.0);
    EXPECT_EQ(cams[1]->Noise()->amplitudeGain, 0.0f);
}

TEST_F(CameraManagerTest, NewerDirectorReplacesTheOlderOne) {
    Build();
    CameraManager* older = director;
    CameraManager* built = nullptr;
    {
        const engine::BuildScope building(t.engine);
        built = &t.engine.CreateObject("CameraManager (2)").AddComponent<CameraManager>();
        built->animator = animator;
        for (camera::VirtualCamera* cam : cams) built->cams.emplace_back(cam);
    }
    CameraManager& newer = *built;
    // The newer director is already the instance when the scope ends, before any frame has run.
    EXPECT_EQ(CameraManager::Instance, &newer);
    EXPECT_TRUE(older->GetObject().DestroyQueued());
    t.runner.StepFrame();
    // The older director goes away during that frame, and its removal must not clear the instance
    // that now names the newer one.
    EXPECT_EQ(CameraManager::Instance, &newer);
    EXPECT_EQ(t.engine.FindObjectsOfType<CameraManager>().size(), 1u);
}

}  // namespace
