#include <gtest/gtest.h>

#include <stdexcept>

#include "betting/BetPart.h"
#include "flow/TestGame.h"
#include "race/TrackDataHolder.h"

namespace {

// The shipped game from a fresh save, played through its buttons.
class ShippedEconomy : public ::testing::Test {
protected:
    ShippedEconomy() : game(saves, ShippedGameContent()) {}

    void SetUp() override {
        game.engine.GetRandom().Seed(1);
        game.Launch();
    }

    // From the start button to the next button of the ranking board; what the race earned on
    // the track.
    int32_t PlayRace() {
        game.Settle();
        game.Click(*game.Panels().startButton);
        LevelEndPanel& panel = *game.Panels().levelEndPanel;
        EXPECT_TRUE(game.runner.StepUntil([&] { return panel.GetObject().ActiveSelf(); }, 240.0));
        const int32_t earned = game.Holder().TrackEarnings();
        game.Settle();
        game.Click(*panel.claimButton);
        LeaderBoard& board = game.Board();
        EXPECT_TRUE(game.runner.StepUntil(
            [&] { return board.nextButton->GetObject().ActiveSelf(); }, 10.0));
        game.Click(*board.nextButton);
        return earned;
    }

    // Stakes all the money it can, in 20s and then 10s, on the first bet row.
    void StakeEverything() {
        game.Settle();
        BetManager& bets = *BetManager::Instance;
        game.Click(*bets.panelOpenButton);
        BetPart& row = *bets.BetParts().front();
        while (game.Holder().Money() >= 20) game.Click(*row.betButton20);
        while (game.Holder().Money() >= 10) game.Click(*row.betButton10);
        game.Click(*bets.panelCloseButton);
    }

    IncrementalButton& TrackUpgrade() {
        for (IncrementalButton* button : game.engine.FindObjectsOfType<IncrementalButton>())
            if (button->index == 0) return *button;
        throw std::logic_error("no track upgrade");
    }

    SaveFolder saves;
    TestGame game;
};

TEST_F(ShippedEconomy, AnIdlePlayerEarnsFromTheFirstRaceOn) {
    int32_t money = game.Holder().Money();
    for (int race = 1; race <= 3; ++race) {
        SCOPED_TRACE(race);
        const int32_t earned = PlayRace();
        EXPECT_GT(earned, 0);
        EXPECT_EQ(game.Holder().Money(), money + earned) << "the claim pays the track earnings";
        money = game.Holder().Money();
    }
}

// Whoever stakes every coin and loses it is left with nothing but the races' pay; that pay
// must reach the next track's price soon, or the game is over for good.
TEST_F(ShippedEconomy, APlayerWhoLosesEverythingOnBetsSoonAffordsTheNextTrack) {
    PlayRace();  // The first race after installation shows no bet board.
    bool lostEverything = false;
    // Two balls: each race, the one staked on wins half the time.
    for (int race = 2; race <= 16 && !lostEverything; ++race) {
        StakeEverything();
        const int32_t leftOver = game.Holder().Money();
        ASSERT_LT(leftOver, 10) << "too little for one more stake";
        const int lostBefore = game.log.Count("WonSomeMoney: False");
        const int32_t earned = PlayRace();
        lostEverything = game.log.Count("WonSomeMoney: False") > lostBefore;
        if (lostEverything) {
            EXPECT_EQ(game.Holder().Money(), leftOver + earned) << "only the race's pay";
        }
    }
    ASSERT_TRUE(lostEverything) << "every bet won";

    const int32_t price = game.Holder().incrementalDatas[0].currentCost;
    int races = 0;
    while (game.Holder().Money() < price && races < 10) {
        PlayRace();
        ++races;
    }
    EXPECT_LE(races, 3) << "races of pay before the next track";

    game.Settle();
    game.Click(*TrackUpgrade().GetObject().GetComponent<ui::Button>());
    EXPECT_EQ(game.assets.tracks.LastUnlockedTrackIndex(),
              game.content.tracks.trackDataCollection[1].trackIndex);
}

}  // namespace
