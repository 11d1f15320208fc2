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
    std::string Entry() { return temp.Preferences().GetString("LeaderBoardData", "<none>"); }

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
        LeaderBoardData fresh(temp.Storage());
        LeaderBoardSave::LoadData(fresh);
        EXPECT_EQ(fresh.playerOrder, c.rank) << c.entry;
        EXPECT_EQ(Entry(), c.entry);
    }
}

TEST_F(LeaderBoardSaveTest, ASavedRankReachesASecondAsset) {
    rank.playerOrder = 37;
    LeaderBoardSave::SaveData(rank);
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
    temp.Preferences().SetString("LeaderBoardData", R"({"playerOrder":)");
    rank.playerOrder = 900;
    LeaderBoardSave::LoadData(rank);
    EXPECT_EQ(rank.playerOrder, 900);
    EXPECT_EQ(temp.Preferences().GetString("LeaderBoardData.unreadable"), R"({"playerOrder":)");
    ASSERT_EQ(temp.Capture().Lines().size(), 1u);
    EXPECT_THAT(temp.Capture().Lines()[0], StartsWith("[storage] LeaderBoardData "));
}

}  // namespace
