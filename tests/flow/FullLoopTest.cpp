#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "betting/BetPart.h"
#include "flow/TestGame.h"
#include "platform/storage/Json.h"
#include "platform/ui/Text.h"
#include "race/Ball.h"
#include "race/Finish.h"

namespace {

// From a fresh installation through two launches of play to a third launch that goes on where
// the second left off, every step taken as a player would, through the UI.
class FullLoopTest : public ::testing::Test {
protected:
    static IncrementalButton& UpgradeButton(TestGame& game, int index) {
        for (IncrementalButton* button : game.engine.FindObjectsOfType<IncrementalButton>())
            if (button->index == index) return *button;
        throw std::logic_error("no upgrade button " + std::to_string(index));
    }
    static void BuyUpgrade(TestGame& game, int index) {
        game.Click(*UpgradeButton(game, index).GetObject().GetComponent<ui::Button>());
    }
    static bool LevelEndPanelShown(TestGame& game) {
        return game.Panels().levelEndPanel->GetObject().ActiveSelf();
    }
    static int32_t StoredRank(TestGame& game) {
        LeaderBoardData stored(game.storage);
        stored.playerOrder = -1;
        const auto unread =
            storage::FromJsonOverwrite(game.preferences.GetString("LeaderBoardData", ""), stored);
        if (!unread || !unread->empty()) return -1;
        return stored.playerOrder;
    }
    static void ExpectEveryManagerFound(TestGame& game) {
        for (const std::string& line : game.log.Lines())
            EXPECT_EQ(line.find("[core] no live"), std::string::npos) << line;
    }

    SaveFolder saves;
};

TEST_F(FullLoopTest, RacesPayOutClimbTheRankingAndEverythingSurvivesARestart) {
    {
        SCOPED_TRACE("first launch after installation");
        TestGame game(saves);
        game.Launch();
        EXPECT_EQ(game.engine.ActiveSceneName(), "Level1");
        EXPECT_TRUE(game.Panels().startButton->GetObject().ActiveSelf());
        EXPECT_FALSE(game.Panels().betManager->GetObject().ActiveSelf());
        EXPECT_FALSE(game.Panels().incrementalPanel->ActiveSelf());
    }

    int32_t rankAfterClimb = 0;
    {
        SCOPED_TRACE("second launch: two races");
        TestGame game(saves);
        game.Launch();
        game.Settle();
        ASSERT_TRUE(game.Panels().incrementalPanel->ActiveSelf());
        EXPECT_EQ(game.Ui().moneyText->GetText(), "200$");

        // Upgrade: one more track for the course.
        BuyUpgrade(game, 0);
        EXPECT_EQ(game.Holder().Money(), 160);
        EXPECT_EQ(game.Ui().moneyText->GetText(), "160$");

        // Bets: 10 on each of the two balls, so one of them wins 15 at the odd of 1.5.
        BetManager& bets = *BetManager::Instance;
        game.Click(*bets.panelOpenButton);
        ASSERT_EQ(bets.BetParts().size(), 2u);
        for (const auto& row : bets.BetParts()) game.Click(*row->betButton10);
        game.Click(*bets.panelCloseButton);
        EXPECT_EQ(game.Holder().Money(), 140);

        // The race.
        game.Click(*game.Panels().startButton);
        EXPECT_EQ(game.log.Count("TrackIndexes: 1, 2, -1, -1"), 1);
        ASSERT_TRUE(game.runner.StepUntil([&] { return LevelEndPanelShown(game); }, 120.0));

        // Two balls spawned on a course whose last track is 2: 2 x 2 each.
        LevelEndPanel& panel = *game.Panels().levelEndPanel;
        EXPECT_EQ(panel.trackEarningsText->GetText(), "Track Earnings: 8$");
        EXPECT_EQ(panel.guessEarningsText->GetText(), "Guess Earnings: 15$");
        EXPECT_EQ(panel.buttonText->GetText(), "Claim 23$");
        EXPECT_EQ(game.Holder().Money(), 140);
        // Every ball carried a stake, so the first finisher won, and its finish line's confetti
        // played once.
        EXPECT_EQ(game.log.Count("WonSomeMoney: True"), 1);
        int confettiPlays = 0;
        for (Finish* finish : game.engine.FindObjectsOfType<Finish>())
            confettiPlays += finish->confetti->PlayCount();
        EXPECT_EQ(confettiPlays, 1);

        // Before the climb, the player's tile already shows the rank it climbs from.
        EXPECT_EQ(game.Board().playerTile.order->GetText(), "#1500");
        game.Settle();
        game.Click(*panel.claimButton);
        EXPECT_EQ(game.Holder().Money(), 163);
        EXPECT_EQ(game.Ui().moneyText->GetText(), "163$");

        // The climb from 1500.
        LeaderBoard& board = game.Board();
        ASSERT_TRUE(game.runner.StepUntil(
            [&] { return board.nextButton->GetObject().ActiveSelf(); }, 10.0));
        rankAfterClimb = game.assets.rank.playerOrder;
        EXPECT_GE(rankAfterClimb, 1426);
        EXPECT_LE(rankAfterClimb, 1450);
        EXPECT_EQ(board.playerTile.order->GetText(), "#" + std::to_string(rankAfterClimb));
        EXPECT_EQ(StoredRank(game), rankAfterClimb);
        EXPECT_EQ(game.Holder().Money(), 163);
        EXPECT_EQ(game.Holder().TrackEarnings() + game.Holder().GuessEarnings(), 0);

        // Next: the board goes, the start button comes back with the bets and upgrades.
        game.Click(*board.nextButton);
        EXPECT_FALSE(board.holders.front()->ActiveSelf());
        EXPECT_TRUE(game.Panels().startButton->GetObject().ActiveSelf());
        EXPECT_TRUE(game.Panels().betManager->GetObject().ActiveSelf());
        EXPECT_TRUE(game.Panels().incrementalPanel->ActiveSelf());

        // Upgrade: one more ball, for the next race on.
        game.Settle();
        BuyUpgrade(game, 1);
        EXPECT_EQ(game.Holder().Money(), 103);

        // The second race starts from the same start button, with three balls.
        game.Click(*game.Panels().startButton);
        EXPECT_EQ(game.log.CountStartingWith("TrackIndexes: "), 2);
        EXPECT_EQ(game.engine.FindObjectsOfType<Ball>().size(), 3u);
        ASSERT_TRUE(game.runner.StepUntil([&] { return LevelEndPanelShown(game); }, 120.0));
        EXPECT_EQ(game.Panels().levelEndPanel->trackEarningsText->GetText(), "Track Earnings: 12$");
        EXPECT_EQ(game.log.Count("increase money"), 5);

        // A won level moves on to the next level scene; its earnings are never claimed.
        GameManager::Instance->WinGame();
        game.Click(*game.Panels().winPanel->GetComponentInChildren<ui::Button>());
        game.runner.StepFrame();
        EXPECT_EQ(game.engine.ActiveSceneName(), "Level2");
        ExpectEveryManagerFound(game);
    }

    {
        SCOPED_TRACE("third launch: the game goes on where it was left");
        TestGame game(saves);
        game.Launch();
        EXPECT_EQ(game.engine.ActiveSceneName(), "Level2");
        // The content's first shown level is 2, in the scene Level1.
        EXPECT_EQ(game.Ui().levelText->GetText(), "Level 3");
        EXPECT_EQ(game.Holder().Money(), 103);
        EXPECT_EQ(game.Ui().moneyText->GetText(), "103$");
        EXPECT_EQ(game.Holder().incrementalDatas[0].currentLevel, 2);
        EXPECT_EQ(game.Holder().incrementalDatas[1].currentLevel, 2);
        EXPECT_EQ(UpgradeButton(game, 1).incrementalCostText->GetText(), "90$");
        EXPECT_EQ(game.assets.tracks.LastUnlockedTrackIndex(), 2);
        EXPECT_EQ(game.assets.rank.playerOrder, rankAfterClimb);

        game.Settle();
        game.Click(*game.Panels().startButton);
        EXPECT_EQ(game.log.Count("TrackIndexes: 1, 2, -1, -1"), 1);
        EXPECT_EQ(game.engine.FindObjectsOfType<Ball>().size(), 3u);
        ExpectEveryManagerFound(game);
    }
}

}  // namespace
