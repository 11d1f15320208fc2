/*
 * Checks which recording files ReplayRun accepts and what its headless run prints. Race builds a
 * small recording in memory; its bytes go through a file for the reading test, while the printing
 * test hands the recording over directly together with a finishing order.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "SaveFolder.h"
#include "app/ReplayRun.h"
#include "support/TestContent.h"

namespace {

using Kind = RaceRecording::MomentKind;

// Three balls, with ball 1 lost in lava at tick 900 and ball 2 finishing ahead of ball 0. The
// first finish at tick 1000 is the 20 s of the photo finish test, so 50 ticks make a second.
RaceRecording Race(const std::string& level) {
    RaceRecording race(level, {1}, 1.0f,
                       {{0, "Ball0", glm::vec4(1.0f), 0.0f},
                        {1, "Ball1", glm::vec4(1.0f), 0.0f},
                        {2, "Ball2", glm::vec4(1.0f), 0.0f}},
                       4);
    race.sequence = 7;
    race.AddSample(0, {}, {{0, 1, 2, -1}, 1u}, std::vector<RaceRecording::BallPose>(3));
    race.AddSample(1500, {}, {{2, 0, 1, -1}, 1u}, std::vector<RaceRecording::BallPose>(3));
    race.AddMoment({0, Kind::Release, -1, 0.0f});
    race.AddMoment({900, Kind::Lava, 1, 0.0f});
    race.AddMoment({1000, Kind::Finish, 2, 0.0f});
    race.AddMoment({1500, Kind::Finish, 0, 0.0f});
    race.AddMoment({1500, Kind::End, -1, 0.0f});
    return race;
}

// The unnamed stream closes at the end of its statement, so the bytes are on disk before the path
// is returned. Each call overwrites the same file.
std::string Written(const SaveFolder& folder, const std::string& bytes) {
    const std::string path = (folder.Root() / "race.replay").string();
    std::ofstream(path, std::ios::binary) << bytes;
    return path;
}

}  // namespace

TEST(ReplayRun, OnlyAWholeRecordingOfALevelOfTheContentIsPlayed) {
    SaveFolder folder;
    const GameContent content = TestContent();
    const auto whole = ReplayRun::Read(Written(folder, Race("Level2").Bytes()), content);
    ASSERT_TRUE(whole) << whole.ErrorMessage();
    EXPECT_EQ((*whole)->LevelScene(), "Level2");

    const std::string path = Written(folder, Race("Level7").Bytes());
    const auto elsewhere = ReplayRun::Read(path, content);
    ASSERT_FALSE(elsewhere);
    EXPECT_EQ(elsewhere.ErrorMessage(), "cannot play the recording " + path +
                                            ": it is a race of Level7, which this content does "
                                            "not have");
}

TEST(ReplayRun, TheHeadlessRunPrintsTheFinishingOrderAndWhenThePhotoFinishPlays) {
    // The first finish is 20 s into the race: the slow motion starts 2 s before it, after the
    // replay's half second on the release, and plays 2.5 s of the race at a quarter speed.
    EXPECT_EQ(ReplayRun::FinishingOrder(Race("Level1"), {2, 0}),
              "race 7 on Level1, 3 balls\n"
              "1. Ball2\n"
              "2. Ball0\n"
              "lost in lava: Ball1\n"
              "photo finish at 0.25x: 18.5 s to 28.5 s into the replay\n");
}
