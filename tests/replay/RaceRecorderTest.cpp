#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "TestEngine.h"
#include "platform/ui/Canvas.h"
#include "race/RaceEvents.h"
#include "replay/RaceRecorder.h"
#include "replay/RaceRecordings.h"
#include "scenes/StandingsRecipes.h"
#include "support/TempStorage.h"

namespace {

BallDataList Roster(int balls) {
    BallDataList list;
    for (int i = 0; i < balls; ++i) {
        auto ball = std::make_shared<BallData>();
        ball->ballIndex = i;
        ball->ballName = "Ball" + std::to_string(i);
        list.push_back(ball);
    }
    return list;
}

struct Bound {
    int balls;
    double raceSeconds;
    int stepsPerSample;
};

// A race told to a recorder as the race manager tells it, with more checkpoint entries than a
// recording keeps, run for its length of game time.
class RaceRecorderBound : public ::testing::TestWithParam<Bound> {};

}  // namespace

TEST_P(RaceRecorderBound, ARecordingStaysWithinItsBoundAndKeepsTheWholeRace) {
    const Bound bound = GetParam();
    TestEngine game;
    TempStorage saves;
    RaceRecordings recordings(saves.Storage());
    RaceRecorder* recorder = nullptr;
    game.engine.RegisterScene("Level1", [&](engine::Engine& e) {
        recorder = &e.CreateObject("Recorder").AddComponent<RaceRecorder>(recordings);
    });
    game.engine.OpenScene("Level1");
    game.runner.StepFrame();
    RaceEvents& events = *game.engine.FindService<RaceEvents>();

    events.BallsReleased(Roster(bound.balls));
    const int checkpoints = static_cast<int>(RaceRecorder::kMaxCheckpoints) + 100;
    for (int i = 0; i < checkpoints; ++i)
        events.CheckpointReached(i % bound.balls, 100.0f - static_cast<float>(i) / 1000.0f);
    game.runner.StepSeconds(bound.raceSeconds);
    events.BallLostInLava(1);
    events.BallFinished(0);
    events.BallFinished(2);
    events.BallFinished(3);
    EXPECT_EQ(recorder->StepsPerSample(), bound.stepsPerSample);
    events.RaceEnded();
    // Written in the frame after the end, which is the busiest of a race.
    const std::string file = RaceRecordings::FileName(0);
    EXPECT_FALSE(saves.Folder().Exists(file));
    game.runner.StepFrame();

    EXPECT_TRUE(saves.Capture().Lines().empty());
    ASSERT_TRUE(saves.Folder().Exists(file));
    const std::optional<std::string> bytes = saves.Folder().ReadAllText(file);
    ASSERT_TRUE(bytes);
    EXPECT_LE(bytes->size(), RaceRecorder::kMaxBytes);
    const auto read = RaceRecording::FromBytes(*bytes);
    ASSERT_TRUE(read) << read.ErrorMessage();
    const int32_t steps = static_cast<int32_t>(bound.raceSeconds / 0.02 + 0.5);
    EXPECT_EQ(read->LastStep(), steps);
    EXPECT_EQ(read->SampleStep(0), 0);
    EXPECT_GE(read->SampleCount(), steps / bound.stepsPerSample);
    EXPECT_EQ(read->FinishingOrder(), (std::vector<int>{0, 2, 3}));
    int kept = 0;
    for (const RaceRecording::Moment& moment : read->Moments())
        kept += moment.kind == RaceRecording::MomentKind::Checkpoint;
    EXPECT_EQ(kept, static_cast<int>(RaceRecorder::kMaxCheckpoints));
    // A thinned recording keeps every step of the photo finish: here the first finish came
    // with the end.
    const std::vector<RaceRecording::CloseUp>& closeUps = read->CloseUps();
    if (bound.stepsPerSample == 1) {
        EXPECT_TRUE(closeUps.empty());
    } else {
        const int32_t before = static_cast<int32_t>(RaceRecorder::kCloseUpBefore / 0.02f + 0.5f);
        ASSERT_FALSE(closeUps.empty());
        EXPECT_LE(closeUps.front().step, steps - before);
        EXPECT_EQ(closeUps.back().step, steps);
        for (size_t i = 1; i < closeUps.size(); ++i)
            EXPECT_EQ(closeUps[i].step, closeUps[i - 1].step + 1);
    }
}

// Eight balls are sampled at every step of any race the shipped game runs (some 45 s), and of a
// race four times as long at every other step; a minute's race of a thousand balls is sampled
// every 1.28 s (48 samples, 575 kB) with its photo finish at every step.
INSTANTIATE_TEST_SUITE_P(Balls, RaceRecorderBound,
                         ::testing::Values(Bound{8, 60.0, 1}, Bound{8, 200.0, 2},
                                           Bound{1000, 60.0, 64}),
                         [](const auto& info) {
                             return std::to_string(info.param.balls) + "Balls" +
                                    std::to_string(static_cast<int>(info.param.raceSeconds)) +
                                    "Seconds";
                         });

TEST(RaceRecordings, TheLastTwentyRacesAreKeptAndTheNextLaunchFindsTheNewest) {
    TempStorage saves;
    {
        RaceRecordings recordings(saves.Storage());
        EXPECT_EQ(recordings.Newest(), nullptr);
        for (int race = 1; race <= 23; ++race) {
            RaceRecording recording("Level1", {1}, 1.0f, {{race, "Ball", glm::vec4(1.0f), 0.0f}},
                                    1);
            recording.AddSample(0, {}, {{0}, 0u}, std::vector<RaceRecording::BallPose>(1));
            recording.AddMoment({0, RaceRecording::MomentKind::Release, -1, 0.0f});
            recording.AddMoment({0, RaceRecording::MomentKind::End, -1, 0.0f});
            recordings.Keep(recording);
            ASSERT_NE(recordings.Newest(), nullptr);
            EXPECT_EQ(recordings.Newest()->sequence, race);
        }
    }
    for (int slot = 0; slot < RaceRecordings::kKept; ++slot) {
        const auto read =
            RaceRecording::FromBytes(*saves.Folder().ReadAllText(RaceRecordings::FileName(slot)));
        ASSERT_TRUE(read);
        // Races 21 to 23 went over the three oldest.
        EXPECT_EQ(read->sequence, slot < 3 ? slot + 21 : slot + 1);
    }
    EXPECT_FALSE(saves.Folder().Exists(RaceRecordings::FileName(RaceRecordings::kKept)));
    EXPECT_EQ(saves.Preferences().GetInt(RaceRecordings::kCountKey), 23);
    RaceRecordings next(saves.Storage());
    ASSERT_NE(next.Newest(), nullptr);
    EXPECT_EQ(next.Newest()->sequence, 23);
    EXPECT_EQ(next.Newest()->Balls()[0].ballIndex, 23);
}

// The fullest a recording gets: a thousand balls and four standings rows, its samples thinned
// and as many again as fit just before they would be thinned once more, the most checkpoint
// entries kept, every ball out of the race and the photo finish close up. It still reads back,
// within the bound.
TEST(RaceRecorderBound, AtItsFullestARecordingStillFitsItsBound) {
    constexpr int kBalls = 1000;
    auto run = [](int frames, TempStorage& saves) {
        TestEngine game;
        RaceRecordings recordings(saves.Storage());
        RaceRecorder* recorder = nullptr;
        game.engine.RegisterScene("Level1", [&](engine::Engine& e) {
            recorder = &e.CreateObject("Recorder").AddComponent<RaceRecorder>(recordings);
            engine::SceneObject& canvas = e.CreateObject("Canvas");
            canvas.AddComponent<ui::Canvas>();
            BuildStandings(e, canvas, 4);
        });
        game.engine.OpenScene("Level1");
        game.runner.StepFrame();
        RaceEvents& events = *game.engine.FindService<RaceEvents>();
        events.BallsReleased(Roster(kBalls));
        for (size_t i = 0; i < RaceRecorder::kMaxCheckpoints + 10; ++i)
            events.CheckpointReached(static_cast<int>(i % kBalls), 100.0f);
        // Frames of one physics step each; the samples are thinned once, and then the frame
        // before they would be thinned again is the fullest.
        int thinnings = 0;
        int fullest = 0;
        int before = 0;
        for (int frame = 0; frame < frames; ++frame) {
            // The first finish well before the end: the photo finish runs on after it.
            if (frame == 140) events.BallFinished(0);
            game.engine.Frame(engine::kPhysicsStepTicks);
            const int count = recorder->Recording()->SampleCount();
            if (count < before && ++thinnings == 2) fullest = frame;
            before = count;
        }
        for (int ball = 1; ball < kBalls; ++ball) events.BallFinished(ball);
        events.RaceEnded();
        game.runner.StepFrame();
        return fullest;
    };
    TempStorage first;
    const int thinnedAt = run(600, first);
    ASSERT_GT(thinnedAt, 10);
    // The same race ended in the frame before the second thinning.
    TempStorage fullest;
    run(thinnedAt, fullest);
    const std::optional<std::string> bytes =
        fullest.Folder().ReadAllText(RaceRecordings::FileName(0));
    ASSERT_TRUE(bytes);
    EXPECT_LE(bytes->size(), RaceRecorder::kMaxBytes);
    EXPECT_GT(bytes->size(), RaceRecorder::kMaxBytes * 9 / 10);
    const auto read = RaceRecording::FromBytes(*bytes);
    ASSERT_TRUE(read) << read.ErrorMessage();
    EXPECT_EQ(read->FinishingOrder().size(), static_cast<size_t>(kBalls));
    const int32_t closeUps = static_cast<int32_t>(
        (RaceRecorder::kCloseUpBefore + RaceRecorder::kCloseUpAfter) / RaceRecording::kStepSeconds);
    EXPECT_GE(static_cast<int32_t>(read->CloseUps().size()), closeUps);
}
