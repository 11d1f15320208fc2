#include <gtest/gtest.h>

#include "platform/core/SceneObject.h"
#include "race/Ball.h"
#include "race/Finish.h"
#include "race/RaceCourse.h"

namespace {

// The race manager's camera calls over one race: the bench from the level's start until the
// release, the ball in the top row from the release on, and the bench again once it is over.
TEST(RaceCamera, WatchesTheBenchUntilTheReleaseThenTheTopRowThenTheBenchAgain) {
    SaveFolder saves;
    RaceCourse course(saves, {.standings = true, .standingsRows = 2, .cameraDirector = true});
    engine::SceneObject* bench = &course.bench->GetObject();
    course.runner.StepFrame();
    EXPECT_EQ(course.Watched(), bench) << "the bench is the start target from the level's start";

    course.race->RestartGame();
    // A follow request during the start sequence moves the follow row but not the camera.
    course.board->SetFollowIndex(1);
    EXPECT_EQ(course.board->CurrentFollowIndex(), 1);
    EXPECT_EQ(course.Watched(), bench) << "focus changes are blocked until the release";
    course.runner.StepFrames(179);
    EXPECT_EQ(course.Watched(), bench);

    course.runner.StepFrame();  // 3 s: the release
    ASSERT_FALSE(course.bench->blocker->ActiveSelf());
    EXPECT_EQ(course.board->CurrentFollowIndex(), 0);
    EXPECT_EQ(course.Watched(), &course.Record(0).ball->GetObject()) << "row 0 shows ball 0";

    // Two balls: the first finish ends the race.
    course.LastFinish().BallCollided(course.Record(0).ball->GetObject());
    ASSERT_EQ(course.SdkEvents("finished"), 1);
    EXPECT_EQ(course.Watched(), bench);
    course.runner.StepFrame();
    EXPECT_EQ(course.Watched(), bench);
}

}  // namespace
