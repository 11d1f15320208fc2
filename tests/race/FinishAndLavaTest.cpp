/*
 * Puts balls and plain bodies just in front of a finish line or just above a lava pit and checks
 * what the race makes of the contact. Each test builds a RaceCourse, steps one frame so that the
 * scene starts, and calls RestartGame before it touches a ball, because the records it reads are
 * only ready then. Stepping on lets physics report the touch. The outcome is read from the race
 * records, the engine's log and the recorded SDK lines.
 */
#include <gtest/gtest.h>

#include "platform/core/SceneObject.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/RigidBody.h"
#include "race/Ball.h"
#include "race/Finish.h"
#include "race/Lava.h"
#include "race/OutJournal.h"
#include "race/RaceCourse.h"

namespace {

// Needs a track with a Lava among its children; the result is dereferenced at once.
const Lava& PitOf(const Track& track) { return *track.GetObject().GetComponentInChildren<Lava>(); }

// A point of the lava pit's volume, `above` its top.
glm::vec3 OverTheLava(const Track& track, float above) {
    const Lava& lava = PitOf(track);
    const float top = lava.GetObject().GetComponent<physics::BoxCollider>()->HalfExtents().y;
    // The offset runs along the pit's own up axis, so it follows a tilted track. A negative
    // `above` goes down from the top: minus the full depth gives the middle of the bottom face.
    return RaceCourse::InFrameOf(lava.GetObject(), glm::vec3(0.0f, top + above, 0.0f));
}

// Just above the lava pit of track 1, falling into it.
void DropIntoLava(const RaceCourse& course, Ball& ball) {
    RaceCourse::Place(ball, OverTheLava(*course.tracks[1], 0.6f), glm::vec3(0.0f, -2.0f, 0.0f));
}

TEST(FinishLine, RemovesTheBallAndReportsItsOwnIndex) {
    SaveFolder saves;
    RaceCourse course(saves);
    course.runner.StepFrame();
    course.race->RestartGame();
    const engine::SceneObject& line = course.tracks[0]->finish->GetObject();
    // The second ball of the list, ball 11, goes first; ball 10 waits on the bench.
    RaceCourse::Place(*course.Record(1).ball.Get(), RaceCourse::BeforeLine(line, 0.0f, 2.5f),
                      RaceCourse::RollingDown(line));

    // The record's ball handle reads as false once the ball is gone, so this waits for the removal
    // itself and not just for the touch.
    ASSERT_TRUE(course.runner.StepUntil([&] { return !course.Record(1).ball; }, 3.0));
    EXPECT_TRUE(course.Record(1).isFinished);
    EXPECT_FALSE(course.Record(0).isFinished);
    EXPECT_EQ(course.log.Count("WonSomeMoney: False"), 1);
    EXPECT_EQ(course.LastFinish().confetti->PlayCount(), 0) << "no bet was won";
    // Two balls: one done, one running, so the race is over and the waiting ball goes too.
    EXPECT_EQ(course.SdkEvents("finished"), 1);
    // Being removed with the race is not finishing: record 0 loses its ball, yet its isFinished
    // was still false above.
    EXPECT_FALSE(course.Record(0).ball);
}

TEST(Lava, HidesReportsAndDeactivatesBallsAndEndsARaceLeftWithoutRunners) {
    SaveFolder saves;
    // With standings on, the balls carry no LavaStandIn, so the isFinished checked below is set by
    // the race's own code and not by the test helper.
    RaceCourse course(saves, {.ballCount = 3, .trackDataSave = 1, .standings = true});
    course.runner.StepFrame();
    course.race->RestartGame();
    course.StepUntilReleased();

    for (size_t lost = 0; lost < 3; ++lost) {
        Ball& ball = *course.Record(lost).ball.Get();
        DropIntoLava(course, ball);
        ASSERT_TRUE(course.runner.StepUntil([&] { return !ball.GetObject().ActiveSelf(); }, 2.0));
        // One more frame gives a queued destroy the time to happen, so the next check can tell a
        // ball that was only deactivated from one that was destroyed.
        course.runner.StepFrame();
        EXPECT_TRUE(course.Record(lost).ball) << "it stays in the scene";
        EXPECT_FALSE(ball.meshRenderer->Enabled());
        EXPECT_TRUE(course.Record(lost).isFinished);
        EXPECT_EQ(course.board->Records()[lost].checkPointValue, -1000.0f);
        // An elimination ends the race only once no ball at all is left running.
        EXPECT_EQ(course.SdkEvents("finished"), lost == 2 ? 1 : 0);
    }

    // The next race clears the balls lost in the last one.
    engine::Ref<Ball> lostBall = course.Record(0).ball;
    // The handle was copied first because record 0 may hold a new ball after the restart.
    course.race->RestartGame();
    course.runner.StepFrame();
    EXPECT_FALSE(lostBall);
    EXPECT_EQ(course.Balls().size(), 3u);
}

TEST(FinishAndLava, LetObjectsWithoutTheBallTagPass) {
    SaveFolder saves;
    RaceCourse course(saves, {.trackDataSave = 1});
    course.runner.StepFrame();
    course.race->RestartGame();
    auto crate = [&](const char* name, const glm::vec3& at,
                     const glm::vec3& velocity) -> engine::SceneObject& {
        // A sphere body with neither a tag nor a Ball, so a finish line or a pit that skipped the
        // tag check would show by reacting to it.
        engine::SceneObject& object = course.engine.CreateObject(name);
        object.GetTransform().SetLocalPosition(at);
        object
            .AddComponent<physics::RigidBody>(
                physics::RigidBody::Settings{.radius = 0.5f, .mass = 40.0f})
            .SetVelocity(velocity);
        return object;
    };
    const Track& second = *course.tracks[1];
    const engine::SceneObject& line = second.finish->GetObject();
    // With a radius of 0.5 and its centre 0.6 above the top, the body starts 0.1 clear of the pit
    // and has to enter it by falling.
    engine::SceneObject& intoLava =
        crate("into lava", OverTheLava(second, 0.6f), glm::vec3(0, -2, 0));
    engine::SceneObject& atFinish =
        crate("at finish", RaceCourse::BeforeLine(line, 0.0f, 2.5f), RaceCourse::RollingDown(line));
    // A finish removes the object it accepts. The handle would then read as false, where the plain
    // reference would dangle.
    engine::Ref<engine::SceneObject> finishHandle(atFinish);

    course.runner.StepSeconds(1.0);
    EXPECT_TRUE(intoLava.ActiveSelf());
    const float lavaDepth =
        2.0f * PitOf(second).GetObject().GetComponent<physics::BoxCollider>()->HalfExtents().y;
    EXPECT_LT(intoLava.GetTransform().WorldPosition().y, OverTheLava(second, -lavaDepth).y)
        << "fell through";
    EXPECT_TRUE(finishHandle);
    EXPECT_TRUE(atFinish.ActiveSelf());
    // The prefix covers both the True and the False line, so this shows that the finish was not
    // handled at all.
    EXPECT_EQ(course.log.CountStartingWith("WonSomeMoney"), 0);
}

// Two balls touch the finish line in the same physics step, each time on the other side.
class SameStepFinish : public ::testing::TestWithParam<bool> {};

TEST_P(SameStepFinish, SettlesTheEarlierSpawnedBallFirst) {
    SaveFolder saves;
    auto journal = std::make_shared<std::vector<BallOut>>();
    physics::PhysicsWorld* world = nullptr;
    RaceCourse course(saves, {.ballCount = 3, .decorateBall = [&](engine::SceneObject& ball) {
                                  ball.AddComponent<OutJournal>(journal, *world);
                              }});
    // The decorator captures the pointer by reference because the world exists only once the
    // course is built. It must be set before the first ball is made, or OutJournal would be given
    // a null world.
    world = &course.world;
    course.runner.StepFrame();
    course.race->RestartGame();
    const engine::SceneObject& line = course.tracks[0]->finish->GetObject();
    // Both balls start 2.5 before the line and roll alike, so they touch it together. Swapping the
    // sides while expecting the same order shows that position across the line does not decide it.
    const float side = GetParam() ? -1.5f : 1.5f;
    RaceCourse::Place(*course.Record(0).ball.Get(), RaceCourse::BeforeLine(line, side, 2.5f),
                      RaceCourse::RollingDown(line));
    RaceCourse::Place(*course.Record(1).ball.Get(), RaceCourse::BeforeLine(line, -side, 2.5f),
                      RaceCourse::RollingDown(line));

    ASSERT_TRUE(course.runner.StepUntil([&] { return course.SdkEvents("finished") > 0; }, 3.0));
    // Ball 12 never reaches the line; its entry comes from the race's end. The size is asserted
    // first because the entries are then indexed.
    ASSERT_EQ(journal->size(), 3u);
    // Ball 10 finishes, then ball 11, which leaves one running ball: the race ends with it.
    EXPECT_EQ((*journal)[0].ballIndex, 10);
    EXPECT_EQ((*journal)[1].ballIndex, 11);
    EXPECT_EQ((*journal)[2].ballIndex, 12);
    EXPECT_EQ((*journal)[0].step, (*journal)[1].step) << "both touched the line in one step";
    EXPECT_TRUE(course.Record(0).isFinished && course.Record(1).isFinished);
    // Without standings the balls carry LavaStandIn, which passes over a ball queued for
    // destruction, so the race's end does not mark this record.
    EXPECT_FALSE(course.Record(2).isFinished);
}

INSTANTIATE_TEST_SUITE_P(EitherSide, SameStepFinish, ::testing::Bool());

}  // namespace
