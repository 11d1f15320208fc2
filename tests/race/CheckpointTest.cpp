#include <gtest/gtest.h>

#include <glm/mat4x4.hpp>

#include "platform/core/SceneObject.h"
#include "race/Ball.h"
#include "race/RaceCourse.h"

namespace {

// A point of a track segment's own frame (x across, y up from the floor, z down the ramp).
glm::vec3 OnTrack(const Track& track, float x, float z) {
    return glm::vec3(track.GetTransform().WorldMatrix() * glm::vec4(x, 0.6f, z, 1.0f));
}

float ScoreOf(const RaceCourse& course, int ballIndex) {
    for (const LeaderBoardDataBall& record : course.board->Records())
        if (record.ballData->ballIndex == ballIndex) return record.checkPointValue;
    ADD_FAILURE() << "no standings record for ball " << ballIndex;
    return 0.0f;
}

TEST(Checkpoints, ScoreTrackIndexTimesHundredPlusPositionLessTheDelayOverHundred) {
    SaveFolder saves;
    RaceCourse course(saves, {.ballCount = 4, .trackDataSave = 1, .standings = true});
    course.runner.StepFrame();
    course.race->RestartGame();
    const Track& second = *course.tracks[1];
    Ball& a = *course.Record(0).ball.Get();
    Ball& b = *course.Record(1).ball.Get();
    Ball& c = *course.Record(2).ball.Get();
    // The balls leave at the finish line further down; their indexes stay.
    const int first = a.Index(), beside = b.Index(), later = c.Index();

    // Two balls side by side, past the second checkpoint of track 1, rolling toward its third.
    const glm::vec3 downTheRamp = OnTrack(second, 0.0f, 1.0f) - OnTrack(second, 0.0f, 0.0f);
    RaceCourse::Place(a, OnTrack(second, -1.0f, 12.5f), downTheRamp * 4.0f);
    RaceCourse::Place(b, OnTrack(second, 1.0f, 12.5f), downTheRamp * 4.0f);
    course.runner.StepFrames(30);
    RaceCourse::Place(c, OnTrack(second, 1.0f, 12.5f), downTheRamp * 4.0f);
    ASSERT_TRUE(course.runner.StepUntil([&] { return ScoreOf(course, later) != 0.0f; }, 3.0));

    EXPECT_EQ(ScoreOf(course, first), 102.0f) << "the first ball in reports a time of 0";
    EXPECT_EQ(ScoreOf(course, beside), 102.0f) << "entered in the same frame";
    EXPECT_NEAR(ScoreOf(course, later), 101.995f, 0.0002f) << "half a second behind";
}

}  // namespace
