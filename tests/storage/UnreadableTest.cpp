/*
 * Sets aside one preference entry and one file that could not be parsed, and checks that each
 * survives under its own name with .unreadable added, that the original is gone, and that a single
 * log line tells of it.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>

#include "TempStorage.h"
#include "platform/storage/Unreadable.h"

namespace {

using ::testing::HasSubstr;
using ::testing::StartsWith;

TEST(Unreadable, AnEntryIsKeptUnderItsOwnKeyAndTheOriginalCleared) {
    TempStorage temp;
    temp.Preferences().SetString("LevelData", "{broken");
    storage::SetAsideUnreadableEntry(temp.Storage(), "LevelData", "{broken", "syntax error");

    EXPECT_EQ(temp.Preferences().GetString("LevelData.unreadable"), "{broken");
    EXPECT_FALSE(temp.Preferences().HasKey("LevelData"));
    // An ASSERT, since the checks below index the first line.
    ASSERT_EQ(temp.Capture().Lines().size(), 1u);
    EXPECT_THAT(temp.Capture().Lines()[0], StartsWith("[storage] LevelData "));
    EXPECT_THAT(temp.Capture().Lines()[0], HasSubstr("syntax error"));
    EXPECT_THAT(temp.Capture().Lines()[0], HasSubstr("LevelData.unreadable"));
}

TEST(Unreadable, AFileIsKeptBesideItself) {
    TempStorage temp;
    ASSERT_TRUE(temp.Folder().WriteAllText("GameData.txt", "money"));
    storage::SetAsideUnreadableFile(temp.Storage(), "GameData.txt", "syntax error");

    EXPECT_FALSE(temp.Folder().Exists("GameData.txt"));
    EXPECT_EQ(temp.Folder().ReadAllText("GameData.txt.unreadable"), "money");
    ASSERT_EQ(temp.Capture().Lines().size(), 1u);
    // A file is logged by its full path, an entry by its bare key. The closing space keeps the
    // prefix from matching the .unreadable name.
    EXPECT_THAT(temp.Capture().Lines()[0],
                StartsWith("[storage] " + temp.Folder().Join("GameData.txt") + " "));
    EXPECT_THAT(temp.Capture().Lines()[0],
                HasSubstr(temp.Folder().Join("GameData.txt.unreadable")));
}

}  // namespace
