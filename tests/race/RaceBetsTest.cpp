#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "betting/BetPart.h"
#include "flow/TestGame.h"
#include "race/Ball.h"
#include "race/Finish.h"
#include "race/TrackManager.h"

namespace {

// A race of the level scene with its real bet board and money, the stakes placed through the
// bet panel, and the finishes sent to the finish line in the order a test picks.
struct BetRace : TestGame {
    BetRace(const SaveFolder& saves, int balls) : TestGame(saves) {
        preferences.SetInt("BallCount", balls);
        // Not the very first level start, which hides the bet board.
        preferences.SetInt("FirstStart", 1);
    }

    void Stake10(size_t row) {
        BetManager& bets = *BetManager::Instance;
        Click(*bets.panelOpenButton);
        Click(*bets.BetParts().at(row)->betButton10);
        Click(*bets.panelCloseButton);
    }
    void StartAndRelease() {
        Click(*Panels().startButton);
        runner.StepSeconds(3.0);
    }
    // The finish line of the course's last track, the only one shown.
    [[nodiscard]] Finish& FinishLine() const { return *engine.FindFirstObjectOfType<Finish>(); }
    void Finishes(size_t position) {
        const BallData& record = *(*TrackManager::Instance->BallDataContainer()).at(position);
        FinishLine().BallCollided(record.ball->GetObject());
    }
    [[nodiscard]] bool LevelEndPanelShown() {
        return Panels().levelEndPanel->GetObject().ActiveSelf();
    }
};

struct PayoutCase {
    // Where in the finishing order the one staked ball comes, from 0.
    size_t stakedFinisher;
    int32_t guessEarnings;
    bool won;
};

void PrintTo(const PayoutCase& c, std::ostream* out) {
    *out << "staked finisher " << c.stakedFinisher;
}

class FirstFinisherBet : public ::testing::TestWithParam<PayoutCase> {};

TEST_P(FirstFinisherBet, AloneIsPaidAndAloneFiresTheConfetti) {
    SaveFolder saves;
    const PayoutCase c = GetParam();
    BetRace game(saves, 3);
    game.Launch();
    game.Settle();
    // The rows and the race list both follow the roster's order.
    game.Stake10(c.stakedFinisher);
    ASSERT_EQ(game.Holder().Money(), 190);
    game.StartAndRelease();
    engine::ParticleEffect& confetti = *game.FinishLine().confetti;

    // Three balls: the race ends at the second finish, with one ball still running.
    game.Finishes(0);
    game.Finishes(1);
    ASSERT_TRUE(game.LevelEndPanelShown());
    EXPECT_EQ(game.Holder().GuessEarnings(), c.guessEarnings) << "a stake of 10 at odds of 1.5";
    EXPECT_EQ(game.Holder().Money(), 190) << "a stake is not given back";
    EXPECT_EQ(game.log.Count("1111111111"), 1) << "the bet board is asked once a race";
    EXPECT_EQ(game.log.CountStartingWith("WonSomeMoney: "), 1);
    EXPECT_EQ(game.log.Count(c.won ? "WonSomeMoney: True" : "WonSomeMoney: False"), 1);
    EXPECT_EQ(confetti.PlayCount(), c.won ? 1 : 0);
    EXPECT_EQ(confetti.IsPlaying(), c.won);
    EXPECT_EQ(confetti.GetObject().ActiveSelf(), c.won) << "shown only to be played";
}

INSTANTIATE_TEST_SUITE_P(StakedFinishers, FirstFinisherBet,
                         ::testing::Values(PayoutCase{0, 15, true}, PayoutCase{1, 0, false}));

TEST(RaceEndBets, RebuildTheRowsWithoutStakesForTheBallsOfTheNextRace) {
    SaveFolder saves;
    BetRace game(saves, 2);
    game.Launch();
    game.Settle();
    game.Stake10(0);
    std::vector<engine::Ref<BetPart>> oldRows = BetManager::Instance->BetParts();
    ASSERT_EQ(oldRows.size(), 2u);
    ASSERT_EQ(oldRows[0]->WinAmount(), 15.0f);
    game.StartAndRelease();
    // A ball bought during the race runs from the next race on; its row comes with the end.
    TrackManager::Instance->UnlockNextBall();

    game.Finishes(1);
    ASSERT_TRUE(game.LevelEndPanelShown());
    game.runner.StepFrame();
    const std::vector<engine::Ref<BetPart>>& rows = BetManager::Instance->BetParts();
    ASSERT_EQ(rows.size(), 3u);
    for (size_t i = 0; i < oldRows.size(); ++i)
        EXPECT_EQ(rows[i], oldRows[i]) << "the old rows serve again";
    for (size_t i = 0; i < rows.size(); ++i) {
        EXPECT_EQ(rows[i]->BallIndex(), static_cast<int>(i));
        EXPECT_EQ(rows[i]->WinAmount(), 0.0f);
        EXPECT_EQ(rows[i]->betText->GetText(), "Your Bet: 0");
    }
}

}  // namespace
