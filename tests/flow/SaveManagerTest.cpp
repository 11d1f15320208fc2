/*
 * Checks how SaveManager keeps GameData in the file GameData.txt. LoadData creates the file from
 * the current values if there is none, and otherwise sets the members that the file holds. A file
 * that cannot be read in full is copied to GameData.txt.unreadable and reported once, and the
 * money in memory stays. A later load then finds nothing to complain about.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "TempStorage.h"
#include "flow/SaveManager.h"

namespace {

using ::testing::StartsWith;

class SaveManagerTest : public ::testing::Test {
protected:
    std::optional<std::string> File() { return temp.Folder().ReadAllText("GameData.txt"); }

    TempStorage temp;
    GameData gameData{temp.Storage()};
};

TEST_F(SaveManagerTest, TheFirstLoadCreatesTheFileFromTheAsset) {
    gameData.money = 12.5f;
    SaveManager::LoadData(gameData);
    EXPECT_EQ(File(), R"({"money":12.5})");
    EXPECT_EQ(gameData.money, 12.5f);
    EXPECT_TRUE(temp.Capture().Lines().empty());
}

TEST_F(SaveManagerTest, LoadSetsTheMembersTheFileHolds) {
    const struct {
        const char* text;
        float money;
    } cases[] = {
        {R"({"money":2.9})", 2.9f}, {"{}", 12.5f}, {R"({"money":40,"other":true})", 40.0f}};
    for (const auto& c : cases) {
        gameData.money = 12.5f;
        ASSERT_TRUE(temp.Folder().WriteAllText("GameData.txt", c.text));
        SaveManager::LoadData(gameData);
        EXPECT_EQ(gameData.money, c.money) << c.text;
        // A load that succeeds does not write, so even the unknown member is still in the file.
        EXPECT_EQ(File(), c.text);
    }
}

TEST_F(SaveManagerTest, SaveReplacesTheFile) {
    gameData.money = 1.0f;
    SaveManager::SaveData(gameData);
    gameData.money = 30000000.0f;
    SaveManager::SaveData(gameData);
    // The large amount is written in plain digits, with no exponent and no trace of the first
    // save.
    EXPECT_EQ(File(), R"({"money":30000000})");
}

TEST_F(SaveManagerTest, DeleteThenLoadWritesTheCurrentValues) {
    gameData.money = 5.0f;
    SaveManager::SaveData(gameData);
    SaveManager::DeleteData(temp.Storage());
    EXPECT_FALSE(temp.Folder().Exists("GameData.txt"));
    EXPECT_EQ(temp.Capture().Lines(),
              std::vector<std::string>{temp.Root().string() + "/GameData.txt Deleted"});

    // Differs from the 5 saved before, so the new file shows that the load wrote the value in
    // memory.
    gameData.money = 7.0f;
    SaveManager::LoadData(gameData);
    EXPECT_EQ(File(), R"({"money":7})");
}

TEST_F(SaveManagerTest, AnUnreadableFileIsSetAsideAndTheMoneyKept) {
    // The text breaks off before the value, so there is no member to take from it.
    ASSERT_TRUE(temp.Folder().WriteAllText("GameData.txt", R"({"money":)"));
    gameData.money = 3.0f;

    SaveManager::LoadData(gameData);

    EXPECT_EQ(gameData.money, 3.0f);
    EXPECT_EQ(temp.Folder().ReadAllText("GameData.txt.unreadable"), R"({"money":)");
    ASSERT_EQ(temp.Capture().Lines().size(), 1u);
    EXPECT_THAT(temp.Capture().Lines()[0],
                StartsWith("[storage] " + temp.Folder().Join("GameData.txt") + " "));

    // The next start writes a clean file and says nothing.
    SaveManager::LoadData(gameData);
    EXPECT_EQ(File(), R"({"money":3})");
    EXPECT_EQ(temp.Capture().Lines().size(), 1u);
}

TEST_F(SaveManagerTest, AMemberThatDoesNotReadKeepsItsValueAndTheFileIsWrittenAgain) {
    const char* text = R"({"money":"lots","other":1})";
    ASSERT_TRUE(temp.Folder().WriteAllText("GameData.txt", text));
    gameData.money = 3.0f;

    SaveManager::LoadData(gameData);

    EXPECT_EQ(gameData.money, 3.0f);
    EXPECT_EQ(temp.Folder().ReadAllText("GameData.txt.unreadable"), text);
    EXPECT_EQ(temp.Capture().Lines(),
              std::vector<std::string>{"[storage] " + temp.Folder().Join("GameData.txt") +
                                       ": member money: expected a number; it keeps its value "
                                       "(the text is kept in " +
                                       temp.Folder().Join("GameData.txt.unreadable") + ")"});
    // Rewritten from GameData alone, so the unknown member now survives only in the copy set
    // aside.
    EXPECT_EQ(File(), R"({"money":3})");

    // Reads the rewritten file; a second log line would mean that the damage was still there.
    SaveManager::LoadData(gameData);
    EXPECT_EQ(temp.Capture().Lines().size(), 1u);
}

}  // namespace
