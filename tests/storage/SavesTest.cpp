/*
 * Opens the saves twice against one database file: once while another process holds it
 * exclusively, and once after that process has gone. The forked child makes the table, stores a
 * value and keeps the lock until End. The first open must fail without touching the file, and the
 * second must read the stored value back.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "OtherSqliteProgram.h"
#include "SaveFolder.h"
#include "platform/core/Log.h"
#include "platform/storage/Saves.h"

namespace {

namespace fs = std::filesystem;

std::string ReadFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// Going on from defaults would write over the player's progress once the other side lets go.
TEST(Saves, AStoreThatAnotherProgramHoldsKeepsTheGameFromStarting) {
    const SaveFolder root;
    const fs::path file = root.Root() / storage::PreferenceStore::kFileName;
    OtherSqliteProgram other(file);
    ASSERT_EQ(other.Run("PRAGMA journal_mode=WAL; "
                        "CREATE TABLE preferences (key TEXT PRIMARY KEY NOT NULL, value); "
                        "INSERT INTO preferences VALUES ('BallCount', 4); "
                        "PRAGMA locking_mode=EXCLUSIVE; BEGIN EXCLUSIVE"),
              "ok");
    // Taken with the lock already held, so that a later difference can only come from the failed
    // open.
    const std::string before = ReadFile(file);
    engine::Log log;
    auto& lines = log.AddSink(std::make_unique<engine::CaptureLogSink>());

    auto saves = storage::Saves::Open(root.Root(), log);

    ASSERT_FALSE(saves);
    EXPECT_EQ(saves.ErrorMessage(), "the preference database " + file.string() +
                                        " is held by another copy of the game or another "
                                        "program; close it and start the game again");
    EXPECT_TRUE(lines.Lines().empty());
    EXPECT_EQ(ReadFile(file), before);
    // A held file must not be treated as a damaged one and set aside.
    EXPECT_FALSE(fs::exists(file.string() + ".corrupt-1"));

    // End waits for the child to exit, so its locks are gone before the next open.
    other.End();
    auto opened = storage::Saves::Open(root.Root(), log);
    ASSERT_TRUE(opened) << opened.ErrorMessage();
    EXPECT_EQ((*opened)->preferences.GetInt("BallCount"), 4);
}

}  // namespace
