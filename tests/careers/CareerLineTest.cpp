#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "betting/BetManager.h"
#include "careers/CareerLine.h"
#include "flow/TestGame.h"
#include "race/RaceEvents.h"

namespace {

// The first ball over the line in each race, as the race tells it.
class Winners final : public RaceEvents::Listener {
public:
    explicit Winners(engine::Engine& engine) : events_(RaceEvents::Of(engine)) {
        events_.AddListener(*this);
    }
    ~Winners() override { events_.RemoveListener(*this); }
    void BallsReleased(const BallDataList&) override { finishers_ = 0; }
    void BallFinished(int ballIndex) override {
        if (finishers_++ == 0) winners.push_back(ballIndex);
    }
    std::vector<int> winners;

private:
    RaceEvents& events_;
    int finishers_ = 0;
};

// What the bet rows say under each ball's name, by ball index, as the player sees them once
// the bet panel is open.
std::map<int, std::string> CareerLines(TestGame& game) {
    BetManager& bets = *BetManager::Instance;
    game.Settle();
    game.Click(*bets.panelOpenButton);
    std::map<int, std::string> lines;
    for (const engine::Ref<BetPart>& row : bets.BetParts()) {
        const CareerLine* line = row->GetObject().GetComponentInChildren<CareerLine>();
        lines[row->BallIndex()] = line && line->text ? line->text->GetText() : "(no line)";
    }
    game.Click(*bets.panelCloseButton);
    return lines;
}

// From the start button through the level-end panel and the climb to the next start.
void PlayARace(TestGame& game) {
    game.Settle();
    game.Click(*game.Panels().startButton);
    ASSERT_TRUE(game.runner.StepUntil(
        [&] { return game.Panels().levelEndPanel->GetObject().ActiveSelf(); }, 120.0));
    game.Settle();
    game.Click(*game.Panels().levelEndPanel->claimButton);
    ASSERT_TRUE(game.runner.StepUntil(
        [&] { return game.Board().nextButton->GetObject().ActiveSelf(); }, 10.0));
    game.Click(*game.Board().nextButton);
}

std::string Line(int wins, int races) {
    return std::to_string(wins) + (wins == 1 ? " win in " : " wins in ") + std::to_string(races);
}

}  // namespace

TEST(CareerLine, EachBetRowSaysHowItsBallHasDoneAndALaterLaunchSaysTheSame) {
    SaveFolder saves;
    std::map<int, std::string> afterTwoRaces;
    {
        TestGame game(saves);
        Winners winners(game.engine);
        game.Launch();
        // The first race after installation runs without the bets.
        PlayARace(game);
        ASSERT_EQ(winners.winners.size(), 1u);
        const int first = winners.winners[0];
        EXPECT_EQ(CareerLines(game),
                  (std::map<int, std::string>{{first, Line(1, 1)}, {1 - first, Line(0, 1)}}));

        PlayARace(game);
        ASSERT_EQ(winners.winners.size(), 2u);
        std::map<int, int> wins;
        for (int winner : winners.winners) ++wins[winner];
        afterTwoRaces = CareerLines(game);
        EXPECT_EQ(afterTwoRaces,
                  (std::map<int, std::string>{{0, Line(wins[0], 2)}, {1, Line(wins[1], 2)}}));
    }
    TestGame game(saves);
    game.Launch();
    EXPECT_EQ(CareerLines(game), afterTwoRaces);
}
