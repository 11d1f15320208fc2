#include <gtest/gtest.h>

#include "flow/TestGame.h"

namespace {

// Escape pressed on each screen of a round, as a player presses it: it closes the bet board,
// ends the game only on the start screen, and leaves a race, the level-end panel and the
// ranking board alone.
TEST(EscapeKey, ClosesTheBetBoardEndsTheGameOnTheStartScreenAndIsIgnoredElsewhere) {
    SaveFolder saves;
    TestGame game(saves);
    game.preferences.SetInt(UIManager::kFirstStartKey, 1);
    game.Launch();
    game.Settle();
    const auto escape = [&] {
        game.engine.GetInput().QueueKeyDown(engine::Key::Escape);
        game.runner.StepFrame();
    };
    UIManager::UIPanels& panels = game.Panels();
    BetManager& bets = *panels.betManager;

    game.Click(*bets.panelOpenButton);
    ASSERT_TRUE(bets.panel->ActiveSelf());
    escape();
    EXPECT_FALSE(bets.panel->ActiveSelf()) << "the bet board closed";
    EXPECT_TRUE(bets.panelOpenButton->GetObject().ActiveSelf()) << "as its close button does";
    EXPECT_FALSE(game.engine.QuitRequested());

    game.Click(*panels.startButton);
    game.runner.StepSeconds(4.0);
    escape();
    EXPECT_FALSE(game.engine.QuitRequested()) << "mid-race";

    LevelEndPanel& levelEnd = *panels.levelEndPanel;
    ASSERT_TRUE(game.runner.StepUntil([&] { return levelEnd.GetObject().ActiveSelf(); }, 120.0));
    escape();
    EXPECT_FALSE(game.engine.QuitRequested()) << "on the level-end panel";
    EXPECT_TRUE(levelEnd.GetObject().ActiveSelf());

    game.Click(*levelEnd.claimButton);
    escape();
    EXPECT_FALSE(game.engine.QuitRequested()) << "during the climb";
    ASSERT_TRUE(game.runner.StepUntil(
        [&] { return game.Board().nextButton->GetObject().ActiveSelf(); }, 10.0));
    escape();
    EXPECT_FALSE(game.engine.QuitRequested()) << "on the ranking board";

    game.Click(*game.Board().nextButton);
    game.Settle();
    escape();
    EXPECT_TRUE(game.engine.QuitRequested()) << "on the start screen";
}

}  // namespace
