#include <gtest/gtest.h>

#include "TestEngine.h"
#include "platform/core/Engine.h"
#include "platform/tween/TweenSystem.h"

using engine::Behaviour;
using engine::Routine;
using engine::Wait;

namespace {

// Everything of a frame that moves with game time: physics steps, frame calls, a routine that
// wakes every tenth of a second and a tween over four seconds.
struct Counts {
    int steps = 0;
    int frames = 0;
    int wakes = 0;
    float tweened = 0.0f;
    friend bool operator==(const Counts&, const Counts&) = default;
};

struct Clockwork : Behaviour, Counts {
    [[nodiscard]] Counts Now() const { return *this; }

    Routine Tick() {
        for (;;) {
            co_await Wait(0.1f);
            ++wakes;
        }
    }

protected:
    void OnStart() override {
        StartRoutine(Tick());
        tween::Tweens(GetEngine())
            .Start(tween::FloatTo([this] { return tweened; }, [this](float v) { tweened = v; },
                                  1.0f, 4.0f)
                       .SetTarget(GetObject()));
    }
    void OnPhysicsStep() override { ++steps; }
    void OnFrame() override { ++frames; }
};

// A player at the pause key: pauses in the frame call of frame `pauseAt`, and, hearing the key
// while paused, goes on at frame `resumeAt`.
struct PauseKey : Behaviour {
    int64_t pauseAt = 0;
    int64_t resumeAt = 0;
    int pausedFrames = 0;
    float pausedDelta = -1.0f;

    PauseKey() { RunWhilePaused(); }

protected:
    void OnFrame() override {
        const int64_t frame = Time().FrameCount();
        engine::GameTime& time = GetEngine().Time();
        if (time.Paused()) {
            ++pausedFrames;
            pausedDelta = Time().DeltaTime();
        }
        if (frame == pauseAt) time.SetPaused(true);
        if (frame == resumeAt) time.SetPaused(false);
    }
};

struct TimedWorld {
    TestEngine t;
    Clockwork* clockwork = nullptr;

    TimedWorld() {
        tween::Install(t.engine);
        clockwork = &t.engine.CreateObject("clockwork").AddComponent<Clockwork>();
    }
};

}  // namespace

// Paused from frame 30 to frame 90, a game stands still, hears only what runs while paused, and
// then goes on as a game that never paused: after 60 more frames the two stand exactly alike.
TEST(GameTimePause, APausedStretchMovesNothingAndTheGameGoesOnExactlyWhereItStopped) {
    TimedWorld steady;
    steady.t.runner.StepFrames(90);

    TimedWorld paused;
    auto& key = paused.t.engine.CreateObject("key").AddComponent<PauseKey>();
    key.pauseAt = 30;
    key.resumeAt = 90;
    paused.t.runner.StepFrames(30);
    const Counts atPause = paused.clockwork->Now();
    const int64_t ticksAtPause = paused.t.engine.Time().Ticks();
    // The frame that asked for the pause ran whole: its steps, tween and routines.
    EXPECT_EQ(ticksAtPause, 30 * engine::kHeadlessFrameTicks);
    EXPECT_EQ(atPause.steps, 25);

    paused.t.runner.StepFrames(59);
    EXPECT_EQ(paused.t.engine.Time().Ticks(), ticksAtPause);
    EXPECT_TRUE(paused.clockwork->Now() == atPause);
    EXPECT_EQ(key.pausedFrames, 59);
    EXPECT_EQ(key.pausedDelta, 0.0f);

    paused.t.runner.StepFrames(61);
    EXPECT_FALSE(paused.t.engine.Time().Paused());
    EXPECT_EQ(paused.t.engine.Time().Ticks(), steady.t.engine.Time().Ticks());
    EXPECT_TRUE(paused.clockwork->Now() == steady.clockwork->Now());
}

TEST(GameTimePause, APausedFrameStillHandsOverTheKeysAndStepsNoSecondsOfTheRunner) {
    TestEngine t;
    auto& key = t.engine.CreateObject("key").AddComponent<PauseKey>();
    t.runner.StepFrame();
    t.engine.Time().SetPaused(true);
    t.engine.GetInput().QueueKeyDown(engine::Key::P);
    t.runner.StepFrame();
    EXPECT_TRUE(t.engine.GetInput().GetKeyDown(engine::Key::P));
    EXPECT_EQ(key.pausedFrames, 1);
    // The runner counts its own frames, so a paused game cannot hold a test up.
    const int64_t frames = t.engine.Time().FrameCount();
    t.runner.StepSeconds(1.0);
    EXPECT_EQ(t.engine.Time().FrameCount() - frames, 60);
}

// At twice the speed a frame of the runner is two frames of game time: the steps and the waits
// keep their proportions and come in half the frames.
TEST(GameTimeScale, TwiceTheSpeedGetsThroughTheSameGameTimeInHalfTheFrames) {
    TimedWorld steady;
    steady.t.runner.StepFrames(120);

    TimedWorld fast;
    fast.t.engine.Time().SetScale(2);
    fast.t.runner.StepFrames(60);
    EXPECT_EQ(fast.t.engine.Time().Ticks(), steady.t.engine.Time().Ticks());
    EXPECT_EQ(fast.clockwork->steps, steady.clockwork->steps);
    EXPECT_EQ(fast.clockwork->wakes, steady.clockwork->wakes);
    EXPECT_EQ(fast.clockwork->frames, steady.clockwork->frames / 2);
    EXPECT_EQ(fast.t.engine.Time().DeltaTime(), 2.0f * steady.t.engine.Time().DeltaTime());
}
