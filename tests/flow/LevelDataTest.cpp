/*
 * Checks how LevelData counts levels, chooses the scene index and keeps both in the preferences
 * under the key LevelData. The level number grows without looping, while the index runs up to
 * levelCount and then returns to loopStartLevel. IncreaseCurrentLevel saves at once and Load reads
 * the entry back, or stores the asset's own counters when there is none. Text that does not read
 * in full is copied to LevelData.unreadable, reported in one log line, and costs only the counters
 * that could not be read.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <limits>
#include <string>
#include <vector>

#include "TempStorage.h"
#include "flow/LevelData.h"

namespace {

using ::testing::StartsWith;

class LevelDataTest : public ::testing::Test {
protected:
    // Only the loop settings are filled in; the counters keep their defaults of 1, which is why
    // the first increase gives level 2.
    LevelData Asset(int32_t levelCount, int32_t loopStartLevel) {
        LevelData data(temp.Storage());
        data.levelCount = levelCount;
        data.loopStartLevel = loopStartLevel;
        return data;
    }
    // The fallback text tells a missing entry apart from one that was stored empty.
    std::string Saved() { return temp.Preferences().GetString("LevelData", "<none>"); }

    TempStorage temp;
};

TEST_F(LevelDataTest, TheIndexLoopsBackWhileTheLevelKeepsGrowing) {
    LevelData data = Asset(5, 2);
    // With five scenes and a loop start of 2, levels 2 to 5 use their own number as the index, and
    // level 6 goes back to index 2.
    const int expectedIndexes[] = {2, 3, 4, 5, 2};
    for (int i = 0; i < 5; ++i) {
        data.IncreaseCurrentLevel();
        EXPECT_EQ(data.CurrentLevel(), i + 2);
        EXPECT_EQ(data.CurrentLevelIndex(), expectedIndexes[i]);
        EXPECT_EQ(Saved(), "{\"currentLevel\":" + std::to_string(i + 2) +
                               ",\"currentLevelIndex\":" + std::to_string(expectedIndexes[i]) +
                               "}");
    }
}

TEST_F(LevelDataTest, WithOneSceneTheIndexStaysOne) {
    LevelData data = Asset(1, 1);
    for (int i = 0; i < 3; ++i) data.IncreaseCurrentLevel();
    EXPECT_EQ(data.CurrentLevel(), 4);
    EXPECT_EQ(data.CurrentLevelIndex(), 1);
}

TEST_F(LevelDataTest, TheTopLevelNumberDoesNotWrap) {
    LevelData data = Asset(5, 2);
    // One more would overflow a signed 32-bit integer, so the counter has to stop at this value.
    data.currentLevel = std::numeric_limits<int32_t>::max();
    data.IncreaseCurrentLevel();
    EXPECT_EQ(data.CurrentLevel(), std::numeric_limits<int32_t>::max());
}

TEST_F(LevelDataTest, AFreshInstallationStoresTheAuthoredCounters) {
    LevelData data = Asset(5, 2);
    data.currentLevel = 3;
    data.currentLevelIndex = 4;
    // There is no entry yet, so Load keeps 3 and 4 and writes them out as the first record.
    data.Load();
    EXPECT_EQ(data.CurrentLevel(), 3);
    EXPECT_EQ(data.CurrentLevelIndex(), 4);
    EXPECT_EQ(Saved(), R"({"currentLevel":3,"currentLevelIndex":4})");
}

TEST_F(LevelDataTest, LoadTakesTheSavedCountersAsANewRecord) {
    const struct {
        const char* text;
        int32_t level;
        int32_t index;
    } cases[] = {
        {R"({"currentLevel":12,"currentLevelIndex":3})", 12, 3},
        // Members the text lacks read as a new record's 0, not as the asset's values.
        {R"({"currentLevel":12})", 12, 0},
        {"{}", 0, 0},
    };
    for (const auto& c : cases) {
        temp.Preferences().SetString("LevelData", c.text);
        LevelData data = Asset(5, 2);
        data.Load();
        EXPECT_EQ(data.CurrentLevel(), c.level) << c.text;
        EXPECT_EQ(data.CurrentLevelIndex(), c.index) << c.text;
        // The loop settings are not part of the saved record, so loading must leave them as
        // authored.
        EXPECT_EQ(data.levelCount, 5);
    }
}

TEST_F(LevelDataTest, CountersSurviveARestart) {
    {
        // The saving asset is gone before the second one loads, so the counters can only come from
        // storage.
        LevelData data = Asset(5, 2);
        data.IncreaseCurrentLevel();
        data.IncreaseCurrentLevel();
    }
    // A second store opened on the same file sees what reached the disk, not what the first store
    // holds in memory.
    storage::PreferenceStore reopened(temp.Root() / storage::PreferenceStore::kFileName,
                                      temp.Log());
    LevelData data(storage::Storage{reopened, temp.Folder(), temp.Log()});
    data.Load();
    EXPECT_EQ(data.CurrentLevel(), 3);
    EXPECT_EQ(data.CurrentLevelIndex(), 3);
}

TEST_F(LevelDataTest, UnreadableTextIsSetAsideAndTheCountersKept) {
    // The closing brace is missing, so the text fails as a whole and neither counter is taken,
    // though both could be made out.
    const char* bad = R"({"currentLevel":12,"currentLevelIndex":3)";
    temp.Preferences().SetString("LevelData", bad);
    LevelData data = Asset(5, 2);
    data.currentLevel = 7;
    data.currentLevelIndex = 2;

    data.Load();

    EXPECT_EQ(data.CurrentLevel(), 7);
    EXPECT_EQ(data.CurrentLevelIndex(), 2);
    EXPECT_EQ(temp.Preferences().GetString("LevelData.unreadable"), bad);
    ASSERT_EQ(temp.Capture().Lines().size(), 1u);
    EXPECT_THAT(temp.Capture().Lines()[0], StartsWith("[storage] LevelData "));

    // The next load finds no entry and stores the counters; nothing more is said.
    data.Load();
    EXPECT_EQ(Saved(), R"({"currentLevel":7,"currentLevelIndex":2})");
    EXPECT_EQ(temp.Capture().Lines().size(), 1u);
    EXPECT_EQ(temp.Preferences().GetString("LevelData.unreadable"), bad);
}

TEST_F(LevelDataTest, ACounterThatDoesNotReadKeepsItsValueAndTheOtherLoads) {
    // Here the JSON itself is sound and only one member is bad, so the other one still loads.
    // 2147483648 is one more than a 32-bit integer can hold.
    const struct {
        const char* text;
        int32_t level;
        int32_t index;
        const char* line;
    } cases[] = {
        {R"({"currentLevel":"twelve","currentLevelIndex":3})", 7, 3,
         "[storage] LevelData: member currentLevel: expected an integer; it keeps its value "
         "(the text is kept under LevelData.unreadable)"},
        {R"({"currentLevel":12,"currentLevelIndex":2147483648})", 12, 2,
         "[storage] LevelData: member currentLevelIndex: 2147483648 is outside the 32-bit "
         "range; it keeps its value (the text is kept under LevelData.unreadable)"},
        // The level shown never goes below 1.
        {R"({"currentLevel":0,"currentLevelIndex":3})", 7, 3,
         "[storage] LevelData: member currentLevel: 0 is outside the range from 1 to "
         "2147483647; it keeps its value (the text is kept under LevelData.unreadable)"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        // The capture is shared by the cases, and the check below expects exactly one line from
        // this one.
        temp.Capture().Clear();
        temp.Preferences().SetString("LevelData", c.text);
        LevelData data = Asset(5, 2);
        // 7 and 2 appear in none of the texts, so a kept value cannot be mistaken for a loaded
        // one.
        data.currentLevel = 7;
        data.currentLevelIndex = 2;

        data.Load();

        EXPECT_EQ(data.CurrentLevel(), c.level);
        EXPECT_EQ(data.CurrentLevelIndex(), c.index);
        EXPECT_EQ(temp.Capture().Lines(), std::vector<std::string>{c.line});
        EXPECT_EQ(temp.Preferences().GetString("LevelData.unreadable"), c.text);
        // Written again as it now stands, so the next load reads it clean.
        EXPECT_EQ(Saved(), "{\"currentLevel\":" + std::to_string(c.level) +
                               ",\"currentLevelIndex\":" + std::to_string(c.index) + "}");
    }
}

}  // namespace
