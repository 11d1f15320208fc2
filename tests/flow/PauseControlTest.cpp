/*
 * Plays the game through clicks, keys and the hidden signal to check when a race can be paused and
 * what lets it go on. The pause button, P and the game going out of sight all lead to the same
 * paused state with the overlay up, and without a race P and the hidden signal do nothing. Input
 * is only queued, so a frame has to be stepped before its effect can be checked.
 */
#include <gtest/gtest.h>

#include "flow/PauseControl.h"
#include "flow/TestGame.h"
#include "platform/audio/AudioOutput.h"

namespace {

struct PauseGame : TestGame {
    explicit PauseGame(const SaveFolder& saves) : TestGame(saves) {
        Launch();
        Settle();
        // Looked up after Launch, because the component belongs to the level scene that Launch
        // opens.
        pause = engine.FindFirstObjectOfType<PauseControl>();
    }

    void PressKey(engine::Key key) {
        engine.GetInput().QueueKeyDown(key);
        runner.StepFrame();
    }
    [[nodiscard]] bool Paused() const { return engine.Time().Paused(); }
    [[nodiscard]] bool PauseButtonShown() const {
        return pause->pauseButton->GetObject().ActiveInHierarchy();
    }
    [[nodiscard]] bool Shows() const { return pause->overlay->ActiveInHierarchy(); }

    PauseControl* pause = nullptr;
};

}  // namespace

TEST(PauseControl, DuringARaceTheButtonAndPFreezeItWithTheOverlayUpUntilResumed) {
    SaveFolder saves;
    PauseGame game(saves);
    EXPECT_FALSE(game.PauseButtonShown());
    game.PressKey(engine::Key::P);
    EXPECT_FALSE(game.Paused()) << "no race to pause on the start screen";

    game.Click(*game.Panels().startButton);
    game.runner.StepSeconds(4.0);
    ASSERT_TRUE(game.PauseButtonShown());
    game.Click(*game.pause->pauseButton);
    ASSERT_TRUE(game.Paused());
    EXPECT_TRUE(game.Shows());
    EXPECT_TRUE(game.engine.Service<audio::AudioOutput>().BusHeld(audio::Bus::Effects));
    const int64_t ticks = game.engine.Time().Ticks();
    // Frames keep running during a pause, so equal ticks after 120 of them show that game time
    // itself stands still.
    game.runner.StepFrames(120);
    EXPECT_EQ(game.engine.Time().Ticks(), ticks);

    game.PressKey(engine::Key::P);
    EXPECT_FALSE(game.Paused());
    EXPECT_FALSE(game.Shows());
    EXPECT_FALSE(game.engine.Service<audio::AudioOutput>().BusHeld(audio::Bus::Effects));
    game.PressKey(engine::Key::P);
    EXPECT_TRUE(game.Paused());
    game.Click(*game.pause->resumeButton);
    EXPECT_FALSE(game.Paused());

    // The resumed race must still be able to finish, within 120 seconds.
    ASSERT_TRUE(game.runner.StepUntil(
        [&] { return game.Panels().levelEndPanel->GetObject().ActiveSelf(); }, 120.0));
    EXPECT_FALSE(game.PauseButtonShown()) << "gone with the race";
}

TEST(PauseControl, PuttingTheGameOutOfSightPausesARaceUntilThePlayerResumesIt) {
    SaveFolder saves;
    PauseGame game(saves);
    game.engine.GetInput().QueueHidden();
    game.runner.StepFrame();
    EXPECT_FALSE(game.Paused()) << "no race to pause";

    game.Click(*game.Panels().startButton);
    game.runner.StepSeconds(1.0);
    game.engine.GetInput().QueueHidden();
    game.runner.StepFrames(2);
    EXPECT_TRUE(game.Paused());
    EXPECT_TRUE(game.Shows());
    // Only time passes here, without a key or click, so the pause must not lift by itself.
    game.runner.StepSeconds(5.0);
    EXPECT_TRUE(game.Paused()) << "back in sight, it waits for the player";
    game.PressKey(engine::Key::P);
    EXPECT_FALSE(game.Paused());
}
