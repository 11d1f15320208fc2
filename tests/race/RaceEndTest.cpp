/*
 * Checks when a race ends and what the end leaves behind. Balls are sent into the lava and the
 * finish by calling their collision handlers directly, so the order of events is exact and does
 * not depend on physics. The outcome is read from the SDK lines, the race records and the
 * standings.
 */
#include <gtest/gtest.h>

#include "platform/core/SceneObject.h"
#include "race/Ball.h"
#include "race/Finish.h"
#include "race/Lava.h"
#include "race/RaceCourse.h"

namespace {

// Lost balls count as done. With five balls and two lost, the first finish makes three done and
// ends the race. With four and one lost, the first finish leaves two done and two running, so it
// takes a second.
struct EndCase {
    int balls;
    int lostInLava;
    // The finish after which the race is over, counting from 1.
    int endingFinish;
};

class RaceEnd : public ::testing::TestWithParam<EndCase> {};

TEST_P(RaceEnd, ComesAtTheFirstFinishWithMoreThanTwoDoneOrAtMostOneRunning) {
    SaveFolder saves;
    const EndCase c = GetParam();
    // The stored position 1 unlocks the second segment, the one built with the lava pit.
    RaceCourse course(saves, {.ballCount = c.balls, .trackDataSave = 1, .standings = true});
    course.runner.StepFrame();
    course.race->RestartGame();
    course.StepUntilReleased();
    ASSERT_FALSE(course.bench->blocker->ActiveSelf());
    Lava& lava = *course.tracks[1]->GetObject().GetComponentInChildren<Lava>();
    Finish& finish = course.LastFinish();
    const engine::SceneObject& row = course.board->leaderBoardParts[0].RowObject();

    // Records are used up in order, lost balls first and finishers after them, which is why the
    // later check can tell the lost ones by position alone.
    int next = 0;
    for (int i = 0; i < c.lostInLava; ++i)
        lava.BallCollided(course.Record(next++).ball->GetObject());
    EXPECT_EQ(course.SdkEvents("finished"), 0)
        << "an elimination alone does not end a race with runners";
    for (int finishes = 1; finishes <= c.endingFinish; ++finishes) {
        const int finisher = next++;
        EXPECT_TRUE(row.ActiveSelf()) << "the standings show the race until it ends";
        finish.BallCollided(course.Record(finisher).ball->GetObject());
        EXPECT_TRUE(course.board->Records()[finisher].finished)
            << "the standings are told of finish " << finishes;
        EXPECT_EQ(course.SdkEvents("finished"), finishes == c.endingFinish ? 1 : 0)
            << "after finish " << finishes;
    }
    EXPECT_EQ(course.sdk.Lines().back(),
              R"({"event":"gameFinished","levelComplete":true,"score":0})");
    // The balls still running go with the race; the ones in lava stay, deactivated.
    course.runner.StepFrame();
    // A record's ball reference turns empty once its ball is destroyed, so finished balls must be
    // gone as well as running ones.
    for (int i = 0; i < c.balls; ++i)
        EXPECT_EQ(static_cast<bool>(course.Record(i).ball), i < c.lostInLava) << i;
    EXPECT_TRUE(course.bench->blocker->ActiveSelf()) << "up again for the next race";
    EXPECT_FALSE(row.ActiveSelf()) << "the standings are reset";
}

INSTANTIATE_TEST_SUITE_P(BallCounts, RaceEnd,
                         ::testing::Values(EndCase{2, 0, 1}, EndCase{5, 0, 3}, EndCase{5, 2, 1},
                                           EndCase{4, 1, 2}));

// Two balls race by default, so the first finish ends the race with the other still running.
TEST(RaceEnd, FinishReportsAfterTheEndAreIgnored) {
    SaveFolder saves;
    RaceCourse course(saves);
    course.runner.StepFrame();
    course.race->RestartGame();
    const int lateIndex = course.Record(1).ballIndex;
    course.LastFinish().BallCollided(course.Record(0).ball->GetObject());
    ASSERT_EQ(course.SdkEvents("finished"), 1);

    int confetti = 0;
    // The late report goes straight to the race manager; the callback counts its own runs and must
    // not be called.
    course.race->BallReachedFinish(lateIndex, [&] { ++confetti; });
    EXPECT_EQ(course.SdkEvents("finished"), 1);
    EXPECT_EQ(course.log.CountStartingWith("WonSomeMoney"), 1);
    EXPECT_FALSE(course.Record(1).isFinished);
    EXPECT_EQ(confetti, 0);
}

}  // namespace
