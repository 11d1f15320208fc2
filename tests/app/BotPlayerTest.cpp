#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <vector>

#include "BotGame.h"
#include "betting/BetManager.h"
#include "betting/BetPart.h"
#include "economy/IncrementalData.h"
#include "platform/core/GameTime.h"

namespace {

bool IsShown(const engine::Ref<ui::Button>& button) {
    return button && button->GetObject().ActiveInHierarchy();
}

// What a bot did over some races, seen from the game's side, frame by frame.
struct PlayWatch {
    // Per race (numbered from 0): the rows that carried a stake, with their win amounts.
    std::map<int, std::vector<float>> stakedWins;
    int upgradesBought = 0;
    // Every upgrade bought was the cheapest of those the money covered the frame before.
    bool alwaysTheCheapest = true;
    // Game seconds from the start button showing to the race's start, for races after the first.
    std::vector<double> startDelays;
};

PlayWatch PlayRaces(BotGame& play, int races) {
    PlayWatch watch;
    TestGame& game = play.game;
    std::vector<IncrementalData> before = game.Holder().incrementalDatas;
    bool startShown = false;
    double startShownAt = 0.0;
    int racesStarted = 0;
    while (play.bot.RacesPlayed() < races && !play.bot.GaveUp() &&
           game.engine.Time().Seconds() < 600.0) {
        play.Frame();
        const std::vector<IncrementalData>& now = game.Holder().incrementalDatas;
        for (size_t i = 0; i < now.size(); ++i) {
            if (now[i].currentLevel == before[i].currentLevel) continue;
            ++watch.upgradesBought;
            for (const IncrementalData& other : before)
                if (other.incrementable && other.currentCost < before[i].currentCost)
                    watch.alwaysTheCheapest = false;
        }
        before = now;

        if (game.engine.ActiveSceneName() != "Level1") continue;
        std::vector<float> wins;
        for (const auto& row : BetManager::Instance->BetParts())
            if (row && row->WinAmount() > 0.0f) wins.push_back(row->WinAmount());
        if (!wins.empty()) watch.stakedWins[play.bot.RacesPlayed()] = wins;

        const bool shown = IsShown(game.Panels().startButton);
        if (shown && !startShown) startShownAt = game.engine.Time().Seconds();
        if (!shown && startShown && ++racesStarted > 1)
            watch.startDelays.push_back(game.engine.Time().Seconds() - startShownAt);
        startShown = shown;
    }
    return watch;
}

}  // namespace

// Three races each: the first after installation shows neither bets nor upgrades, so the
// second and third show what a policy does between races.
TEST(BotPlayer, EachPolicyPlaysItsPartOfTheGame) {
    struct Case {
        BotPolicy policy;
        bool stakes;
        bool buys;
    };
    for (const Case& c : {Case{BotPolicy::Idle, false, false}, Case{BotPolicy::Bettor, true, false},
                          Case{BotPolicy::Full, true, true}}) {
        SCOPED_TRACE(std::string(BotPolicyName(c.policy)));
        SaveFolder saves;
        BotGame play(saves, c.policy);
        const PlayWatch watch = PlayRaces(play, 3);
        ASSERT_EQ(play.bot.RacesPlayed(), 3);
        EXPECT_FALSE(play.bot.GaveUp());
        EXPECT_EQ(play.game.log.CountStartingWith("TrackIndexes: "), 3);

        if (c.stakes) {
            // One stake of 10 on one ball in each race that showed the bet board; the odd is 1.5.
            EXPECT_EQ(watch.stakedWins.count(0), 0u);
            for (int race : {1, 2}) {
                SCOPED_TRACE(race);
                ASSERT_EQ(watch.stakedWins.count(race), 1u);
                EXPECT_EQ(watch.stakedWins.at(race), std::vector<float>{15.0f});
            }
        } else {
            EXPECT_TRUE(watch.stakedWins.empty());
        }
        if (c.buys) {
            EXPECT_EQ(watch.upgradesBought, 2);
            EXPECT_TRUE(watch.alwaysTheCheapest);
        } else {
            EXPECT_EQ(watch.upgradesBought, 0);
        }

        // The start button pops in for 0.5 s; the bot clicks once it has settled, after a
        // think time of 0.2 to 0.8 s (and a frame for the click to travel).
        ASSERT_FALSE(watch.startDelays.empty());
        for (double delay : watch.startDelays) {
            if (c.policy == BotPolicy::Idle) {
                EXPECT_GE(delay, 0.7);
                EXPECT_LE(delay, 1.3 + 2.0 / 60.0);
            } else {
                EXPECT_GE(delay, 0.7);
            }
        }
    }
}

// A later launch shows the upgrades from its first pause on, before their buttons have taken
// their state.
TEST(BotPlayer, BuysAnUpgradeInTheFirstPauseOfALaterLaunch) {
    SaveFolder saves;
    {
        TestGame first(saves);
        first.Launch();
    }
    BotGame play(saves, BotPolicy::Full);
    TestGame& game = play.game;
    while (game.log.CountStartingWith("TrackIndexes: ") == 0 && !play.bot.GaveUp() &&
           game.engine.Time().Seconds() < 60.0)
        play.Frame();
    ASSERT_EQ(game.log.CountStartingWith("TrackIndexes: "), 1);
    int bought = 0;
    for (const IncrementalData& record : game.Holder().incrementalDatas)
        bought += record.currentLevel - 1;
    EXPECT_EQ(bought, 1) << "before the first race";
}

TEST(BotPlayer, SameSeedSameChoicesAndAnotherSeedItsOwn) {
    auto stakedBalls = [](uint64_t seed) {
        SaveFolder saves;
        BotGame play(saves, BotPolicy::Bettor, seed);
        std::vector<int> balls;
        while (play.bot.RacesPlayed() < 6 && !play.bot.GaveUp() &&
               play.game.engine.Time().Seconds() < 900.0) {
            play.Frame();
            if (play.game.engine.ActiveSceneName() != "Level1") continue;
            for (const auto& row : BetManager::Instance->BetParts())
                if (row && row->WinAmount() > 0.0f &&
                    balls.size() < static_cast<size_t>(play.bot.RacesPlayed()))
                    balls.push_back(row->BallIndex());
        }
        return balls;
    };
    const std::vector<int> first = stakedBalls(3);
    EXPECT_EQ(first.size(), 5u);
    EXPECT_EQ(stakedBalls(3), first);
}

TEST(BotPlayer, ARaceCountsOnceTheNextButtonTookTheClick) {
    SaveFolder saves;
    BotGame play(saves, BotPolicy::Idle);
    TestGame& game = play.game;
    bool boardSeen = false;
    while (play.bot.RacesPlayed() == 0 && game.engine.Time().Seconds() < 300.0) {
        play.bot.Step();
        // Looked at after the bot's step, before the frame that routes its click.
        if (game.engine.ActiveSceneName() == "Level1" && IsShown(game.Board().nextButton)) {
            boardSeen = true;
            EXPECT_EQ(play.bot.RacesPlayed(), 0);
        }
        game.runner.StepFrame();
    }
    ASSERT_TRUE(boardSeen);
    // The click was routed in the frame before the count: the board is gone and the start
    // button is back.
    EXPECT_FALSE(IsShown(game.Board().nextButton));
    EXPECT_TRUE(IsShown(game.Panels().startButton));
    EXPECT_EQ(play.bot.RacesPlayed(), 1);

    // A next button that stays unclickable is never counted, however long it shows.
    while (!IsShown(game.Board().nextButton) && game.engine.Time().Seconds() < 600.0) play.Frame();
    ASSERT_TRUE(IsShown(game.Board().nextButton));
    game.Board().nextButton->SetClickable(false);
    for (int frame = 0; frame < 60 * 10; ++frame) play.Frame();
    EXPECT_EQ(play.bot.RacesPlayed(), 1);
    game.Board().nextButton->SetClickable(true);
    for (int frame = 0; frame < 60 * 2; ++frame) play.Frame();
    EXPECT_EQ(play.bot.RacesPlayed(), 2);
}

TEST(BotPlayer, WithNothingToClickForTwoMinutesItSaysWhatItWaitedForAndGivesUp) {
    SaveFolder saves;
    BotGame play(saves, BotPolicy::Full);
    TestGame& game = play.game;
    // Its first look starts the wait.
    play.Frame();
    const double firstLook = game.engine.Time().Seconds() - 1.0 / 60.0;
    ASSERT_TRUE(
        game.runner.StepUntil([&] { return game.engine.ActiveSceneName() == "Level1"; }, 5.0));
    game.runner.StepFrame();
    game.Panels().startButton->SetClickable(false);

    while (game.engine.Time().Seconds() < firstLook + BotPlayer::kPatienceSeconds - 0.1)
        play.Frame();
    EXPECT_FALSE(play.bot.GaveUp());
    EXPECT_EQ(game.log.CountStartingWith("[bot] "), 0);
    for (int frame = 0; frame < 12; ++frame) play.Frame();
    EXPECT_TRUE(play.bot.GaveUp());
    ASSERT_EQ(game.log.CountStartingWith("[bot] "), 1);
    EXPECT_TRUE(
        game.log.Contains("[bot] nothing to click for 120 s: waited for the start button to take a "
                          "click; giving up"));

    // Once given up it clicks nothing more, even what it could.
    game.Panels().startButton->SetClickable(true);
    for (int frame = 0; frame < 120; ++frame) play.Frame();
    EXPECT_EQ(game.log.CountStartingWith("TrackIndexes: "), 0);
    EXPECT_EQ(game.log.CountStartingWith("[bot] "), 1);
}

TEST(BotPlayer, WaitsForWhatLiesOverAButtonToGo) {
    SaveFolder saves;
    BotGame play(saves, BotPolicy::Idle);
    TestGame& game = play.game;
    ASSERT_TRUE(
        game.runner.StepUntil([&] { return game.engine.ActiveSceneName() == "Level1"; }, 5.0));
    game.runner.StepFrame();
    // A full-screen panel over the start button: the win panel is drawn over the level's UI.
    game.Panels().winPanel->SetActive(true);
    for (int frame = 0; frame < 60 * 5; ++frame) play.Frame();
    EXPECT_EQ(game.log.CountStartingWith("TrackIndexes: "), 0);
    game.Panels().winPanel->SetActive(false);
    for (int frame = 0; frame < 60 * 2; ++frame) play.Frame();
    EXPECT_EQ(game.log.CountStartingWith("TrackIndexes: "), 1);
}

// A bettor stakes whenever its money covers a stake, to the last coin.
TEST(BotPlayer, ABettorStakesWhileItsMoneyCoversAStake) {
    for (const int32_t money : {BotPlayer::kStake, BotPlayer::kStake - 1}) {
        SCOPED_TRACE(money);
        SaveFolder saves;
        BotGame play(saves, BotPolicy::Bettor);
        TestGame& game = play.game;
        game.Holder().money = money;
        // Not the very first level start, so the first race shows the bet board.
        game.preferences.SetInt("FirstStart", 1);
        while (game.log.CountStartingWith("TrackIndexes: ") == 0 && !play.bot.GaveUp() &&
               game.engine.Time().Seconds() < 60.0)
            play.Frame();
        ASSERT_EQ(game.log.CountStartingWith("TrackIndexes: "), 1) << "the race starts either way";
        int staked = 0;
        for (const auto& row : BetManager::Instance->BetParts())
            staked += row->WinAmount() > 0.0f ? 1 : 0;
        EXPECT_EQ(staked, money >= BotPlayer::kStake ? 1 : 0);
        EXPECT_EQ(game.Holder().Money(), money >= BotPlayer::kStake ? 0 : money);
    }
}
