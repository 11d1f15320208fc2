/*
 * Drives two small components frame by frame and checks their exact results. The frame counter
 * adds up frame lengths until they reach one second, and the frame after that writes the number of
 * frames in the window to its label. The randomizer restarts the animator's current state at a
 * random point when its object is enabled, which a second generator with the same seed predicts.
 */
#include <gtest/gtest.h>

#include "TestEngine.h"
#include "platform/anim/Animator.h"
#include "platform/core/Random.h"
#include "platform/ui/Text.h"
#include "services/AnimationRandomizer.h"
#include "services/FpsTracker.h"

namespace {

struct FpsFixture : ::testing::Test {
    TestEngine t;
    // Members are built in declaration order: WiredTracker uses the engine and the label, so both
    // must stay above the tracker.
    ui::Text& label = t.engine.CreateObject("Fps label").AddComponent<ui::Text>();
    FpsTracker& tracker = WiredTracker();

    FpsTracker& WiredTracker() {
        const engine::BuildScope building(t.engine);
        FpsTracker& wired = t.engine.CreateObject("Fps").AddComponent<FpsTracker>();
        wired.trackerText = label;
        return wired;
    }
    void Frame(double seconds) { t.engine.Frame(engine::SecondsToTicks(seconds)); }
};

}  // namespace

TEST_F(FpsFixture, WritesTheCountOnTheFrameAfterTheWindowReachesOneSecond) {
    // Sixty 32-bit sixtieths add up to just under 1, so a window at 60 fps holds 61 frames.
    t.runner.StepFrames(61);
    EXPECT_EQ(label.GetText(), "");
    t.runner.StepFrame();
    EXPECT_EQ(label.GetText(), "61");

    // The writing frame is in no window: the next write comes 62 frames later again.
    label.SetText("");
    t.runner.StepFrames(61);
    EXPECT_EQ(label.GetText(), "");
    t.runner.StepFrame();
    EXPECT_EQ(label.GetText(), "61");
}

TEST_F(FpsFixture, ALongFrameClosesItsWindowAndIsCounted) {
    for (int i = 0; i < 3; ++i) Frame(0.1);
    // 0.1 + 0.1 + 0.1 + 1.5 = 1.8 s: the window closes with 4 frames in it, and the next frame
    // writes that count.
    Frame(1.5);
    EXPECT_EQ(label.GetText(), "");
    Frame(0.1);
    EXPECT_EQ(label.GetText(), "4");

    Frame(2.0);
    Frame(0.1);
    EXPECT_EQ(label.GetText(), "1");
}

TEST_F(FpsFixture, AWindowThatAddsUpToExactlyOneSecondIsClosed) {
    struct Case {
        double frameSeconds;
        int frames;
    };
    // Halves and quarters add up to exactly 1 in 32-bit floats.
    for (const Case& c : {Case{0.5, 2}, Case{0.25, 4}}) {
        SCOPED_TRACE(c.frameSeconds);
        label.SetText("");
        for (int i = 0; i < c.frames; ++i) Frame(c.frameSeconds);
        EXPECT_EQ(label.GetText(), "");
        Frame(c.frameSeconds);
        EXPECT_EQ(label.GetText(), std::to_string(c.frames));
    }
}

TEST(AnimationRandomizer, EveryEnableRestartsTheCurrentStateAtANewRandomPoint) {
    TestEngine t;
    t.engine.GetRandom().Seed(99);
    // Seeded like the engine's generator, so it repeats the same draws as long as nothing else
    // draws from the engine's in between.
    engine::Random replay(99);
    auto flag = t.engine.Instantiate(
        [](engine::Engine& e) -> engine::SceneObject& {
            auto& object = e.CreateObject("Flag");
            auto& animator = object.AddComponent<anim::Animator>();
            for (const char* name : {"Wave", "Flutter"}) {
                anim::StateSettings state;
                state.name = name;
                state.length = 2.0f;
                animator.AddState(state);
            }
            object.AddComponent<AnimationRandomizer>();
            return object;
        },
        glm::vec3(0.0f));
    auto& animator = *flag->GetComponent<anim::Animator>();

    const float first = replay.Range(0.0f, 1.0f);
    EXPECT_EQ(animator.CurrentStateName(), "Wave");
    EXPECT_EQ(animator.NormalizedTime(), first);

    // Not the first state added, so the checks below show that enabling keeps the current state.
    animator.Play("Flutter");
    flag->SetActive(false);
    flag->SetActive(true);
    const float second = replay.Range(0.0f, 1.0f);
    // Equal draws would let a restart that did not happen pass the time check below.
    EXPECT_NE(first, second);
    EXPECT_EQ(animator.CurrentStateName(), "Flutter");
    EXPECT_EQ(animator.NormalizedTime(), second);
}
