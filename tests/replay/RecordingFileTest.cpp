/*
 * Encodes small in-memory recordings to bytes and checks what comes back when those bytes are
 * read. SmallRace supplies the reference race: the round-trip test compares it field by field with
 * its decoded copy, and the damage test makes its bad inputs from it, by editing the encoded bytes
 * or by recording contradictory events before encoding. The thinning test stays in memory and
 * never encodes. No state is shared, since each test builds its own race.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <glm/geometric.hpp>
#include <string>
#include <vector>

#include "replay/RaceRecording.h"

namespace {

using Kind = RaceRecording::MomentKind;

// Three balls over two steps of a race: the first ball wins, the second falls into lava.
RaceRecording SmallRace() {
    // The ball indexes 4, 7 and 9 differ on purpose from the positions 0, 1 and 2 in this list.
    // Rows, moments and close ups refer to a ball by its position, so mixing up the two numberings
    // shows as a wrong value. There are four rows for three balls, which leaves the last row at
    // -1.
    RaceRecording race("Level2", {1, 2, -1}, 1.0f,
                       {{4, "Ruby", {0.9f, 0.1f, 0.1f, 1.0f}, 25.0f},
                        {7, "Jade", {0.1f, 0.8f, 0.2f, 1.0f}, 0.0f},
                        {9, "Onyx", {0.1f, 0.1f, 0.1f, 1.0f}, 37.5f}},
                       4);
    race.sequence = 12;
    // The first ball moves 2 units a step along z and turns one radian more each step, so at step
    // 2 it is at z = 4 with an angle of 3. The round-trip test checks these two figures directly.
    for (int32_t step = 0; step < 3; ++step) {
        camera::Pose eye;
        eye.position = {1.0f, 12.0f + static_cast<float>(step), -7.0f};
        eye.rotation = glm::angleAxis(0.3f * static_cast<float>(step), glm::vec3(0, 1, 0));
        eye.fieldOfView = 55.0f;
        const std::vector<RaceRecording::BallPose> balls = {
            {{0.0f, 0.5f, 2.0f * static_cast<float>(step)},
             glm::angleAxis(1.0f + static_cast<float>(step), glm::normalize(glm::vec3(1, 0, 1)))},
            {{-2.0f, 0.5f, 1.5f * static_cast<float>(step)}, glm::quat(1, 0, 0, 0)},
            {{2.5f, 0.25f, 40.0f}, glm::angleAxis(-2.0f, glm::vec3(0, 0, 1))}};
        // The rows change between step 0 and step 1, so a reader that repeated one set of rows for
        // all samples would be noticed.
        race.AddSample(step, eye, {{0, step > 0 ? 2 : 1, 1, -1}, 1u}, balls);
    }
    // Moments go in by rising step, from one Release to one End. The reader refuses a recording
    // that breaks this, as the damage cases below show.
    race.AddMoment({0, Kind::Release, -1, 0.0f});
    race.AddMoment({1, Kind::Checkpoint, 0, 101.995f});
    race.AddMoment({1, Kind::Lava, 1, 0.0f});
    race.AddMoment({2, Kind::Finish, 0, 0.0f});
    race.AddMoment({2, Kind::End, -1, 0.0f});
    for (int32_t step : {1, 2}) {
        camera::Pose eye;
        eye.position = {0.5f, 11.0f, static_cast<float>(step)};
        // A close up holds only some of the balls, each paired with its position in the ball list.
        // Its rotation and field of view stay at the defaults of camera::Pose, which the
        // round-trip test relies on.
        race.AddCloseUp(
            {step,
             eye,
             {{0, 2, 1, -1}, 1u},
             {{0, {{0.1f, 0.5f, 2.1f * static_cast<float>(step)}, glm::quat(1, 0, 0, 0)}},
              {2, {{2.5f, 0.25f, 40.0f}, glm::angleAxis(1.0f, glm::vec3(0, 1, 0))}}}});
    }
    return race;
}

}  // namespace

TEST(RecordingFile, ARecordingReadsBackAsItWasWritten) {
    const RaceRecording written = SmallRace();
    const std::string bytes = written.Bytes();
    // The size worked out beforehand must match the encoded bytes exactly.
    EXPECT_EQ(bytes.size(), written.EncodedSize());
    const auto read = RaceRecording::FromBytes(bytes);
    ASSERT_TRUE(read) << read.ErrorMessage();

    EXPECT_EQ(read->sequence, 12);
    EXPECT_EQ(read->LevelScene(), "Level2");
    EXPECT_EQ(read->TrackIndexes(), (std::vector<int32_t>{1, 2, -1}));
    EXPECT_EQ(read->RowCount(), 4);
    ASSERT_EQ(read->Balls().size(), 3u);
    EXPECT_EQ(read->Balls()[2].ballIndex, 9);
    EXPECT_EQ(read->Balls()[2].name, "Onyx");
    EXPECT_EQ(read->Balls()[2].winAmount, 37.5f);
    EXPECT_EQ(read->Balls()[0].color, glm::vec4(0.9f, 0.1f, 0.1f, 1.0f));
    ASSERT_EQ(read->SampleCount(), 3);
    // This is the step number of the last sample, one less than the count of samples here because
    // the steps start at 0.
    EXPECT_EQ(read->LastStep(), 2);
    EXPECT_EQ(read->RowsAt(0), (RaceRecording::Rows{{0, 1, 1, -1}, 1u}));
    EXPECT_EQ(read->RowsAt(2), (RaceRecording::Rows{{0, 2, 1, -1}, 1u}));
    // The order holds positions in the ball list, so the winner is 0 and not its ball index 4. The
    // ball lost to lava and the one still under way do not appear.
    EXPECT_EQ(read->FinishingOrder(), (std::vector<int>{0}));
    ASSERT_EQ(read->Moments().size(), 5u);
    EXPECT_EQ(read->Moments()[1].value, 101.995f);
    // The photo finish close up, whole.
    ASSERT_EQ(read->CloseUps().size(), 2u);
    const RaceRecording::CloseUp& close = read->CloseUps()[1];
    EXPECT_EQ(close.step, 2);
    EXPECT_EQ(close.camera.position, glm::vec3(0.5f, 11.0f, 2.0f));
    EXPECT_EQ(close.camera.rotation, glm::quat(1, 0, 0, 0));
    EXPECT_EQ(close.camera.fieldOfView, camera::Pose{}.fieldOfView);
    EXPECT_EQ(close.rows, (RaceRecording::Rows{{0, 2, 1, -1}, 1u}));
    ASSERT_EQ(close.balls.size(), 2u);
    EXPECT_EQ(close.balls[0].first, 0);
    // Exact equality works here: 2.1 times 2 only doubles the float, which gives the same float as
    // 4.2.
    EXPECT_EQ(close.balls[0].second.position, glm::vec3(0.1f, 0.5f, 4.2f));
    EXPECT_EQ(close.balls[1].second.rotation, glm::angleAxis(1.0f, glm::vec3(0, 1, 0)));

    // The camera is kept whole; the balls to 1/65535 of their spread and about a fifth of a
    // degree.
    for (int sample = 0; sample < 3; ++sample) {
        const camera::Pose eye = read->CameraAt(sample);
        EXPECT_EQ(eye.position, glm::vec3(1.0f, 12.0f + static_cast<float>(sample), -7.0f));
        // The rotation as it was given, to its last bits or so (a sample keeps it normalised).
        const glm::quat given =
            glm::angleAxis(0.3f * static_cast<float>(sample), glm::vec3(0, 1, 0));
        // A quaternion and its negative describe the same rotation, so the absolute dot product is
        // what has to be near 1.
        EXPECT_NEAR(std::fabs(glm::dot(eye.rotation, given)), 1.0f, 1e-6f);
        EXPECT_EQ(eye.fieldOfView, 55.0f);
        for (int ball = 0; ball < 3; ++ball) {
            const RaceRecording::BallPose pose = read->BallAt(sample, ball);
            const RaceRecording::BallPose exact = written.BallAt(sample, ball);
            // The third ball at z = 40 stretches the spread to 40 units, and 1/65535 of that is
            // about 0.0006, inside the tolerance.
            EXPECT_NEAR(glm::distance(pose.position, exact.position), 0.0f, 1e-3f);
            const float turn = glm::angle(glm::inverse(exact.rotation) * pose.rotation);
            // The angle can come out close to a full turn when the two quaternions have opposite
            // signs, so the shorter way round is measured.
            EXPECT_LT(std::min(turn, 2.0f * 3.14159265f - turn), glm::radians(0.25f));
        }
    }
    // Literal values are compared here because an error shared by the written and the read
    // recording would cancel out in the loop above.
    EXPECT_NEAR(glm::distance(read->BallAt(2, 0).position, glm::vec3(0.0f, 0.5f, 4.0f)), 0.0f,
                1e-3f);
    EXPECT_NEAR(glm::angle(glm::inverse(glm::angleAxis(3.0f, glm::normalize(glm::vec3(1, 0, 1)))) *
                           read->BallAt(2, 0).rotation),
                0.0f, glm::radians(0.25f));
}

TEST(RecordingFile, ThinningKeepsTheFirstSampleEveryOtherOneAndTheLast) {
    RaceRecording race("Level1", {1}, 1.0f, {{0, "Ruby", glm::vec4(1.0f), 0.0f}}, 1);
    // Six samples put the last one at an odd place, where taking every other sample alone would
    // drop it. Step 5 survives only through the rule that keeps the last.
    for (int32_t step = 0; step < 6; ++step)
        race.AddSample(step, {}, {{0}, 0u}, std::vector<RaceRecording::BallPose>(1));
    race.ThinSamples();
    std::vector<int32_t> steps;
    for (int sample = 0; sample < race.SampleCount(); ++sample)
        steps.push_back(race.SampleStep(sample));
    EXPECT_EQ(steps, (std::vector<int32_t>{0, 2, 4, 5}));
}

// Every way a file can be damaged is refused whole, with one line saying why.
TEST(RecordingFile, ADamagedFileIsRefusedWhole) {
    const std::string good = SmallRace().Bytes();
    // Flipping one bit always changes the byte and leaves the length alone, so the length check
    // cannot be what refuses it.
    auto flipped = [&](size_t at) {
        std::string bytes = good;
        bytes[at] = static_cast<char>(bytes[at] ^ 0x40);
        return bytes;
    };
    // The change is made before encoding, so length and checksum fit the contents and the refusal
    // has to come from the checks on the contents.
    auto recorded = [](auto change) {
        RaceRecording race = SmallRace();
        change(race);
        return race.Bytes();
    };
    struct Case {
        const char* what;
        std::string bytes;
        const char* says;
    };
    // The cases go from the outside in: kind of file, version, length, checksum, then contents
    // that contradict themselves. The out-of-order photo finish appends the first close up, of
    // step 1, after the one of step 2.
    const std::vector<Case> cases = {
        {"empty", "", "not a race recording"},
        {"another kind of file", "{\"money\":5}" + good, "not a race recording"},
        {"another version", flipped(9), "recorded by another version of the game"},
        {"cut short", good.substr(0, good.size() - 7), "damaged: it holds"},
        {"longer than its header says", good + "x", "damaged: it holds"},
        {"one byte changed in a sample", flipped(good.size() / 2), "damaged: its checksum"},
        {"one byte changed in the last moment", flipped(good.size() - 1), "damaged: its checksum"},
        {"a photo finish out of order",
         recorded([](RaceRecording& race) { race.AddCloseUp(race.CloseUps().front()); }),
         "damaged: its photo finish is out of order"},
        {"two ends", recorded([](RaceRecording& race) {
             // The extra End shares the step of the first, so the steps stay in order and only the
             // number of ends is wrong.
             race.AddMoment({2, Kind::End, -1, 0.0f});
         }),
         "damaged: it does not run from a release to an end"},
        {"a checkpoint of a ball not in the race", recorded([](RaceRecording& race) {
             // SmallRace already has its End, so a fresh race is needed to put a moment before it.
             // Three balls take positions 0 to 2, which makes 3 the first position outside the
             // race.
             RaceRecording stray("Level1", {1}, 1.0f, race.Balls(), 4);
             stray.AddSample(0, {}, {{0, 1, 2, -1}, 0u}, std::vector<RaceRecording::BallPose>(3));
             stray.AddMoment({0, Kind::Release, -1, 0.0f});
             stray.AddMoment({0, Kind::Checkpoint, 3, 100.0f});
             stray.AddMoment({0, Kind::End, -1, 0.0f});
             race = stray;
         }),
         "damaged: a checkpoint does not read"},
        {"a ball that leaves twice", recorded([](RaceRecording& race) {
             RaceRecording twice("Level1", {1}, 1.0f, race.Balls(), 4);
             twice.AddSample(0, {}, {{0, 1, 2, -1}, 0u}, std::vector<RaceRecording::BallPose>(3));
             twice.AddMoment({0, Kind::Release, -1, 0.0f});
             twice.AddMoment({0, Kind::Finish, 1, 0.0f});
             twice.AddMoment({0, Kind::Lava, 1, 0.0f});
             twice.AddMoment({0, Kind::End, -1, 0.0f});
             race = twice;
         }),
         "damaged: a ball leaves the race twice"},
        {"a moment past the end", recorded([](RaceRecording& race) {
             // The only sample is at step 0, so a finish at step 3 lies beyond the last step and
             // also comes before an End of a lower step.
             RaceRecording late("Level1", {1}, 1.0f, race.Balls(), 4);
             late.AddSample(0, {}, {{0, 1, 2, -1}, 0u}, std::vector<RaceRecording::BallPose>(3));
             late.AddMoment({0, Kind::Release, -1, 0.0f});
             late.AddMoment({3, Kind::Finish, 1, 0.0f});
             late.AddMoment({0, Kind::End, -1, 0.0f});
             race = late;
         }),
         "damaged: its moments are out of order"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const auto read = RaceRecording::FromBytes(c.bytes);
        ASSERT_FALSE(read);
        // Only the start of the message is fixed; details may follow it.
        EXPECT_TRUE(read.ErrorMessage().starts_with(c.says)) << read.ErrorMessage();
        EXPECT_EQ(read.ErrorMessage().find('\n'), std::string::npos);
    }
}
