/*
 * Runs an animator on an object named "board" inside a test engine and checks its states against
 * game time. A fixture builds the same animator for each test: three states on layer 0, one on
 * layer 1 and a float parameter that scales the speed of one state. The tests then play states,
 * step frames to move time, and read back state names, normalized times, log lines and listener
 * calls.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/anim/Animator.h"
#include "support/TestEngine.h"

namespace {

class AnimatorTest : public ::testing::Test {
protected:
    // The animator is a reference into the engine, so t has to stay declared before it: members
    // are built in declaration order, and this initializer already uses t.
    AnimatorTest() : animator(t.engine.CreateObject("board").AddComponent<anim::Animator>()) {
        animator.AddFloat("Speed", 1.0f);
        // A layer starts in the state added to it first, so Default must stay ahead of the other
        // layer 0 states.
        animator.AddState({.name = "Default"});
        animator.AddState(
            {.name = "LeaderBoardAnimation", .length = 2.0f, .speedParameter = "Speed"});
        animator.AddState({.name = "Spin", .length = 0.5f, .loop = true});
        animator.AddState({.name = "Blink", .layer = 1, .length = 1.0f, .loop = true});
    }

    TestEngine t;
    anim::Animator& animator;
};

TEST_F(AnimatorTest, EachLayerStartsInItsFirstState) {
    EXPECT_EQ(animator.CurrentStateName(0), "Default");
    EXPECT_EQ(animator.CurrentStateName(1), "Blink");
    // No state was added to layer 2; asking for its state gives an empty name.
    EXPECT_EQ(animator.CurrentStateName(2), "");
}

TEST_F(AnimatorTest, NormalizedTimeMovesByFrameTimeOverLengthTimesSpeed) {
    struct Case {
        const char* state;
        float from;
        float speed;
        int frames;
        float expected;
    };
    // Expected is from + frames / 60 * speed / length. The first row gives 0.25 + 0.5 * 1 / 2 =
    // 0.5; the third reaches 1.9 and is held at 1. Spin names no speed parameter, so "Speed" would
    // not change it.
    const Case cases[] = {
        {"LeaderBoardAnimation", 0.25f, 1.0f, 30, 0.5f},  // half a second of a 2 s state
        {"LeaderBoardAnimation", 35.0f / 39.0f, 0.0f, 60, 35.0f / 39.0f},  // frozen by "Speed"
        {"LeaderBoardAnimation", 0.9f, 2.0f, 60, 1.0f},  // a state that does not loop stops at 1
        {"Spin", 0.5f, 1.0f, 33, 0.6f},                  // 1.1 cycles on from one half: wraps
        {"Default", 0.0f, 1.0f, 60, 0.0f},               // a pose does not move
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.state);
        animator.SetFloat("Speed", c.speed);
        animator.Play(c.state, 0, c.from);
        EXPECT_EQ(animator.CurrentStateName(0), c.state);
        EXPECT_FLOAT_EQ(animator.NormalizedTime(0), c.from);
        t.runner.StepFrames(c.frames);
        // Many small frame steps add up rounding errors, hence a tolerance here but not for the
        // time read right after Play.
        EXPECT_NEAR(animator.NormalizedTime(0), c.expected, 1e-4f);
    }
}

TEST_F(AnimatorTest, AnyLayerFindsTheStateWhereverItIsAndReplayingTheCurrentOneRestartsIt) {
    animator.Play("Blink", anim::Animator::kAnyLayer, 0.75f);
    EXPECT_EQ(animator.CurrentStateName(1), "Blink");
    EXPECT_FLOAT_EQ(animator.NormalizedTime(1), 0.75f);
    EXPECT_EQ(animator.CurrentStateName(0), "Default");
    // What a phase randomizer does: its current state again, from another point of its cycle.
    animator.Play(animator.CurrentStateName(1), anim::Animator::kAnyLayer, 0.1f);
    EXPECT_FLOAT_EQ(animator.NormalizedTime(1), 0.1f);
}

TEST_F(AnimatorTest, UnknownNamesWriteOneLineAndChangeNothing) {
    animator.Play("Spin", 0, 0.3f);
    // Cleared so that the count below covers just the three bad calls.
    t.log.Clear();
    animator.Play("Jump");
    animator.Play("Blink", 0);  // exists, but on layer 1
    animator.SetFloat("Sped", 3.0f);
    EXPECT_EQ(t.log.Lines().size(), 3u);
    EXPECT_EQ(t.log.CountStartingWith("[anim] board"), 3);
    EXPECT_EQ(animator.CurrentStateName(0), "Spin");
    EXPECT_FLOAT_EQ(animator.NormalizedTime(0), 0.3f);
    EXPECT_EQ(animator.GetFloat("Speed"), 1.0f);
}

TEST_F(AnimatorTest, ListenersHearEveryStatePlayedUntilTheirOwnerIsDestroyed) {
    auto& owner = t.engine.CreateObject("rig");
    std::vector<std::string> heard;
    animator.AddStatePlayedListener(owner, [&](int layer, const std::string& state) {
        heard.push_back(std::to_string(layer) + ":" + state);
    });
    animator.Play("Spin");
    animator.Play("Spin");
    // No layer is given, yet Blink is found on layer 1, as the "1:" in the expected list shows.
    animator.Play("Blink");
    animator.Play("Missing");
    EXPECT_EQ(heard, (std::vector<std::string>{"0:Spin", "0:Spin", "1:Blink"}));
    t.engine.Destroy(owner);
    // A frame passes after the destruction before the next Play, which must leave the list at
    // three entries.
    t.runner.StepFrame();
    animator.Play("Default");
    EXPECT_EQ(heard.size(), 3u);
}

}  // namespace
