/*
 * Drives the tween service through an engine stepped in frames of 1/60 s and compares the driven
 * values, the recorded callbacks and the running count with what the number of frames predicts. A
 * tween started between frames advances in the very next StepFrame; one started inside a frame,
 * from a start call or from another tween's callback, waits for the frame after. The tests build
 * on that rule, so adding or removing a single step shifts every expected value after it.
 */
#include <gtest/gtest.h>

#include <vector>

#include "platform/tween/TweenSystem.h"
#include "support/TestEngine.h"

namespace {

using tween::Ease;

class TweenSystemTest : public ::testing::Test {
protected:
    TweenSystemTest() : tweens(tween::Install(t.engine)) {}

    // The tween keeps a reference to the value and writes through it at each advance, so the
    // variable must live as long as frames are stepped with the tween running.
    tween::Tween FloatOf(float& value, float to, float seconds) {
        return tween::FloatTo([&value] { return value; }, [&value](float v) { value = v; }, to,
                              seconds);
    }

    // Declared before the service reference, because members are initialised in this order and
    // Install needs a finished engine.
    TestEngine t;
    tween::TweenSystem& tweens;
};

// Starts a tween from its first start, so the tween is made inside a frame.
class StartsTweenOnStart : public engine::Behaviour {
public:
    float value = 0.0f;

protected:
    void OnStart() override {
        tween::Tweens(GetEngine())
            .Start(
                tween::FloatTo([this] { return value; }, [this](float v) { value = v; }, 1.0f, 1.0f)
                    .SetEase(Ease::Linear));
    }
};

TEST_F(TweenSystemTest, FirstAdvancesInTheFrameAfterItsStartAndEndsOnTheTick) {
    auto& owner = t.engine.CreateObject("owner").AddComponent<StartsTweenOnStart>();
    t.runner.StepFrame();  // the start call makes the tween; this frame leaves it alone
    EXPECT_EQ(owner.value, 0.0f);
    t.runner.StepFrame();
    EXPECT_FLOAT_EQ(owner.value, 1.0f / 60.0f);
    // Frame 60 overall, but only the 59th advance, so the linear value stands at 59/60.
    t.runner.StepFrames(58);
    EXPECT_LT(owner.value, 1.0f);
    t.runner.StepFrame();  // 60 frames after the one that made it: exactly 1 s
    EXPECT_EQ(owner.value, 1.0f);
    EXPECT_EQ(tweens.RunningCount(), 0u);
}

TEST_F(TweenSystemTest, DefaultEaseShapesTheValueAndCallsComeInOrder) {
    float value = 0.0f;
    std::vector<std::string> calls;
    tweens.Start(FloatOf(value, 10.0f, 0.5f)
                     .OnUpdate([&] { calls.push_back("update " + std::to_string(value)); })
                     .OnComplete([&] { calls.push_back("complete"); }));
    t.runner.StepFrames(15);  // 0.25 s: out-quad is at 0.75
    // No ease is set, so this pins the default: halfway through, 1 - 0.5 * 0.5 = 0.75, and 0.75 *
    // 10 = 7.5.
    EXPECT_NEAR(value, 7.5f, 1e-4f);
    t.runner.StepFrames(15);
    EXPECT_EQ(value, 10.0f);
    ASSERT_EQ(calls.size(), 31u);  // one update per frame, then the completion
    // The thirtieth update already sees the end value, and the completion follows it in the same
    // frame.
    EXPECT_EQ(calls[29], "update 10.000000");
    EXPECT_EQ(calls[30], "complete");
    t.runner.StepFrames(5);
    EXPECT_EQ(calls.size(), 31u);
}

TEST_F(TweenSystemTest, ReadsItsFromValueWhenItsDelayEnds) {
    float value = 0.0f;
    int updates = 0;
    tweens.Start(FloatOf(value, 10.0f, 1.0f).SetEase(Ease::Linear).SetDelay(0.5f).OnUpdate([&] {
        ++updates;
    }));
    // The delay of 0.5 s is 30 frames, so one is left. A tween that is still waiting counts as
    // running.
    t.runner.StepFrames(29);
    EXPECT_EQ(updates, 0);
    EXPECT_EQ(tweens.RunningCount(), 1u);
    value = 4.0f;            // changed during the delay: the tween starts from here
    t.runner.StepFrames(2);  // 1/60 s into the tween
    // Frame 30 uses up the delay and frame 31 is the first step of the tween: 4 + (10 - 4) / 60 =
    // 4.1.
    EXPECT_NEAR(value, 4.0f + 6.0f / 60.0f, 1e-5f);
    t.runner.StepFrames(58);
    // 59 of the tween's 60 frames are done; the next one lands it, 90 frames after the start.
    EXPECT_LT(value, 10.0f);
    t.runner.StepFrame();
    EXPECT_EQ(value, 10.0f);
}

TEST_F(TweenSystemTest, ZeroLengthTweenLandsAtItsFirstAdvance) {
    float value = 3.0f;
    bool completed = false;
    tweens.Start(FloatOf(value, 7.0f, 0.0f).OnComplete([&] { completed = true; }));
    // Start itself writes nothing, even when there is no time to wait for.
    EXPECT_EQ(value, 3.0f);
    t.runner.StepFrame();
    EXPECT_EQ(value, 7.0f);
    EXPECT_TRUE(completed);
}

TEST_F(TweenSystemTest, ScaleAbsoluteAndRelative) {
    auto& absolute = t.engine.CreateObject("absolute");
    auto& relative = t.engine.CreateObject("relative");
    relative.GetTransform().SetLocalScale(glm::vec3(1.0f, 2.0f, 3.0f));
    tweens.Start(tween::ScaleTo(absolute, glm::vec3(0.0f), 0.2f).SetEase(Ease::InOutBack));
    tweens.Start(tween::ScaleBy(relative, glm::vec3(0.2f), 0.2f));
    // Relative counts from the scale at the tween's start, not at the call.
    relative.GetTransform().SetLocalScale(glm::vec3(2.0f));
    t.runner.StepSeconds(0.2);
    EXPECT_EQ(absolute.GetTransform().LocalScale(), glm::vec3(0.0f));
    // 2.0 + 0.2 on each axis. Counting from the scale at the ScaleBy call would give 1.2, 2.2 and
    // 3.2 instead.
    EXPECT_EQ(relative.GetTransform().LocalScale(), glm::vec3(2.2f));
}

// A routine that waits as long as the tween it started resumes after the tween's last write.
class WaitsForItsTween : public engine::Behaviour {
public:
    float value = 0.0f;
    // Negative until the routine has resumed. The tween runs from 0 to 5 and never writes a
    // negative value, so the test can wait for the sign to change.
    float seenAfterWait = -1.0f;

protected:
    void OnStart() override { StartRoutine(Run()); }

private:
    engine::Routine Run() {
        tween::Tweens(GetEngine())
            .Start(tween::FloatTo([this] { return value; }, [this](float v) { value = v; }, 5.0f,
                                  4.0f));
        // The wait and the tween run out in the same frame, so what is read next depends on the
        // tween being advanced before the routine resumes.
        co_await engine::Wait(4.0f);
        seenAfterWait = value;
    }
};

TEST_F(TweenSystemTest, RoutineWaitingAsLongAsItsTweenSeesTheEndValue) {
    auto& waiter = t.engine.CreateObject("waiter").AddComponent<WaitsForItsTween>();
    ASSERT_TRUE(t.runner.StepUntil([&] { return waiter.seenAfterWait >= 0.0f; }, 5.0));
    EXPECT_EQ(waiter.seenAfterWait, 5.0f);
}

TEST_F(TweenSystemTest, ChainedSquashEndsAtExactlyOne) {
    auto& button = t.engine.CreateObject("button");
    int completions = 0;
    tweens.Start(tween::Sequence()
                     .Then(tween::ScaleTo(button, glm::vec3(1.2f), 0.05f).SetEase(Ease::Linear))
                     .Then(tween::ScaleTo(button, glm::vec3(0.8f), 0.1f).SetEase(Ease::Linear))
                     .Then(tween::ScaleTo(button, glm::vec3(1.0f), 0.05f).SetEase(Ease::Linear))
                     .OnComplete([&] {
                         ++completions;
                         // The sequence has already let go of its target when its completion runs,
                         // so a callback that asks sees the button as free.
                         EXPECT_FALSE(tweens.IsTweening(button));
                     }));
    // The steps last 3, 6 and 3 frames. The checks stop at both joints, frames 3 and 9, then one
    // frame before the end and at the end, frame 12.
    t.runner.StepFrames(3);
    EXPECT_EQ(button.GetTransform().LocalScale(), glm::vec3(1.2f));
    EXPECT_TRUE(tweens.IsTweening(button));
    t.runner.StepFrames(6);
    EXPECT_EQ(button.GetTransform().LocalScale(), glm::vec3(0.8f));
    t.runner.StepFrames(2);
    EXPECT_EQ(completions, 0);
    t.runner.StepFrame();
    EXPECT_EQ(button.GetTransform().LocalScale(), glm::vec3(1.0f));
    EXPECT_EQ(completions, 1);
    EXPECT_FALSE(tweens.IsTweening(button));
}

TEST_F(TweenSystemTest, ChainStepsThatEndInsideOneFrameStillRunInOrder) {
    float value = 0.0f;
    std::vector<float> ends;
    auto step = [&](float to, float seconds) {
        return FloatOf(value, to, seconds).SetEase(Ease::Linear).OnComplete([&] {
            // Noting the value at each completion shows that a step has landed before the next one
            // begins.
            ends.push_back(value);
        });
    };
    tweens.Start(
        tween::Sequence().Then(step(1.0f, 0.0f)).Then(step(2.0f, 0.005f)).Then(step(4.0f, 1.0f)));
    t.runner.StepFrame();
    // The first two fit into the first 1/60 s; the third has run for the rest of the frame.
    EXPECT_EQ(ends, (std::vector<float>{1.0f, 2.0f}));
    // The first two steps use 0.005 s of the frame's 0.01667 s. The remaining 0.01167 s of a 1 s
    // step from 2 to 4 gives about 2.0233.
    EXPECT_NEAR(value, 2.0f + 2.0f * (1.0f / 60.0f - 0.005f), 1e-4f);
}

TEST_F(TweenSystemTest, CompleteByIdWithoutCallbacksLandsOnlyThoseTweens) {
    auto& icon = t.engine.CreateObject("icon");
    float punched = 0.0f;
    float other = 0.0f;
    int calls = 0;
    auto count = [&] { ++calls; };
    tweens.Start(tween::ScaleTo(icon, glm::vec3(1.5f), 1.0f)
                     .SetId("PunchMoneyIcon")
                     .OnUpdate(count)
                     .OnComplete(count));
    // Still in its delay: completing reads its from-value on the spot.
    tweens.Start(FloatOf(punched, 2.0f, 1.0f)
                     .SetRelative()
                     .SetDelay(3.0f)
                     .SetId("PunchMoneyIcon")
                     .OnComplete(count));
    tweens.Start(FloatOf(other, 1.0f, 1.0f).SetId("Other"));
    t.runner.StepFrames(10);
    // Drops the updates counted so far, so that a call seen from here on comes from Complete or
    // from a later advance.
    calls = 0;
    // The delayed tween has not read its from-value yet: completing it takes this 5 and adds 2,
    // where a value read at Start would have given 2.
    punched = 5.0f;

    // Both tweens with this id are counted, the one under way and the one still in its delay.
    EXPECT_EQ(tweens.Complete("PunchMoneyIcon", false), 2);
    EXPECT_EQ(icon.GetTransform().LocalScale(), glm::vec3(1.5f));
    EXPECT_EQ(punched, 7.0f);
    EXPECT_EQ(calls, 0);
    EXPECT_FALSE(tweens.IsTweening(icon));
    EXPECT_EQ(tweens.RunningCount(), 1u);
    // Enough for the remaining tween to finish, 70 frames in all, and for a callback that was
    // merely postponed to show up.
    t.runner.StepFrames(60);
    EXPECT_EQ(calls, 0);
    EXPECT_EQ(other, 1.0f);
    EXPECT_EQ(tweens.Complete("PunchMoneyIcon", false), 0);
}

TEST_F(TweenSystemTest, CompleteByIdWithCallbacksRunsTheRestOfASequence) {
    float value = 0.0f;
    std::vector<std::string> calls;
    tweens.Start(tween::Sequence()
                     .Then(FloatOf(value, 1.0f, 1.0f).OnComplete([&] { calls.push_back("first"); }))
                     .Then(FloatOf(value, 1.0f, 1.0f).SetRelative().OnComplete([&] {
                         calls.push_back("second");
                     }))
                     .SetId("climb")
                     .OnComplete([&] { calls.push_back("sequence"); }));
    t.runner.StepFrame();
    // Only the first step has begun. It lands at 1, then the relative second step reads that 1 and
    // adds 1, giving 2. The answer is 1 because a sequence counts as one tween however many steps
    // it has.
    EXPECT_EQ(tweens.Complete("climb", true), 1);
    EXPECT_EQ(value, 2.0f);
    EXPECT_EQ(calls, (std::vector<std::string>{"first", "second", "sequence"}));
}

TEST_F(TweenSystemTest, KillLeavesTheValueWhereItStandsWhileCompleteLandsIt) {
    auto& killed = t.engine.CreateObject("killed");
    auto& completed = t.engine.CreateObject("completed");
    int completions = 0;
    tweens.Start(
        tween::ScaleTo(killed, glm::vec3(0.0f), 1.0f).SetEase(Ease::Linear).OnComplete([&] {
            ++completions;
        }));
    tweens.Start(tween::ScaleTo(completed, glm::vec3(0.0f), 1.0f)
                     .SetEase(Ease::Linear)
                     .SetId("c")
                     .OnComplete([&] { ++completions; }));
    t.runner.StepFrames(30);

    EXPECT_EQ(tweens.Kill(killed), 1);
    EXPECT_EQ(tweens.Complete("c", true), 1);
    EXPECT_FALSE(tweens.IsTweening(killed));
    EXPECT_FALSE(tweens.IsTweening(completed));
    // The one completion comes from Complete; Kill runs no callback.
    EXPECT_EQ(completions, 1);
    t.runner.StepFrames(60);
    // Killed after 30 of 60 frames on a linear way from 1 to 0. Had it gone on, the last 60 frames
    // would have brought it to 0.
    EXPECT_NEAR(killed.GetTransform().LocalScale().x, 0.5f, 1e-5f);
    EXPECT_EQ(completed.GetTransform().LocalScale(), glm::vec3(0.0f));
    EXPECT_EQ(completions, 1);
}

TEST_F(TweenSystemTest, KillingATargetEndsSequencesWithAStepLeftOnIt) {
    auto& row = t.engine.CreateObject("row");
    auto& other = t.engine.CreateObject("other");
    tweens.Start(tween::Sequence()
                     .Then(tween::ScaleTo(other, glm::vec3(2.0f), 1.0f))
                     .Then(tween::ScaleTo(row, glm::vec3(2.0f), 1.0f)));
    EXPECT_TRUE(tweens.IsTweening(row));  // a later step drives it
    // The sequence ends as a whole, so its first step never touches the other object either,
    // though 3 s would be enough for both steps.
    EXPECT_EQ(tweens.Kill(row), 1);
    t.runner.StepSeconds(3.0);
    EXPECT_EQ(other.GetTransform().LocalScale(), glm::vec3(1.0f));
}

TEST_F(TweenSystemTest, DestroyedTargetEndsItsTweenWithoutFurtherCalls) {
    auto& owner = t.engine.CreateObject("owner");
    float value = 0.0f;
    int calls = 0;
    tweens.Start(
        FloatOf(value, 1.0f, 1.0f).SetTarget(owner).OnUpdate([&] { ++calls; }).OnComplete([&] {
            ++calls;
        }));
    t.runner.StepFrames(10);
    const float before = value;
    calls = 0;
    t.engine.Destroy(owner);  // carried out at the end of the next frame: no write even then
    t.runner.StepSeconds(2.0);
    EXPECT_EQ(value, before);
    EXPECT_EQ(calls, 0);
    EXPECT_EQ(tweens.RunningCount(), 0u);
}

TEST_F(TweenSystemTest, CallsMadeDuringTheAdvanceMayStartAndKillTweens) {
    auto& a = t.engine.CreateObject("a");
    float value = 0.0f;
    // Sized once and never grown: the tweens started below keep references to its elements.
    std::vector<float> late(64, 0.0f);
    tweens.Start(FloatOf(value, 1.0f, 0.1f).OnComplete([&] {
        // Enough new tweens to make the list grow under the walk.
        for (float& v : late) tweens.Start(FloatOf(v, 1.0f, 0.0f));
        tweens.Kill(a);
    }));
    tweens.Start(tween::ScaleTo(a, glm::vec3(3.0f), 1.0f).OnUpdate([&] {
        if (a.GetTransform().LocalScale().x > 2.0f) tweens.Kill(a);
    }));
    // The float tween lasts 6 frames. In the sixth its completion adds 64 tweens and kills another
    // one while the service is still going through its list.
    t.runner.StepFrames(6);
    EXPECT_EQ(value, 1.0f);
    EXPECT_FALSE(tweens.IsTweening(a));
    EXPECT_EQ(late[0], 0.0f);  // started in this frame's advance: they wait for the next one
    t.runner.StepFrame();
    EXPECT_EQ(late[0], 1.0f);
    EXPECT_EQ(late[63], 1.0f);
    EXPECT_EQ(tweens.RunningCount(), 0u);
}

TEST_F(TweenSystemTest, HandlesAnswerWhileTheirTweenRuns) {
    float value = 0.0f;
    const tween::TweenHandle handle = tweens.Start(FloatOf(value, 1.0f, 1.0f));
    EXPECT_TRUE(tweens.IsRunning(handle));
    t.runner.StepFrames(5);
    tweens.Kill(handle);
    // A handle may still be asked about after its tween has ended; it then answers false.
    EXPECT_FALSE(tweens.IsRunning(handle));
    const float stopped = value;
    t.runner.StepFrames(5);
    EXPECT_EQ(value, stopped);
    EXPECT_EQ(&tween::Install(t.engine), &tweens);  // a second install finds the first
}

}  // namespace
