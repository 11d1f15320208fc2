/*
 * Checks the two data holders against values kept in preferences, without opening a scene. Each
 * test builds a Launch on its own save folder, writes or omits a stored number, calls a holder and
 * compares the result with the in-memory collections. The ball tests cover how many records race
 * and how independent their copies are; the track tests cover how one stored position turns into
 * unlock flags and how unlocking advances it.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <memory>
#include <optional>
#include <string>

#include "race/RaceCourse.h"

namespace {

// The two data assets on a fresh save folder, as the app makes them at launch.
struct Launch : TestEngine, storage::Saves {
    explicit Launch(const SaveFolder& saves)
        : storage::Saves(std::move(*storage::DataFolder::Open(saves.Root(), engine.GetLog())),
                         engine.GetLog()),
          roster(storage),
          trackData(storage) {
        // The ball indexes differ from the positions 0 to 3, so code that confuses the two gives
        // visibly wrong results.
        for (int index : {4, 8, 15, 16}) {
            const std::string name = "Ball " + std::to_string(index);
            roster.ballDataCollection.push_back(BallData{
                .ballIndex = index,
                .ballMaterial = std::make_shared<engine::Material>(engine::Material{.name = name}),
                .ballName = name,
                .ballPreview =
                    std::make_shared<engine::Picture>(engine::Picture{.name = name, .file = ""})});
        }
        // Set on one record so that the copy test can see the flag carried over.
        roster.ballDataCollection[1].outOfGame = true;
        // Track indexes that are not their positions, so the two cannot be mixed up unseen.
        for (int index : {5, 7, 9}) trackData.trackDataCollection.push_back({.trackIndex = index});
    }

    BallDataHolder roster;
    TrackDataHolder trackData;
};

// An empty stored value leaves the key absent. The expected racing count stays between 1 and the
// roster's four records, and it can increase only while it is below four.
struct BallCountCase {
    std::optional<int> stored;
    size_t racing;
    bool canIncrease;
};

class BallRoster : public ::testing::TestWithParam<BallCountCase> {};

// Besides the count, this checks that the copies are the leading records in roster order: a stored
// 3 gives ball indexes 4, 8 and 15, while a stored 9 gives all four.
TEST_P(BallRoster, RacesTheFirstBallCountRecords) {
    SaveFolder saves;
    Launch launch(saves);
    if (GetParam().stored) launch.preferences.SetInt("BallCount", *GetParam().stored);

    const SharedBallDataList copies = launch.roster.GetBallSomeBallData();
    ASSERT_EQ(copies->size(), GetParam().racing);
    for (size_t i = 0; i < copies->size(); ++i)
        EXPECT_EQ((*copies)[i]->ballIndex, launch.roster.ballDataCollection[i].ballIndex);
    EXPECT_EQ(launch.roster.CanIncreaseBallCount(), GetParam().canIncrease);
}

INSTANTIATE_TEST_SUITE_P(StoredCounts, BallRoster,
                         ::testing::Values(BallCountCase{std::nullopt, 2, true},  // fresh install
                                           BallCountCase{3, 3, true}, BallCountCase{4, 4, false},
                                           BallCountCase{9, 4, false},  // more than the roster
                                           BallCountCase{0, 1, true},   // damaged: still one ball
                                           BallCountCase{-3, 1, true}));

// Two lists are drawn from the same roster and then one copy is changed. The records must be
// separate objects, while the material and picture pointers must be equal, because those assets
// are shared and not cloned.
TEST(BallRosterCopies, AreFreshAndIndependentEveryCall) {
    SaveFolder saves;
    Launch launch(saves);
    launch.roster.ballDataCollection[0].isFinished = true;  // carried into copies as it stands
    const SharedBallDataList first = launch.roster.GetBallSomeBallData();
    const SharedBallDataList second = launch.roster.GetBallSomeBallData();
    for (size_t i = 0; i < first->size(); ++i) {
        const BallData& record = launch.roster.ballDataCollection[i];
        const BallData& copy = *(*first)[i];
        EXPECT_NE(&copy, &record);
        EXPECT_EQ(copy.ballIndex, record.ballIndex);
        EXPECT_EQ(copy.ballName, record.ballName);
        EXPECT_EQ(copy.ballMaterial, record.ballMaterial) << "the same material, shared";
        EXPECT_EQ(copy.ballPreview, record.ballPreview) << "the same picture, shared";
    }
    EXPECT_TRUE((*first)[0]->isFinished);
    EXPECT_TRUE((*first)[1]->outOfGame);
    EXPECT_FALSE((*first)[0]->ball);

    (*first)[1]->isFinished = true;
    // The mark made on the first list must reach neither the second list nor the roster, or one
    // race's results would leak into the next.
    EXPECT_FALSE((*second)[1]->isFinished);
    EXPECT_FALSE(launch.roster.ballDataCollection[1].isFinished);
}

// Nothing is stored at first, so the increase starts from the default of 2 and stores 3.
TEST(BallRosterCopies, IncreaseBallCountStoresOneMore) {
    SaveFolder saves;
    Launch launch(saves);
    launch.roster.IncreaseBallCount();
    EXPECT_EQ(launch.preferences.GetInt("BallCount"), 3);
    EXPECT_EQ(launch.roster.GetBallSomeBallData()->size(), 3u);

    // A damaged count at the top of the range must not wrap around to a negative one.
    launch.preferences.SetInt("BallCount", std::numeric_limits<int32_t>::max());
    launch.roster.IncreaseBallCount();
    EXPECT_EQ(launch.preferences.GetInt("BallCount"), std::numeric_limits<int32_t>::max());
}

// The last field is a track index and not a position: a stored 1 unlocks positions 0 and 1, and
// the entry at position 1 has track index 7.
struct UnlockCase {
    std::optional<int> stored;
    std::vector<bool> unlocked;
    int lastTrackIndex;
};

class TrackUnlocks : public ::testing::TestWithParam<UnlockCase> {};

// All flags start out true, so loading has to clear the locked entries as well as set the unlocked
// ones.
TEST_P(TrackUnlocks, RebuildTheFlagsFromTheStoredPosition) {
    SaveFolder saves;
    Launch launch(saves);
    for (auto& entry : launch.trackData.trackDataCollection)
        entry.trackUnlocked = true;  // stale flags
    if (GetParam().stored) launch.preferences.SetInt("TrackDataSave", *GetParam().stored);

    launch.trackData.JustLoad();
    std::vector<bool> unlocked;
    for (const auto& entry : launch.trackData.trackDataCollection)
        unlocked.push_back(entry.trackUnlocked);
    EXPECT_EQ(unlocked, GetParam().unlocked);
    EXPECT_EQ(launch.trackData.LastUnlockedTrackIndex(), GetParam().lastTrackIndex);
}

// The last case is the lowest int, written as a subtraction because 2147483648 does not fit in an
// int and so cannot simply be negated.
INSTANTIATE_TEST_SUITE_P(StoredPositions, TrackUnlocks,
                         ::testing::Values(UnlockCase{std::nullopt, {true, false, false}, 5},
                                           UnlockCase{1, {true, true, false}, 7},
                                           UnlockCase{2, {true, true, true}, 9},
                                           UnlockCase{10, {true, true, true}, 9},  // past the end
                                           // Damaged: the first entry is unlocked from the start.
                                           UnlockCase{-1, {true, false, false}, 5},
                                           UnlockCase{-2147483647 - 1, {true, false, false}, 5}));

TEST(TrackUnlockSaves, UnlockTheNextEntryUntilNoneIsLeft) {
    SaveFolder saves;
    Launch launch(saves);
    launch.trackData.JustLoad();
    launch.trackData.UnlockNextTrack();
    // The fallback of -7 is a value no step here stores, so a missing key cannot pass for a saved
    // position.
    EXPECT_EQ(launch.preferences.GetInt("TrackDataSave", -7), 1);
    EXPECT_EQ(launch.trackData.LastUnlockedTrackIndex(), 7) << "in memory at once";
    launch.trackData.UnlockNextTrack();
    EXPECT_EQ(launch.preferences.GetInt("TrackDataSave", -7), 2);
    EXPECT_FALSE(launch.trackData.CanUnlockNextTrack());

    // Position 2 is the last of three entries, so this further call must leave the stored value
    // alone instead of moving to 3.
    launch.trackData.UnlockNextTrack();
    EXPECT_EQ(launch.preferences.GetInt("TrackDataSave", -7), 2);
}

}  // namespace
