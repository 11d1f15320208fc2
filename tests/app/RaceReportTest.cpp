/*
 * Checks the tally that a RaceReport builds from an engine's race events, and the text
 * FormatReport makes of it. One test steps a whole game through two races, steers ball 1 from
 * outside, and compares the tally with what the game's log showed in the same frames. Another
 * raises the race events by hand on a bare engine, in the order release, finishes, end. The last
 * reads a report from before any race. In each, the report is attached before the first race
 * event, so its counts start from zero.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "BotGame.h"
#include "RacingBalls.h"
#include "app/PlayerStanding.h"
#include "app/RaceReport.h"
#include "app/ReportText.h"
#include "race/Ball.h"
#include "race/Lava.h"
#include "race/RaceEvents.h"
#include "support/TestEngine.h"

// Two real races of two balls. In the first, ball 1 falls into lava right after the release,
// so ball 0 runs alone and wins; in the second, ball 1 is kicked once as if it were stuck.
TEST(RaceReport, CountsWhatEachBallDidAndTimesTheRacesFromReleaseToEnd) {
    SaveFolder saves;
    BotGame play(saves, BotPolicy::Idle);
    TestGame& game = play.game;
    RaceReport report(game.engine);
    engine::SceneObject& lavaObject = game.engine.CreateObject("TestLava");
    Lava& lava = lavaObject.AddComponent<Lava>();
    // `lava` refers into this object and is used once the first race is under way, so the object
    // has to outlast the scene loads on the way there.
    game.engine.KeepAcrossLoads(lavaObject);

    std::vector<int64_t> startTicks, endTicks;
    int kicksDone = 0;
    while (play.bot.RacesPlayed() < 2 && game.engine.Time().Seconds() < 600.0) {
        // The line counts are taken before and after the frame, so a rise means that this very
        // frame started or ended a race, and its tick can be noted.
        const int starts = game.log.CountStartingWith("TrackIndexes: ");
        const int ends = game.log.CountStartingWith("WonSomeMoney: ");
        play.Frame();
        const int64_t now = game.engine.Time().Ticks();
        if (game.log.CountStartingWith("TrackIndexes: ") > starts) startTicks.push_back(now);
        if (game.log.CountStartingWith("WonSomeMoney: ") > ends) endTicks.push_back(now);

        // One more start than ends means a race is on. This also guarantees that startTicks.back()
        // has an element to return. The further wait lets the balls be released and run for 60
        // ticks before ball 1 is touched.
        const bool racing = startTicks.size() > endTicks.size();
        if (!racing || now < startTicks.back() + kReleaseTicks + 60) continue;
        if (Ball* second = RacingBall(game.engine, 1)) {
            // This repeats in later frames for as long as RacingBall still finds ball 1, yet the
            // tally must show a single lava loss below.
            if (startTicks.size() == 1) lava.BallCollided(second->GetObject());
            if (startTicks.size() == 2 && kicksDone == 0) {
                second->BallStuck();
                ++kicksDone;
            }
        }
    }
    // These three are assertions because the arithmetic below indexes both tick lists up to [1].
    ASSERT_EQ(play.bot.RacesPlayed(), 2);
    ASSERT_EQ(startTicks.size(), 2u);
    ASSERT_EQ(endTicks.size(), 2u);

    RaceTally tally = report.Tally();
    const auto& balls = tally.balls;
    ASSERT_EQ(balls.size(), 2u);
    const RaceTally::Ball& first = balls.at(0);
    const RaceTally::Ball& second = balls.at(1);
    EXPECT_EQ(first.name, "Ball0");
    EXPECT_EQ(second.name, "Ball1");
    EXPECT_EQ(first.Races(), 2);
    EXPECT_EQ(second.Races(), 2);
    // One winner a race; with two balls a race ends at its first finish.
    EXPECT_GE(first.wins, 1);
    EXPECT_EQ(first.wins + second.wins, 2);
    // No second place is recorded when the race stops at its first finish, so a top-three place
    // can only come from a win.
    EXPECT_EQ(first.topThree, first.wins);
    EXPECT_EQ(second.topThree, second.wins);
    EXPECT_EQ(first.lavaLosses, 0);
    EXPECT_EQ(second.lavaLosses, 1);
    // The kick given here, and any the course gave of itself.
    EXPECT_GE(second.stuckKicks, 1);
    EXPECT_EQ(first.stuckKicks + second.stuckKicks, game.log.Count("ball stuck"));

    EXPECT_EQ(tally.races, 2);
    // The release countdown is taken off each race, since the report times a race from the
    // release. The sum becomes a double before it is divided, so no fraction of a second is lost.
    const double expectedAverage =
        static_cast<double>((endTicks[0] - startTicks[0] - kReleaseTicks) +
                            (endTicks[1] - startTicks[1] - kReleaseTicks)) /
        engine::kTicksPerSecond / 2.0;
    EXPECT_DOUBLE_EQ(tally.AverageRaceSeconds(), expectedAverage);

    const std::optional<PlayerStanding> standing = ReadPlayerStanding(game.engine);
    ASSERT_TRUE(standing);
    EXPECT_EQ(standing->money, game.Holder().Money());
    EXPECT_EQ(standing->rank, game.Board().leaderBoardData.playerOrder);
    // The tally from the report has no player yet. This entry supplies the money and rank lines,
    // which read "unknown" without one, as the last test shows.
    tally.players.push_back({7, tally.races, standing});
    const std::string text = FormatReport(tally);
    EXPECT_TRUE(
        text.starts_with("race report: 2 races\n"
                         "ball  name   races  wins  fair  top three  lava  stuck kicks\n"))
        << text;
    // Two races of two balls: a fair share is one win each.
    EXPECT_DOUBLE_EQ(second.FairWins(), 1.0);
    EXPECT_NE(text.find("\n   1  Ball1      2     " + std::to_string(second.wins) + "   1.0"),
              std::string::npos)
        << text;
    EXPECT_NE(text.find("\nwins against fair shares: chi-square "), std::string::npos) << text;
    EXPECT_NE(text.find("\nmoney: " + std::to_string(standing->money) +
                        "\nrank: " + std::to_string(standing->rank) + "\n"),
              std::string::npos)
        << text;
}

// Five balls finish one after another: the first wins, the first three make the top three.
TEST(RaceReport, TheTopThreeAreTheFirstThreeFinishersOfARace) {
    TestEngine t;
    RaceReport report(t.engine);
    BallDataList balls;
    for (int index = 0; index < 5; ++index)
        balls.push_back(std::make_shared<BallData>(BallData{.ballIndex = index}));
    // The five balls are announced by the release first, then finish as 3, 1, 4, 0, 2, and only
    // then does the race end.
    RaceEvents& events = RaceEvents::Of(t.engine);
    events.BallsReleased(balls);
    for (int index : {3, 1, 4, 0, 2}) events.BallFinished(index);
    events.RaceEnded();

    const struct {
        int ball;
        int wins;
        int topThree;
    } expected[] = {{3, 1, 1}, {1, 0, 1}, {4, 0, 1}, {0, 0, 0}, {2, 0, 0}};
    for (const auto& e : expected) {
        SCOPED_TRACE(e.ball);
        // at() throws for a ball the tally lacks, so balls 0 and 2, fourth and fifth, must be
        // listed even with nothing won.
        EXPECT_EQ(report.Tally().balls.at(e.ball).wins, e.wins);
        EXPECT_EQ(report.Tally().balls.at(e.ball).topThree, e.topThree);
    }
}

// The average is a plain 0.0 although there are no races to divide by. The name column is as wide
// as its longest entry: four letters for the heading here, five in the first test because of
// "Ball0", which is why the two headings differ by a space.
TEST(RaceReport, BeforeAnyRaceItHasNoBallsAndNoLength) {
    SaveFolder saves;
    TestGame game(saves);
    const RaceReport report(game.engine);
    EXPECT_TRUE(report.Tally().balls.empty());
    EXPECT_EQ(report.Tally().AverageRaceSeconds(), 0.0);
    EXPECT_EQ(FormatReport(report.Tally()),
              "race report: 0 races\n"
              "ball  name  races  wins  fair  top three  lava  stuck kicks\n"
              "wins against fair shares: no test before two balls have raced\n"
              "average race length: 0.00 s\n"
              "money: unknown\n"
              "rank: unknown\n");
}
