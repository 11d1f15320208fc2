/*
 * Races the tests' game to a finish and checks how the result is shown: the banner naming the
 * winner, and the list of stakes on the level-end panel. Which ball wins is not fixed, so
 * FinishOrder notes the finishes as they happen and the expected texts are built from the first of
 * them. ResultGame sets up the player's state, and its helpers place stakes and run the race
 * through the same buttons a player uses.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "betting/StakeResults.h"
#include "flow/TestGame.h"
#include "flow/WinnerBanner.h"
#include "platform/core/Numbers.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "race/RaceEvents.h"

namespace {

struct FinishOrder : RaceEvents::Listener {
    std::vector<int> order;
    void BallFinished(int ballIndex) override { order.push_back(ballIndex); }
};

// A returning player's level of the tests' game, all three balls racing, with the race's
// finishes noted.
struct ResultGame : TestGame {
    // The preferences are set before Launch so that the level comes up with them. The first-start
    // entry matters because the very first level start hides the bets.
    explicit ResultGame(const SaveFolder& saves) : TestGame(saves) {
        preferences.SetInt(UIManager::kFirstStartKey, 1);
        preferences.SetInt("BallCount", 3);
        RaceEvents::Of(engine).AddListener(finishes);
        Launch();
        Settle();
    }
    // The listener is a member of this struct and is destroyed before the TestGame base that holds
    // the engine, so it has to be taken off the list here, while both still exist.
    ~ResultGame() { RaceEvents::Of(engine).RemoveListener(finishes); }

    // Searches by ballIndex and not by position, so the order of the roster does not matter.
    [[nodiscard]] const BallData& Roster(int ballIndex) const {
        for (const BallData& ball : assets.roster.ballDataCollection)
            if (ball.ballIndex == ballIndex) return ball;
        throw std::logic_error("no such ball");
    }
    // Needs the bet board open, since the click goes to the button on the screen. Each call adds
    // one press of 10 or 20 to the row's stake.
    void Stake(int row, bool twenty) {
        const BetPart& part = *BetManager::Instance->BetParts().at(static_cast<size_t>(row));
        Click(twenty ? *part.betButton20 : *part.betButton10);
    }
    // Returns false if the panel has not opened within 120 seconds, so callers assert on it before
    // reading results.
    bool RaceToTheLevelEnd() {
        Click(*Panels().startButton);
        return runner.StepUntil([&] { return Panels().levelEndPanel->GetObject().ActiveSelf(); },
                                120.0);
    }

    FinishOrder finishes;
};

}  // namespace

TEST(RaceResult, TheFirstFinishNamesTheWinnerForThreeSeconds) {
    SaveFolder saves;
    ResultGame game(saves);
    WinnerBanner& banner = *game.engine.FindFirstObjectOfType<WinnerBanner>();
    game.Click(*game.Panels().startButton);
    ASSERT_TRUE(game.runner.StepUntil([&] { return !game.finishes.order.empty(); }, 120.0));
    const BallData& winner = game.Roster(game.finishes.order.front());
    EXPECT_TRUE(banner.banner->ActiveInHierarchy());
    EXPECT_EQ(banner.text->GetText(), winner.ballName + " wins!");
    EXPECT_EQ(banner.swatch->GetPicture(), winner.ballPreview);

    // StepUntil stopped at the first finish, when the banner came up. The checks at 0.1 seconds
    // before and after the end of its time leave room for the length of a frame.
    game.runner.StepSeconds(WinnerBanner::kShownSeconds - 0.1);
    EXPECT_TRUE(banner.banner->ActiveInHierarchy());
    EXPECT_EQ(banner.text->GetText(), winner.ballName + " wins!") << "later finishers win nothing";
    game.runner.StepSeconds(0.2);
    EXPECT_FALSE(banner.banner->ActiveInHierarchy());
}

// Every stake of the race on the level-end panel, beside the panel's own lines: the ball, the
// stake, and what it won or that it lost.
TEST(RaceResult, TheLevelEndPanelListsEveryStakeOfTheRaceAndWhetherItWon) {
    SaveFolder saves;
    ResultGame game(saves);
    game.Click(*BetManager::Instance->panelOpenButton);
    game.Stake(0, false);
    game.Stake(1, true);
    // Two presses of 10 on the same row add up, so the panel must show one line with 20 and not
    // two with 10.
    game.Stake(2, false);
    game.Stake(2, false);
    game.Click(*BetManager::Instance->panelCloseButton);
    ASSERT_TRUE(game.RaceToTheLevelEnd());

    const StakeResults& results = *game.engine.FindFirstObjectOfType<StakeResults>();
    ASSERT_FALSE(game.finishes.order.empty());
    const int winner = game.finishes.order.front();
    EXPECT_EQ(results.heading->GetText(),
              game.Roster(winner).ballName + " won the race. Your bets:");
    const float stakes[] = {10.0f, 20.0f, 20.0f};
    float won = 0.0f;
    // One index serves as stake, row and ball alike, because the list keeps the order of the balls
    // and not that of the finish.
    for (int ball = 0; ball < 3; ++ball) {
        SCOPED_TRACE(ball);
        const StakeResults::Row& row = results.rows.at(static_cast<size_t>(ball));
        ASSERT_TRUE(row.row->ActiveInHierarchy());
        EXPECT_EQ(row.name->GetText(), game.Roster(ball).ballName);
        EXPECT_EQ(row.swatch->GetPicture(), game.Roster(ball).ballPreview);
        EXPECT_EQ(row.stake->GetText(), engine::FloatText(stakes[ball]) + "$");
        // At the odd of 1.5 a stake of 10 pays 15 and one of 20 pays 30, stake included.
        const float win = stakes[ball] * 1.5f;
        EXPECT_EQ(row.result->GetText(),
                  ball == winner ? "Won " + engine::FloatText(win) + "$" : "Lost");
        if (ball == winner) won = win;
    }
    // The panel has more rows than this race has stakes, and a spare one must stay hidden.
    EXPECT_FALSE(results.rows[3].row->ActiveInHierarchy());
    // The panel's own lines say the same.
    EXPECT_EQ(game.Panels().levelEndPanel->guessEarningsText->GetText(),
              "Guess Earnings: " + std::to_string(static_cast<int>(won)) + "$");
}

// Without stakes the heading still names the winner, but with another ending, and no row is shown.
TEST(RaceResult, ARaceWithoutStakesSaysSoUnderWhoWon) {
    SaveFolder saves;
    ResultGame game(saves);
    ASSERT_TRUE(game.RaceToTheLevelEnd());
    const StakeResults& results = *game.engine.FindFirstObjectOfType<StakeResults>();
    ASSERT_FALSE(game.finishes.order.empty());
    EXPECT_EQ(results.heading->GetText(),
              game.Roster(game.finishes.order.front()).ballName + " won the race: no bets on it");
    for (const StakeResults::Row& row : results.rows) EXPECT_FALSE(row.row->ActiveInHierarchy());
}

TEST(RaceResult, TheBannerGoesWithTheLevelEndPanelItShowsOver) {
    SaveFolder saves;
    ResultGame game(saves);
    WinnerBanner& banner = *game.engine.FindFirstObjectOfType<WinnerBanner>();
    // Two balls: the first finish ends the race and opens the level-end panel under the banner.
    game.preferences.SetInt("BallCount", 2);
    ASSERT_TRUE(game.RaceToTheLevelEnd());
    ASSERT_TRUE(banner.banner->ActiveInHierarchy());
    // Half a second is well within the banner's own time, so when it is gone after the claim, the
    // click took it away and not the timer.
    game.runner.StepSeconds(0.5);
    game.Click(*game.Panels().levelEndPanel->claimButton);
    game.runner.StepFrame();
    EXPECT_FALSE(banner.banner->ActiveInHierarchy()) << "the ranking board has the screen";
}
