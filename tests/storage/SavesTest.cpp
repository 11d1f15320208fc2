#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <string>

#include "FileText.h"
#include "OtherSqliteProgram.h"
#include "SaveFolder.h"
#include "platform/core/Log.h"
#include "platform/storage/Saves.h"

namespace {

namespace fs = std::filesystem;
using ::testing::AllOf;
using ::testing::HasSubstr;
using ::testing::Not;
using ::testing::StartsWith;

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
    const std::string before = FileText(file);
    engine::Log log;
    auto& lines = log.AddSink(std::make_unique<engine::CaptureLogSink>());

    auto saves = storage::Saves::Open(root.Root(), log);

    ASSERT_FALSE(saves);
    EXPECT_EQ(saves.ErrorMessage(), "the preference database " + file.string() +
                                        " is held by another copy of the game or another "
                                        "program; close it and start the game again");
    EXPECT_TRUE(lines.Lines().empty());
    EXPECT_EQ(FileText(file), before);
    EXPECT_FALSE(fs::exists(file.string() + ".corrupt-1"));

    other.End();
    auto opened = storage::Saves::Open(root.Root(), log);
    ASSERT_TRUE(opened) << opened.ErrorMessage();
    EXPECT_EQ((*opened)->preferences.GetInt("BallCount"), 4);
}

// Every file of the folder, with its bytes: a refused start touches none of them.
std::map<std::string, std::string> Snapshot(const fs::path& folder) {
    std::map<std::string, std::string> files;
    for (const auto& entry : fs::recursive_directory_iterator(folder))
        files[entry.path().string()] = entry.is_regular_file() ? FileText(entry.path()) : "";
    return files;
}

// A store that cannot keep the session's progress is refused at the start, with one line
// naming the file and why, rather than played on and lost at the exit. The player's own
// files (root-owned, read-only) are shown as that player, by the start-up test script.
TEST(Saves, AStoreThatCannotBeWrittenIsRefusedAtTheStartNamingTheFileAndWhy) {
    const struct {
        const char* what;
        // Makes the trouble in the folder; may hand back another program that holds the file.
        std::function<std::unique_ptr<OtherSqliteProgram>(const fs::path& folder)> make;
        const char* file;
        const char* problem;
    } cases[] = {
        {"another program in a write transaction",
         [](const fs::path& folder) {
             auto other = std::make_unique<OtherSqliteProgram>(folder / "prefs.sqlite");
             EXPECT_EQ(other->Run("BEGIN IMMEDIATE"), "ok");
             return other;
         },
         "prefs.sqlite", " is held by another copy of the game or another program"},
        {"another program in an exclusive transaction",
         [](const fs::path& folder) {
             auto other = std::make_unique<OtherSqliteProgram>(folder / "prefs.sqlite");
             EXPECT_EQ(other->Run("BEGIN EXCLUSIVE"), "ok");
             return other;
         },
         "prefs.sqlite", " is held by another copy of the game or another program"},
        {"a write-ahead log that is a folder",
         [](const fs::path& folder) {
             fs::create_directory(folder / "prefs.sqlite-wal");
             return nullptr;
         },
         "prefs.sqlite-wal", " is a folder, not a regular file"},
        {"a shared-memory file that is a FIFO",
         [](const fs::path& folder) {
             ::mkfifo((folder / "prefs.sqlite-shm").c_str(), 0644);
             return nullptr;
         },
         "prefs.sqlite-shm", " is a FIFO, not a regular file"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const SaveFolder root;
        engine::Log log;
        auto& lines = log.AddSink(std::make_unique<engine::CaptureLogSink>());
        {
            auto first = storage::Saves::Open(root.Root(), log);
            ASSERT_TRUE(first);
            (*first)->preferences.SetInt("BallCount", 4);
        }
        const auto other = c.make(root.Root());
        const auto before = Snapshot(root.Root());

        auto saves = storage::Saves::Open(root.Root(), log);

        ASSERT_FALSE(saves);
        EXPECT_THAT(saves.ErrorMessage(), StartsWith("the preference database " +
                                                     (root.Root() / c.file).string() + c.problem));
        EXPECT_THAT(saves.ErrorMessage(), Not(HasSubstr("\n")));
        EXPECT_TRUE(lines.Lines().empty());
        EXPECT_EQ(Snapshot(root.Root()), before);
    }
}

// SQLite takes paths far shorter than the system does; a folder that deep would open, play a
// whole session on defaults and lose it.
TEST(Saves, AFolderTooDeepForSQLiteIsRefusedSayingSo) {
    const SaveFolder root;
    const fs::path deep =
        root.Root() / std::string(200, 'a') / std::string(200, 'b') / std::string(100, 'c');
    engine::Log log;

    auto saves = storage::Saves::Open(deep, log);

    ASSERT_FALSE(saves);
    EXPECT_THAT(saves.ErrorMessage(),
                AllOf(StartsWith("the preference database " + (deep / "prefs.sqlite").string() +
                                 " cannot be opened: its path is "),
                      HasSubstr("SQLite takes at most 504")));
    EXPECT_FALSE(fs::exists(deep / "prefs.sqlite"));
}

// A store that stopped taking writes says, once, what it could not keep.
TEST(Saves, ChangesTheStoreCouldNotWriteAreNamedOnceWhenItCloses) {
    const SaveFolder root;
    engine::Log log;
    auto& lines = log.AddSink(std::make_unique<engine::CaptureLogSink>());
    OtherSqliteProgram other(root.Root() / "prefs.sqlite");
    auto saves = storage::Saves::Open(root.Root(), log);
    ASSERT_TRUE(saves);
    storage::PreferenceStore& prefs = (*saves)->preferences;
    ASSERT_EQ(other.Run("BEGIN IMMEDIATE"), "ok");
    EXPECT_FALSE(prefs.SetInt("BallCount", 5));
    EXPECT_FALSE(prefs.SetString("LevelData", "{}"));

    EXPECT_EQ(prefs.Close(), "2 changes could not be written to " +
                                 (root.Root() / "prefs.sqlite").string() +
                                 " and are lost: BallCount, LevelData");
    const size_t linesAtClose = lines.Lines().size();
    saves = storage::Error{"closed"};
    EXPECT_EQ(lines.Lines().size(), linesAtClose) << "the loss was named twice";
}

}  // namespace
