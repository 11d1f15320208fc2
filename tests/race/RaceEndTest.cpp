/*
 * Runs races on the test course up to and past their end, handing balls to the finish line and the
 * lava directly or letting physics carry them there, then compares the publisher events, the
 * standings and the ball records. A race ends at a finish report, once more than two balls are
 * done, lost ones included, or at most one is still running. Further tests show that a late
 * report, a second start and a ball of an earlier race leave the current state alone. The course
 * needs one frame after it is built before a race is started on it.
 */
#include <gtest/gtest.h>

#include "platform/core/SceneObject.h"
#include "race/Ball.h"
#include "race/Finish.h"
#include "race/Lava.h"
#include "race/RaceCourse.h"

namespace {

// The fourth component of 1 makes the track's position count as well as its rotation, so the
// result is a point in the world, not a direction.
glm::vec3 OnTrack(const Track& track, float x, float y, float z) {
    return glm::vec3(track.GetTransform().WorldMatrix() * glm::vec4(x, y, z, 1.0f));
}

// One row of the end rule: how many balls start, how many the lava takes before the first finish,
// and which finish must close the race.
struct EndCase {
    int balls;
    int lostInLava;
    // The finish after which the race is over, counting from 1.
    int endingFinish;
};

class RaceEnd : public ::testing::TestWithParam<EndCase> {};

// Balls are used up in record order: the first ones go into the lava, the next ones finish, and
// those after them are still running when the race ends. The final loop over the records relies on
// this order.
TEST_P(RaceEnd, ComesAtTheFirstFinishWithMoreThanTwoDoneOrAtMostOneRunning) {
    SaveFolder saves;
    const EndCase c = GetParam();
    RaceCourse course(saves, {.ballCount = c.balls, .trackDataSave = 1, .standings = true});
    course.runner.StepFrame();
    course.race->RestartGame();
    course.StepUntilReleased();
    ASSERT_FALSE(course.bench->blocker->ActiveSelf());
    Lava& lava = *course.tracks[1]->GetObject().GetComponentInChildren<Lava>();
    Finish& finish = course.LastFinish();
    const engine::SceneObject& row = course.board->leaderBoardParts[0].RowObject();

    // Shared by both loops, so a ball lost in lava is never reported as a finisher too.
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
        // Checked after each finish, so a race that ends too early fails as well as one that ends
        // too late. With {4, 1, 2} the first finish leaves two done and two running, and the race
        // goes on.
        EXPECT_EQ(course.SdkEvents("finished"), finishes == c.endingFinish ? 1 : 0)
            << "after finish " << finishes;
    }
    EXPECT_EQ(course.sdk.Lines().back(),
              R"({"event":"gameFinished","levelComplete":true,"score":0})");
    // The balls still running go with the race; the ones in lava stay, deactivated.
    course.runner.StepFrame();
    // The finishers' references are empty by now too; only the positions below lostInLava still
    // have a ball.
    for (int i = 0; i < c.balls; ++i)
        EXPECT_EQ(static_cast<bool>(course.Record(i).ball), i < c.lostInLava) << i;
    EXPECT_TRUE(course.bench->blocker->ActiveSelf()) << "up again for the next race";
    EXPECT_FALSE(row.ActiveSelf()) << "the standings are reset";
}

// {2, 0, 1} ends because one ball is left running. {5, 0, 3} ends with three done and two running.
// In {5, 2, 1} the two lost balls and one finisher make the three.
INSTANTIATE_TEST_SUITE_P(BallCounts, RaceEnd,
                         ::testing::Values(EndCase{2, 0, 1}, EndCase{5, 0, 3}, EndCase{5, 2, 1},
                                           EndCase{4, 1, 2}));

TEST(RaceEnd, FinishReportsAfterTheEndAreIgnored) {
    SaveFolder saves;
    RaceCourse course(saves);
    course.runner.StepFrame();
    course.race->RestartGame();
    // The race is told of a ball by its index, which is not its position in the records.
    const int lateIndex = course.Record(1).ballIndex;
    course.LastFinish().BallCollided(course.Record(0).ball->GetObject());
    ASSERT_EQ(course.SdkEvents("finished"), 1);

    int confetti = 0;
    // Bypasses the finish line and calls the race itself. The callback counts confetti, so zero
    // shows that a refused report does not run it.
    course.race->BallReachedFinish(lateIndex, [&] { ++confetti; });
    EXPECT_EQ(course.SdkEvents("finished"), 1);
    EXPECT_EQ(course.log.CountStartingWith("WonSomeMoney"), 1);
    EXPECT_FALSE(course.Record(1).isFinished);
    EXPECT_EQ(confetti, 0);
}

TEST(OneRaceAtATime, AStartWhileARaceRunsIsRefused) {
    SaveFolder saves;
    RaceCourse course(saves);
    course.runner.StepFrame();
    course.race->RestartGame();
    const std::vector<Ball*> balls = course.Balls();
    // One second in, the blocker is still up: the second start arrives during the start sequence,
    // not while balls roll.
    course.runner.StepSeconds(1.0);

    course.race->RestartGame();
    course.StepUntilReleased();
    EXPECT_EQ(course.log.CountStartingWith("TrackIndexes: "), 1);
    EXPECT_EQ(course.log.Count("[race] a race is running: no other starts until it ends"), 1);
    EXPECT_EQ(course.SdkEvents("started"), 1);
    // The same pointers in the same order show that the refused start did not spawn the balls
    // anew.
    EXPECT_EQ(course.Balls(), balls);
    EXPECT_FALSE(course.bench->blocker->ActiveSelf()) << "the first race was released";

    course.LastFinish().BallCollided(course.Record(0).ball->GetObject());
    ASSERT_EQ(course.SdkEvents("finished"), 1);
    course.race->RestartGame();
    EXPECT_EQ(course.log.CountStartingWith("TrackIndexes: "), 2) << "once it has ended";
}

// A ball spawned for an earlier race, carrying the index of a ball of this one, reaches the
// finish line and falls into lava: neither counts for the ball of this race.
TEST(OneRaceAtATime, ABallOfAnEarlierRaceTakesNoPartInThisOne) {
    SaveFolder saves;
    RaceCourse course(saves, {.trackDataSave = 1, .standings = true});
    course.runner.StepFrame();
    course.race->RestartGame();
    course.LastFinish().BallCollided(course.Record(0).ball->GetObject());
    // Read before the next start, so that it still names the race that has just ended.
    const int earlierRace = course.race->RaceNumber();
    course.race->RestartGame();
    course.StepUntilReleased();
    const Track& last = *course.tracks[1];

    // Builds a ball from the bench's template with a record of the current race but the earlier
    // race's number, so the race number is what sets it apart. Returning a reference rather than a
    // pointer lets the test see whether the ball was destroyed.
    auto leftOver = [&](size_t position, const glm::vec3& at, const glm::vec3& velocity) {
        engine::Ref<engine::SceneObject> clone =
            course.engine.Instantiate(course.bench->ballTemplate, at);
        Ball& ball = *clone->GetComponent<Ball>();
        ball.Init(course.Record(position));
        ball.JoinRace(earlierRace);
        RaceCourse::Place(ball, at, velocity);
        return engine::Ref<Ball>(ball);
    };
    // Subtracting two points cancels the track's position and leaves the direction of its z axis
    // in the world.
    const glm::vec3 downTheRamp = OnTrack(last, 0, 0, 1) - OnTrack(last, 0, 0, 0);
    const engine::Ref<Ball> finisher =
        leftOver(0, OnTrack(last, 0.0f, 0.6f, 16.0f), downTheRamp * 4.0f);
    const engine::Ref<Ball> faller =
        leftOver(1, OnTrack(last, -2.2f, 0.6f, 10.5f), glm::vec3(0.0f, -2.0f, 0.0f));
    course.runner.StepSeconds(1.0);

    EXPECT_TRUE(finisher) << "the finish line let it be";
    EXPECT_TRUE(faller && faller->GetObject().ActiveSelf()) << "the lava let it be";
    EXPECT_FALSE(course.Record(0).isFinished);
    EXPECT_FALSE(course.Record(1).isFinished);
    EXPECT_GT(course.board->Records()[1].checkPointValue, -1000.0f);
    EXPECT_EQ(course.log.CountStartingWith("WonSomeMoney"), 1) << "only the earlier race's";
    EXPECT_EQ(course.SdkEvents("finished"), 1) << "this race runs on";
}

}  // namespace
