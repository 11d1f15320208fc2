/*
 * Checks when engine routines run, resume and end, by stepping frames around a coroutine with a
 * single wait. Waiter counts on both sides of that wait, so its two counters show whether the
 * routine was entered and whether it came back. The later tests take away the routine's object, or
 * switch it off, and check that the wait does not end.
 */
#include <gtest/gtest.h>

#include "TestEngine.h"
#include "platform/core/Engine.h"

using engine::Behaviour;
using engine::Routine;
using engine::Wait;

namespace {

struct Waiter : Behaviour {
    int before = 0;
    int after = 0;
    int64_t resumedInFrame = -1;

    // The code after the wait uses members of this component, so the routine must not resume once
    // the component is gone.
    Routine WaitThenCount(float seconds) {
        ++before;
        co_await Wait(seconds);
        ++after;
        resumedInFrame = Time().FrameCount();
    }
};

}  // namespace

TEST(Routines, RunUpToTheirFirstWaitAtOnce) {
    TestEngine t;
    auto& w = t.engine.CreateObject("w").AddComponent<Waiter>();
    w.StartRoutine(w.WaitThenCount(1.0f));
    EXPECT_EQ(w.before, 1);
    EXPECT_EQ(w.after, 0);
}

TEST(Routines, TwoSecondWaitStartedInFrameZeroEndsAtFrame120) {
    TestEngine t;
    auto& w = t.engine.CreateObject("w").AddComponent<Waiter>();
    t.runner.StepFrame();  // frame 1
    const int64_t startFrame = t.engine.Time().FrameCount();
    w.StartRoutine(w.WaitThenCount(2.0f));
    // 2 s at 60 frames a second is 120 frames, so after 119 the wait must still hold.
    t.runner.StepFrames(119);
    EXPECT_EQ(w.after, 0);
    t.runner.StepFrame();
    EXPECT_EQ(w.after, 1);
    EXPECT_EQ(w.resumedInFrame - startFrame, 120);
}

TEST(Routines, ZeroWaitEndsInTheNextFrameNotTheCurrentOne) {
    TestEngine t;
    auto& w = t.engine.CreateObject("w").AddComponent<Waiter>();
    w.StartRoutine(w.WaitThenCount(0.0f));
    EXPECT_EQ(w.after, 0);
    t.runner.StepFrame();
    EXPECT_EQ(w.after, 1);
}

TEST(Routines, EndForGoodWhenTheObjectIsDeactivated) {
    TestEngine t;
    auto& parent = t.engine.CreateObject("parent");
    auto& w = t.engine.CreateObject("w", &parent).AddComponent<Waiter>();
    w.StartRoutine(w.WaitThenCount(0.5f));
    t.runner.StepFrame();
    // Off and on again with no frame between, so the routine has to end at the switch itself. A
    // check made only at the next frame would find the object active.
    parent.SetActive(false);
    parent.SetActive(true);
    t.runner.StepSeconds(2.0);
    EXPECT_EQ(w.after, 0);
}

TEST(Routines, EndWithTheirDestroyedObject) {
    TestEngine t;
    auto& o = t.engine.CreateObject("w");
    auto& w = o.AddComponent<Waiter>();
    w.StartRoutine(w.WaitThenCount(0.5f));
    t.engine.Destroy(o);
    t.runner.StepSeconds(1.0);  // would touch freed memory under the sanitizers if it resumed
    SUCCEED();
}

TEST(Routines, NotStartedOnAnInactiveObject) {
    TestEngine t;
    auto& o = t.engine.CreateObject("sleeper");
    auto& w = o.AddComponent<Waiter>();
    o.SetActive(false);
    // The coroutine is created by the call, but its body does not run: before stays 0.
    w.StartRoutine(w.WaitThenCount(0.5f));
    EXPECT_EQ(w.before, 0);
    EXPECT_EQ(t.log.Count("[core] routine not started: sleeper is not active"), 1);
}

// The count a long run watches for routines that are never let go.
TEST(Routines, CountOnlyWhileTheyCanStillResume) {
    TestEngine t;
    auto& parent = t.engine.CreateObject("parent");
    auto& kept = t.engine.CreateObject("kept").AddComponent<Waiter>();
    auto& hidden = t.engine.CreateObject("hidden", &parent).AddComponent<Waiter>();
    auto& doomed = t.engine.CreateObject("doomed").AddComponent<Waiter>();
    kept.StartRoutine(kept.WaitThenCount(0.5f));
    hidden.StartRoutine(hidden.WaitThenCount(0.5f));
    doomed.StartRoutine(doomed.WaitThenCount(0.5f));
    kept.StartRoutine(kept.WaitThenCount(0.0f));
    EXPECT_EQ(t.engine.RoutineCount(), 4u);

    parent.SetActive(false);
    t.engine.Destroy(doomed.GetObject());
    // Both drop out before a frame runs: one when its parent goes off, one when its object is
    // queued for destruction.
    EXPECT_EQ(t.engine.RoutineCount(), 2u);
    // The zero wait ends here, which leaves the 0.5 s one.
    t.runner.StepFrame();
    EXPECT_EQ(t.engine.RoutineCount(), 1u);
    t.runner.StepSeconds(1.0);
    EXPECT_EQ(t.engine.RoutineCount(), 0u);
    EXPECT_EQ(kept.after, 2);
}
