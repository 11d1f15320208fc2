#include <gtest/gtest.h>

#include "platform/core/GameTime.h"
#include "platform/core/SceneObject.h"
#include "race/Ball.h"
#include "race/CheckPoint.h"
#include "race/Finish.h"
#include "race/RaceCourse.h"

namespace {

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
    const engine::SceneObject& third = second.checkPoints.at(2)->GetObject();
    RaceCourse::Place(a, RaceCourse::BeforeLine(third, -1.0f, 2.5f),
                      RaceCourse::RollingDown(third));
    RaceCourse::Place(b, RaceCourse::BeforeLine(third, 1.0f, 2.5f), RaceCourse::RollingDown(third));
    course.runner.StepFrames(30);
    RaceCourse::Place(c, RaceCourse::BeforeLine(third, 1.0f, 2.5f), RaceCourse::RollingDown(third));
    ASSERT_TRUE(course.runner.StepUntil([&] { return ScoreOf(course, later) != 0.0f; }, 3.0));

    EXPECT_EQ(ScoreOf(course, first), 102.0f) << "the first ball in reports a time of 0";
    EXPECT_EQ(ScoreOf(course, beside), 102.0f) << "entered in the same frame";
    EXPECT_NEAR(ScoreOf(course, later), 101.995f, 0.0002f) << "half a second behind";
}

// Checkpoint entries reported straight to a checkpoint of the first track while the balls wait
// on the bench, so the time between them is exactly the frames stepped. The second checkpoint
// of track 0 scores 1 less the time over 100.
struct CheckpointTimer : RaceCourse {
    explicit CheckpointTimer(const SaveFolder& saves)
        : RaceCourse(saves, {.standings = true}), checkPoint(*tracks[0]->checkPoints.at(1)) {
        runner.StepFrame();
        race->RestartGame();
    }
    float Enter(size_t position) {
        const Ball& ball = *Record(position).ball.Get();
        checkPoint.BallInTrigger(ball.GetObject());
        return ScoreOf(*this, ball.Index());
    }
    static float Score(double seconds) { return 1.0f - static_cast<float>(seconds) / 100.0f; }

    CheckPoint& checkPoint;
};

// Frames of these lengths, in ticks of 1/600 s: the headless frame, and frames shorter and
// longer than a physics step, so that time counted per step or per fixed frame shows.
class CheckpointFrames : public ::testing::TestWithParam<int64_t> {};

TEST_P(CheckpointFrames, ReportEveryEntryWithTheTimeOfTheFramesSinceTheFirst) {
    SaveFolder saves;
    CheckpointTimer course(saves);
    const int64_t ticks = GetParam();
    const double frame = static_cast<double>(ticks) / engine::kTicksPerSecond;
    const float withinAQuarterFrame = static_cast<float>(frame / 4.0 / 100.0);
    auto step = [&](int frames) {
        for (int i = 0; i < frames; ++i) course.engine.Frame(ticks);
    };

    EXPECT_EQ(course.Enter(0), 1.0f) << "the first entry reports a time of 0";
    step(10);
    EXPECT_NEAR(course.Enter(1), CheckpointTimer::Score(10 * frame), withinAQuarterFrame);
    step(10);
    EXPECT_NEAR(course.Enter(0), CheckpointTimer::Score(20 * frame), withinAQuarterFrame)
        << "a ball entering again is reported again, with the later time";
    EXPECT_NEAR(course.Enter(1), CheckpointTimer::Score(20 * frame), withinAQuarterFrame);
}

INSTANTIATE_TEST_SUITE_P(FrameLengths, CheckpointFrames, ::testing::Values(10, 3, 25));

TEST(CheckpointTimer, KeepsCountingFromTheFirstEntryOfAnEarlierRace) {
    SaveFolder saves;
    CheckpointTimer course(saves);
    ASSERT_EQ(course.Enter(0), 1.0f);
    course.StepUntilReleased();
    // Two balls: the first finish ends the race.
    course.LastFinish().BallCollided(course.Record(0).ball->GetObject());
    ASSERT_EQ(course.SdkEvents("finished"), 1);
    course.runner.StepFrames(30);

    course.race->RestartGame();  // sets the course up again, every checkpoint with it
    course.runner.StepFrames(30);
    EXPECT_NEAR(course.Enter(0), CheckpointTimer::Score(240.0 / 60.0), 0.25f / 60.0f / 100.0f)
        << "four seconds since the first race's first entry";
}

}  // namespace
