/*
 * Checks how a half-second particle burst starts, restarts and ends as frames are stepped and as
 * its object or parent is switched off and on; the play count tells a refused play from an
 * accepted one.
 */
#include <gtest/gtest.h>

#include "platform/core/SceneObject.h"
#include "platform/render/ParticleEffect.h"
#include "support/TestEngine.h"

namespace {

struct Confetti : ::testing::Test {
    Confetti()
        : parent(t.engine.CreateObject("Finish")),
          effect(t.engine.CreateObject("Confetti", &parent)
                     .AddComponent<engine::ParticleEffect>(0.5f)) {
        t.runner.StepFrame();
    }

    // Declared first because members are built in this order and the two below are made by its
    // engine.
    TestEngine t;
    engine::SceneObject& parent;
    engine::ParticleEffect& effect;
};

TEST_F(Confetti, PlaysForItsDurationAndAgainFromTheStartAtEveryPlay) {
    effect.Play();
    EXPECT_TRUE(effect.IsPlaying());
    t.runner.StepFrames(29);
    EXPECT_TRUE(effect.IsPlaying());
    effect.Play();
    // At 60 frames a second the burst lasts 30 frames. 29 and 29 make 58, so still playing here
    // proves the clock began again; two more reach 31 and end it.
    t.runner.StepFrames(29);
    EXPECT_TRUE(effect.IsPlaying()) << "the second play restarted the burst";
    t.runner.StepFrames(2);
    EXPECT_FALSE(effect.IsPlaying());
    EXPECT_EQ(effect.PlayCount(), 2);
}

TEST_F(Confetti, ShowsNothingWhileItsObjectIsInactive) {
    effect.GetObject().SetActive(false);
    effect.Play();
    parent.SetActive(true);
    effect.GetObject().SetActive(true);
    EXPECT_FALSE(effect.IsPlaying()) << "a play on an inactive object is no play";

    parent.SetActive(false);
    effect.Play();
    parent.SetActive(true);
    EXPECT_FALSE(effect.IsPlaying()) << "nor one under an inactive parent";
    EXPECT_EQ(effect.PlayCount(), 0);

    effect.Play();
    effect.GetObject().SetActive(false);
    effect.GetObject().SetActive(true);
    EXPECT_FALSE(effect.IsPlaying()) << "switching the object off ends the burst";
    EXPECT_EQ(effect.PlayCount(), 1);
}

}  // namespace
