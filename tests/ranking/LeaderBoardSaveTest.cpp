/*
 * Checks how a rank travels between a LeaderBoardData object and its preference entry, on a
 * temporary store. The tests save a rank or write raw JSON text, load it, and compare the rank,
 * the entry and the captured log lines. Loading can write as well: it creates a missing entry, and
 * it replaces one whose rank it refuses after keeping the text under a second key.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "TempStorage.h"
#include "ranking/LeaderBoardSave.h"

namespace {

using ::testing::StartsWith;

class LeaderBoardSaveTest : public ::testing::Test {
protected:
    // The fallback is not valid JSON, so a missing entry cannot be mistaken for a stored one.
    std::string Entry() { return temp.Preferences().GetString("LeaderBoardData", "<none>"); }

    // Must stay declared before rank, whose initializer calls temp.Storage(): members are built in
    // declaration order.
    TempStorage temp;
    LeaderBoardData rank{temp.Storage()};
};

TEST_F(LeaderBoardSaveTest, LoadWithoutAnEntryWritesTheCurrentRank) {
    rank.playerOrder = 1200;
    LeaderBoardSave::LoadData(rank);
    EXPECT_EQ(rank.playerOrder, 1200);
    EXPECT_EQ(Entry(), R"({"playerOrder":1200})");
}

TEST_F(LeaderBoardSaveTest, LoadSetsTheMembersTheEntryHolds) {
    const struct {
        const char* entry;
        int32_t rank;
    } cases[] = {{R"({"playerOrder":42})", 42}, {"{}", 1500}};
    for (const auto& c : cases) {
        temp.Preferences().SetString("LeaderBoardData", c.entry);
        // A new object for each case, so 42 cannot carry over: "{}" has to leave the 1500 a fresh
        // object starts with. Neither entry is rewritten by the load.
        LeaderBoardData fresh(temp.Storage());
        LeaderBoardSave::LoadData(fresh);
        EXPECT_EQ(fresh.playerOrder, c.rank) << c.entry;
        EXPECT_EQ(Entry(), c.entry);
    }
}

TEST_F(LeaderBoardSaveTest, ASavedRankReachesASecondAsset) {
    rank.playerOrder = 37;
    LeaderBoardSave::SaveData(rank);
    // Starts with its own default rank, so 37 can only have arrived through the store.
    LeaderBoardData second(temp.Storage());
    LeaderBoardSave::LoadData(second);
    EXPECT_EQ(second.playerOrder, 37);
}

TEST_F(LeaderBoardSaveTest, DeleteRemovesOnlyTheOldFile) {
    LeaderBoardSave::SaveData(rank);
    ASSERT_TRUE(temp.Folder().WriteAllText("LeaderBoardData.txt", "old"));
    const std::string deleted = temp.Root().string() + "/LeaderBoardData.txt Deleted";

    LeaderBoardSave::DeleteData(temp.Storage());
    LeaderBoardSave::DeleteData(temp.Storage());  // nothing left to delete: the line still comes

    EXPECT_FALSE(temp.Folder().Exists("LeaderBoardData.txt"));
    EXPECT_EQ(Entry(), R"({"playerOrder":1500})");
    EXPECT_EQ(temp.Capture().Lines(), (std::vector<std::string>{deleted, deleted}));
}

TEST_F(LeaderBoardSaveTest, AnUnreadableEntryIsSetAsideAndTheRankKept) {
    // Cut off after the colon, so the text fails to parse as a whole rather than in one member.
    temp.Preferences().SetString("LeaderBoardData", R"({"playerOrder":)");
    rank.playerOrder = 900;
    LeaderBoardSave::LoadData(rank);
    EXPECT_EQ(rank.playerOrder, 900);
    EXPECT_EQ(temp.Preferences().GetString("LeaderBoardData.unreadable"), R"({"playerOrder":)");
    // Fatal, because the next check indexes the first line and an empty list has none.
    ASSERT_EQ(temp.Capture().Lines().size(), 1u);
    EXPECT_THAT(temp.Capture().Lines()[0], StartsWith("[storage] LeaderBoardData "));
}

// The climb counts the rank through a float, exact up to 2^24: past that a rank would show as
// one number and climb to another.
TEST_F(LeaderBoardSaveTest, ARankIsTakenFromOneUpTo2To24) {
    // 16777217 is the first whole number a float cannot hold; it would round to 16777216.
    // 3000000000 is above 2147483647, so it is reported against the 32-bit range instead of the
    // rank range.
    const struct {
        const char* entry;
        int32_t rank;
        const char* problem;
    } cases[] = {
        {R"({"playerOrder":1})", 1, nullptr},
        {R"({"playerOrder":16777216})", 16777216, nullptr},
        {R"({"playerOrder":16777217})", 900, "16777217 is outside the range from 1 to 16777216"},
        {R"({"playerOrder":0})", 900, "0 is outside the range from 1 to 16777216"},
        {R"({"playerOrder":-3})", 900, "-3 is outside the range from 1 to 16777216"},
        {R"({"playerOrder":3000000000})", 900, "3000000000 is outside the 32-bit range"},
        {R"({"playerOrder":"first"})", 900, "expected an integer"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.entry);
        // The whole list of lines is compared below, so lines from the previous case must be gone.
        temp.Capture().Clear();
        temp.Preferences().SetString("LeaderBoardData", c.entry);
        rank.playerOrder = 900;

        LeaderBoardSave::LoadData(rank);

        EXPECT_EQ(rank.playerOrder, c.rank);
        // A null problem marks an accepted rank, which must load without a log line.
        if (!c.problem) {
            EXPECT_TRUE(temp.Capture().Lines().empty());
            continue;
        }
        EXPECT_EQ(temp.Capture().Lines(),
                  std::vector<std::string>{
                      "[storage] LeaderBoardData: member playerOrder: " + std::string(c.problem) +
                      "; it keeps its value (the text is kept under "
                      "LeaderBoardData.unreadable)"});
        EXPECT_EQ(temp.Preferences().GetString("LeaderBoardData.unreadable"), c.entry);
        // The kept rank replaces the refused text, so the next load reads 900.
        EXPECT_EQ(Entry(), R"({"playerOrder":900})");
    }
}

}  // namespace
