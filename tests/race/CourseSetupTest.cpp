/*
 * Checks how saved or given unlock data turns into a race's course: which track segments are
 * active, where the finish line stands and how many balls run. Some tests take the saved route
 * through RestartGame, others pass an array of track indexes straight to ReceiveTrackData.
 * CourseOf then boils the segments down to a short string, so that one comparison covers the whole
 * course. Each test declares its SaveFolder before the courses that use it, so the folder outlives
 * them.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/core/SceneObject.h"
#include "race/Finish.h"
#include "race/RaceCourse.h"

namespace {

// Which segments a race's course uses, and where its finish line is.
std::string CourseOf(const RaceCourse& course) {
    std::string shape;
    for (Track* track : course.tracks) {
        const bool finishShown = track->finish->GetObject().ActiveSelf();
        // A non-fatal check, because gtest's ASSERT macros need a void function and this one must
        // still return the string.
        EXPECT_EQ(finishShown, track->trackEnd->ActiveSelf())
            << "end piece and finish line go together";
        // An inactive segment gives "-" whatever its finish line says. "oF-" means a first segment
        // without a finish, a second with it and a third switched off.
        shape += !track->GetObject().ActiveSelf() ? "-" : finishShown ? "F" : "o";
    }
    return shape;
}

TEST(CourseSetup, UnlockArrayBuildsTheCourseWithTheFinishOnTheLastTrack) {
    SaveFolder saves;
    RaceCourse course(saves, {.trackDataSave = 1});
    course.race->RestartGame();

    EXPECT_TRUE(course.log.Contains("TrackIndexes: 0, 1, -1"));
    EXPECT_EQ(CourseOf(course), "oF-");
}

struct ArrayCase {
    std::vector<int> trackIndexes;
    std::string course;
};

class CourseFromArray : public ::testing::TestWithParam<ArrayCase> {};

TEST_P(CourseFromArray, ActivatesTheNamedTracksOnly) {
    SaveFolder saves;
    RaceCourse course(saves);
    course.race->ReceiveTrackData(GetParam().trackIndexes);
    EXPECT_EQ(CourseOf(course), GetParam().course);
}

// The finish goes by the highest index in the array, not by the last entry: {2, 0, -1} puts it on
// track 2 although 0 is named later.
INSTANTIATE_TEST_SUITE_P(
    Arrays, CourseFromArray,
    ::testing::Values(ArrayCase{{0, -1, -1}, "F--"}, ArrayCase{{0, 1, 2}, "ooF"},
                      ArrayCase{{2, 0, -1}, "o-F"},
                      ArrayCase{{0, 7, -1}, "o--"}));  // 7 names no track: no finish line

TEST(CourseSetup, ADamagedSaveBelowTheFirstTrackRacesTheFirstTrack) {
    SaveFolder saves;
    RaceCourse course(saves, {.trackDataSave = -1});
    course.race->RestartGame();
    EXPECT_TRUE(course.log.Contains("TrackIndexes: 0, -1, -1"));
    EXPECT_EQ(CourseOf(course), "F--");
    EXPECT_EQ(course.log.Count("[race] no unlocked track carries the finish line"), 0);
    EXPECT_EQ(course.Balls().size(), 2u);
}

TEST(CourseSetup, AnUnlockArrayWithNoTrackBuildsNoFinishLineAndSaysSo) {
    SaveFolder saves;
    RaceCourse course(saves);
    course.race->ReceiveTrackData({-1, -1, -1});
    EXPECT_EQ(CourseOf(course), "---");
    EXPECT_EQ(course.log.Count("[race] no unlocked track carries the finish line"), 1);
}

TEST(CourseSetup, UnlocksPersistAcrossARestartOfTheEngine) {
    SaveFolder saves;
    {
        // This block ends the first engine before the second opens the same folder, so what the
        // second finds can only come from the save.
        RaceCourse firstLaunch(saves);
        ASSERT_TRUE(firstLaunch.race->CanUnlockNextTrack());
        firstLaunch.race->UnlockNextTrack();
        firstLaunch.race->UnlockNextBall();
    }
    RaceCourse secondLaunch(saves);
    secondLaunch.race->RestartGame();
    EXPECT_TRUE(secondLaunch.log.Contains("TrackIndexes: 0, 1, -1"));
    EXPECT_EQ(secondLaunch.race->BallDataContainer()->size(), 3u);
    EXPECT_EQ(secondLaunch.Balls().size(), 3u);
}

TEST(CourseSetup, BenchWithFewerSpawnPointsThanRosterRecordsIsRefused) {
    SaveFolder saves;
    RaceCourse fits(saves, {.spawnRows = 1, .spawnColumns = 5});
    EXPECT_TRUE(BenchFitsRoster(*fits.bench, fits.roster, fits.engine.GetLog()));

    RaceCourse tooSmall(saves, {.ballCount = 5, .spawnRows = 1, .spawnColumns = 3});
    EXPECT_FALSE(BenchFitsRoster(*tooSmall.bench, tooSmall.roster, tooSmall.engine.GetLog()));
    EXPECT_TRUE(tooSmall.log.Contains(
        "[scenes] bench \"BallBench\" has 3 spawn points for 5 roster records"));

    // Raced all the same, it spawns what fits and races only those balls.
    tooSmall.race->RestartGame();
    // Indexes start at 10, so ball 13 is the fourth record, the first to find the three points
    // taken.
    EXPECT_EQ(tooSmall.Balls().size(), 3u);
    EXPECT_EQ(tooSmall.race->BallDataContainer()->size(), 3u);
    EXPECT_EQ(tooSmall.log.Count("[race] BallBench: no spawn point left for ball 13"), 1);
}

}  // namespace
