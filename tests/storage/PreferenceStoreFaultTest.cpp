// The preference store under the faults of a real machine: another program holding the file,
// a file damaged on disk, a full disk.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <csignal>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>

#include "ChildProcess.h"
#include "FileCalls.h"
#include "FileText.h"
#include "OtherSqliteProgram.h"
#include "RawDatabase.h"
#include "SmallDisk.h"
#include "TempStorage.h"
#include "platform/storage/PreferenceStore.h"

namespace {

namespace fs = std::filesystem;
using ::testing::AllOf;
using ::testing::HasSubstr;
using ::testing::Not;
using ::testing::StartsWith;

// Every file in the folder with its bytes, to show that nothing was touched.
std::map<std::string, std::string> Snapshot(const fs::path& folder) {
    std::map<std::string, std::string> files;
    for (const auto& entry : fs::directory_iterator(folder))
        files[entry.path().filename().string()] = FileText(entry.path());
    return files;
}

// Integers are kept as text too, and SaveAll and ExpectAllSaved convert them. A new text key must
// be added to the key test in both functions, or std::stoi throws on it or it is saved as an
// integer.
const std::map<std::string, std::string> kSaved = {
    {"BallCount", "3"},
    {"IncrementalSave", "{\"money\":10}"},
    {"LevelData", "{\"currentLevel\":2}"},
    {"TrackDataSave", "2"},
    {"FirstStart", "1"},
};

void SaveAll(storage::PreferenceStore& prefs) {
    for (const auto& [key, value] : kSaved) {
        if (key == "IncrementalSave" || key == "LevelData") {
            prefs.SetString(key, value);
        } else {
            prefs.SetInt(key, std::stoi(value));
        }
    }
}

// The defaults "absent" and -1 occur nowhere in kSaved, so a lost key fails the check instead of
// passing by chance.
void ExpectAllSaved(const storage::PreferenceStore& prefs) {
    for (const auto& [key, value] : kSaved) {
        SCOPED_TRACE(key);
        if (key == "IncrementalSave" || key == "LevelData") {
            EXPECT_EQ(prefs.GetString(key, "absent"), value);
        } else {
            EXPECT_EQ(prefs.GetInt(key, -1), std::stoi(value));
        }
    }
}

// Where in the file the key index's first page starts, and how long a page is.
std::pair<std::streamoff, std::streamoff> KeyIndexPage(const fs::path& file) {
    RawDatabase raw(file);
    // SQLite makes this index by itself for the table's PRIMARY KEY and names it after the table.
    const auto root = raw.Text(
        "SELECT rootpage FROM sqlite_schema WHERE name = 'sqlite_autoindex_preferences_1'");
    const auto pageSize = raw.Text("PRAGMA page_size");
    const std::streamoff size = std::stoll(pageSize.value_or("0"));
    // SQLite numbers pages from 1, so page n starts at (n - 1) * size: root page 3 with pages of
    // 4096 bytes starts at byte 8192.
    return {(std::stoll(root.value_or("1")) - 1) * size, size};
}

// Uses a file apart from the one behind temp.Preferences(), so each test decides when a store
// opens and closes it.
class PreferenceStoreFault : public ::testing::Test {
protected:
    TempStorage temp;
    fs::path file = temp.Root() / "faults.sqlite";
};

// Two bytes swapped in a key's text inside the index: the quick check passes it, every lookup
// of that key misses, and another lookup lands on the wrong row.
TEST_F(PreferenceStoreFault, AFileWithADamagedKeyIndexIsMovedAsideWithEveryKeyThatReads) {
    {
        storage::PreferenceStore prefs(file, temp.Log());
        SaveAll(prefs);
    }
    const auto [page, pageSize] = KeyIndexPage(file);
    std::string bytes = FileText(file);
    const size_t at = bytes.find("BallCount", static_cast<size_t>(page));
    ASSERT_LT(at, static_cast<size_t>(page + pageSize));
    std::swap(bytes[at], bytes[at + 1]);
    std::ofstream(file, std::ios::binary | std::ios::trunc) << bytes;

    storage::PreferenceStore prefs(file, temp.Log());

    const fs::path aside = fs::path(file) += ".corrupt-1";
    ASSERT_EQ(temp.Capture().Lines().size(), 1u);
    EXPECT_THAT(temp.Capture().Lines()[0],
                AllOf(StartsWith("[storage] " + file.string()), HasSubstr(aside.string())));
    EXPECT_EQ(FileText(aside), bytes);
    ExpectAllSaved(prefs);
    EXPECT_TRUE(prefs.SetInt("BallCount", 4));
    EXPECT_EQ(prefs.GetInt("BallCount"), 4);
    EXPECT_EQ(temp.Capture().Lines().size(), 1u);
}

// The integrity check names each problem of a damaged page on a line of its own; the log line
// that reports the file stays one line.
TEST_F(PreferenceStoreFault, ADamagedPageIsReportedInOneLine) {
    {
        storage::PreferenceStore prefs(file, temp.Log());
        SaveAll(prefs);
    }
    // The first page's count of fragmented bytes, which no longer matches its cells.
    {
        std::fstream out(file, std::ios::binary | std::ios::in | std::ios::out);
        out.seekp(107);
        out.put(74);
    }

    storage::PreferenceStore prefs(file, temp.Log());

    ASSERT_EQ(temp.Capture().Lines().size(), 1u);
    const std::string& line = temp.Capture().Lines()[0];
    EXPECT_THAT(line, AllOf(StartsWith("[storage] " + file.string() +
                                       " is damaged (*** in database "
                                       "main ***; Fragmentation of 0 bytes reported as 74"),
                            Not(HasSubstr("\n"))));
    ExpectAllSaved(prefs);
}

// Recovery saves what a damaged file still holds, then puts it in the damaged file's place. A
// run killed at any moment of it (here: before each write, sync, rename or removal it makes, in
// turn) must leave the next start every key that still read, and the damaged file kept.
TEST_F(PreferenceStoreFault, ARunKilledAtAnyMomentOfARecoveryLosesNoKeyThatStillRead) {
    {
        storage::PreferenceStore prefs(file, temp.Log());
        SaveAll(prefs);
    }
    {
        std::fstream out(file, std::ios::binary | std::ios::in | std::ios::out);
        out.seekp(107);  // the first page's count of fragmented bytes
        out.put(74);
    }
    const std::string damaged = FileText(file);
    int step = 1;
    for (;; ++step) {
        SCOPED_TRACE("killed before call " + std::to_string(step) + " of the recovery");
        const fs::path folder = temp.Root() / ("run-" + std::to_string(step));
        fs::create_directory(folder);
        const fs::path store = folder / "prefs.sqlite";
        fs::copy_file(file, store);
        ChildProcess run([&](const ChildProcess::Link& link) {
            int calls = 0;
            const FileCalls kill([&](FileCalls::Kind, int) {
                if (++calls == step) ::raise(SIGKILL);
            });
            engine::Log log;
            { storage::PreferenceStore prefs(store, log); }
            link.Send("recovered");
        });
        const bool recovered = run.Receive() == "recovered";
        run.Finish();

        temp.Capture().Clear();
        storage::PreferenceStore prefs(store, temp.Log());
        ExpectAllSaved(prefs);
        EXPECT_EQ(FileText(folder / "prefs.sqlite.corrupt-1"), damaged);
        EXPECT_FALSE(fs::exists(folder / "prefs.sqlite.corrupt-2"));
        EXPECT_LE(temp.Capture().Lines().size(), 1u);
        if (HasFailure() || recovered) break;
        ASSERT_LT(step, 1000) << "the recovery never ends";
    }
    EXPECT_GT(step, 10) << "a recovery makes more calls than that";
}

// A power cut can leave the write-ahead log's last frames torn. SQLite checks each frame and
// stops at the first that does not check out: the store opens on the last commit the log holds
// whole, and cannot tell that anything was there after it, so it says nothing.
TEST_F(PreferenceStoreFault, ADamagedLogGoesBackToItsLastWholeCommitWithoutAWord) {
    ChildProcess run([&](const ChildProcess::Link& link) {
        engine::Log log;
        storage::PreferenceStore prefs(file, log);
        prefs.SetInt("BallCount", 3);
        prefs.SetInt("BallCount", 4);
        link.Send("written");
        ::raise(SIGKILL);  // no checkpoint at the close: the log keeps both commits
    });
    ASSERT_EQ(run.Receive(), "written");
    run.Finish();
    const fs::path log = file.string() + "-wal";
    ASSERT_GT(fs::file_size(log), 0u);
    {
        std::fstream out(log, std::ios::binary | std::ios::in | std::ios::out);
        out.seekp(-100, std::ios::end);  // inside the last commit's page
        out.put('\x5a');
    }

    storage::PreferenceStore prefs(file, temp.Log());

    EXPECT_EQ(prefs.GetInt("BallCount"), 3);
    EXPECT_TRUE(temp.Capture().Lines().empty());
}

// The index breaks while the game runs: the first call that meets it, a read or a set, moves
// the file aside, carries every row that still reads into a fresh one, and then does its job.
TEST_F(PreferenceStoreFault, AnIndexDamagedDuringTheRunIsSetAsideAtTheFirstCallThatMeetsIt) {
    // Each round starts in an emptied folder with a cleared log, so that the file set aside is
    // again number 1 and one log line is again the right count.
    for (const bool firstIsASet : {false, true}) {
        SCOPED_TRACE(firstIsASet ? "first a set" : "first a read");
        fs::remove_all(temp.Root() / "run");
        fs::create_directory(temp.Root() / "run");
        const fs::path damaged = temp.Root() / "run" / "prefs.sqlite";
        temp.Capture().Clear();
        storage::PreferenceStore prefs(damaged, temp.Log());
        SaveAll(prefs);
        {
            RawDatabase other(damaged);
            // Moves the write-ahead log into the main file and empties it. Otherwise the store
            // could go on reading a good copy of the page from the log and never meet the damage.
            ASSERT_EQ(other.Run("PRAGMA wal_checkpoint(TRUNCATE)"), "ok");
            const auto [page, pageSize] = KeyIndexPage(damaged);
            // Opening with both in and out keeps the file's contents; out alone would truncate it.
            std::fstream out(damaged, std::ios::binary | std::ios::in | std::ios::out);
            out.seekp(page);
            out.put('\0');  // the page's kind: no kind of B-tree page
            out.close();
            // A write of its own makes the store's connection drop the pages it holds.
            ASSERT_EQ(other.Run("PRAGMA user_version = 1"), "ok");
        }

        // Either call must give its normal result in spite of the damage: the set returns true,
        // and the read gives the saved 3, not the default -1.
        if (firstIsASet) {
            EXPECT_TRUE(prefs.SetInt("BallCount", 5));
        } else {
            EXPECT_EQ(prefs.GetInt("BallCount", -1), 3);
        }

        // One line tells the whole event: the file, SQLite's own word for the damage and the new
        // name.
        ASSERT_EQ(temp.Capture().Lines().size(), 1u);
        EXPECT_THAT(temp.Capture().Lines()[0],
                    AllOf(StartsWith("[storage] " + damaged.string()), HasSubstr("malformed"),
                          HasSubstr(damaged.string() + ".corrupt-1")));
        EXPECT_TRUE(fs::exists(damaged.string() + ".corrupt-1"));
        EXPECT_EQ(prefs.GetInt("BallCount"), firstIsASet ? 5 : 3);
        EXPECT_EQ(prefs.GetString("LevelData"), kSaved.at("LevelData"));
        EXPECT_TRUE(prefs.SetString("IncrementalSave", "{\"money\":11}"));
        // A second store has nothing of the first one's memory, so its answers show that the
        // carried rows and the new save are in the fresh file.
        storage::PreferenceStore reopened(damaged, temp.Log());
        EXPECT_EQ(reopened.GetString("IncrementalSave"), "{\"money\":11}");
        EXPECT_EQ(reopened.GetInt("TrackDataSave"), 2);
        EXPECT_EQ(temp.Capture().Lines().size(), 1u);
    }
}

TEST_F(PreferenceStoreFault, AFileAnotherProgramHoldsAtStartUpIsLeftUntouched) {
    OtherSqliteProgram other(file);
    ASSERT_EQ(other.Run("PRAGMA journal_mode=WAL; "
                        "CREATE TABLE preferences (key TEXT PRIMARY KEY NOT NULL, value); "
                        "INSERT INTO preferences VALUES ('BallCount', 4)"),
              "ok");
    ASSERT_EQ(other.Run("PRAGMA locking_mode=EXCLUSIVE; BEGIN EXCLUSIVE"), "ok");
    const auto before = Snapshot(temp.Root());

    {
        storage::PreferenceStore prefs(file, temp.Log());
        EXPECT_TRUE(prefs.StartUpProblem());
        EXPECT_FALSE(prefs.SetInt("BallCount", 1));
    }

    EXPECT_EQ(Snapshot(temp.Root()), before);
    EXPECT_TRUE(temp.Capture().Lines().empty());
    other.End();
    storage::PreferenceStore prefs(file, temp.Log());
    EXPECT_FALSE(prefs.StartUpProblem());
    EXPECT_EQ(prefs.GetInt("BallCount"), 4);
}

// Another program holds a write transaction: each set gives up at once, its change waits in
// memory where reads see it, and the first set after the other program lets go writes it all.
TEST_F(PreferenceStoreFault, SetsThatMeetAnotherProgramsWriteWaitInMemoryForTheNextSet) {
    OtherSqliteProgram other(file);
    storage::PreferenceStore prefs(file, temp.Log());
    ASSERT_TRUE(prefs.SetInt("BallCount", 2));
    // Gone has to be in the file before the lock, so that deleting it below is a change that must
    // wait.
    ASSERT_TRUE(prefs.SetString("Gone", "soon"));
    ASSERT_EQ(other.Run("BEGIN IMMEDIATE"), "ok");

    // Three kinds of change meet the lock: a new value for an existing row, a new row and a
    // deletion.
    EXPECT_FALSE(prefs.SetInt("BallCount", 3));
    EXPECT_FALSE(prefs.SetString("LevelData", "{\"currentLevel\":4}"));
    EXPECT_FALSE(prefs.DeleteKey("Gone"));

    EXPECT_EQ(prefs.GetInt("BallCount"), 3);
    EXPECT_EQ(prefs.GetString("LevelData"), "{\"currentLevel\":4}");
    EXPECT_FALSE(prefs.HasKey("Gone"));
    // Three refusals give one line, which names the key of the first.
    ASSERT_EQ(temp.Capture().Lines().size(), 1u);
    EXPECT_THAT(temp.Capture().Lines()[0],
                AllOf(StartsWith("[storage] cannot write BallCount to " + file.string()),
                      HasSubstr("another program holds it")));

    ASSERT_EQ(other.Run("ROLLBACK"), "ok");
    // This set brings the three waiting changes along. The file then holds BallCount=3, the new
    // LevelData and TrackDataSave=1, and Gone has no row.
    EXPECT_TRUE(prefs.SetInt("TrackDataSave", 1));
    EXPECT_EQ(temp.Capture().CountStartingWith("[storage] " + file.string() + " takes writes"), 1);
    RawDatabase raw(file);
    EXPECT_EQ(raw.Text("SELECT group_concat(key || '=' || value, ' ') FROM "
                       "(SELECT * FROM preferences ORDER BY key)"),
              "BallCount=3 LevelData={\"currentLevel\":4} TrackDataSave=1");
}

// The ranking climb saves the same rank frame after frame: a set of what the file already
// holds, read or written by this store, needs no write, and so cannot fail either.
TEST_F(PreferenceStoreFault, ASetOfWhatTheFileHoldsWritesNothing) {
    {
        storage::PreferenceStore first(file, temp.Log());
        ASSERT_TRUE(first.SetInt("BallCount", 5));
    }
    OtherSqliteProgram other(file);
    storage::PreferenceStore prefs(file, temp.Log());
    // The store learns of the 5 by reading it and of the 1200 by writing it, which covers both
    // ways it can know what the file holds.
    ASSERT_EQ(prefs.GetInt("BallCount"), 5);
    ASSERT_TRUE(prefs.SetString("LeaderBoardData", "{\"playerOrder\":1200}"));
    ASSERT_EQ(other.Run("BEGIN IMMEDIATE"), "ok");

    EXPECT_TRUE(prefs.SetInt("BallCount", 5));
    // Within a hold the repeated value adds no change either, so the commit succeeds although the
    // write lock is still taken.
    prefs.HoldChanges();
    EXPECT_TRUE(prefs.SetString("LeaderBoardData", "{\"playerOrder\":1200}"));
    EXPECT_TRUE(prefs.CommitHeldChanges());
    EXPECT_TRUE(temp.Capture().Lines().empty());

    // Another value is a change, which waits for the other program like any other.
    EXPECT_FALSE(prefs.SetString("LeaderBoardData", "{\"playerOrder\":1199}"));
    EXPECT_FALSE(prefs.SetInt("BallCount", 6));
    ASSERT_EQ(other.Run("ROLLBACK"), "ok");
    // The file holds 5 but a 6 is waiting in memory. This set must replace the waiting 6 and not
    // be skipped as already stored, or the next write would put 6 in the file. It also takes the
    // waiting 1199 along.
    EXPECT_TRUE(prefs.SetInt("BallCount", 5));
    RawDatabase raw(file);
    EXPECT_EQ(raw.Text("SELECT group_concat(key || '=' || value, ' ') FROM "
                       "(SELECT * FROM preferences ORDER BY key)"),
              "BallCount=5 LeaderBoardData={\"playerOrder\":1199}");
}

TEST_F(PreferenceStoreFault, ChangesStillInMemoryAreWrittenWhenTheStoreClosesOrNamedAsLost) {
    OtherSqliteProgram other(file);
    {
        storage::PreferenceStore prefs(file, temp.Log());
        ASSERT_EQ(other.Run("BEGIN IMMEDIATE"), "ok");
        EXPECT_FALSE(prefs.SetInt("BallCount", 3));
        // The lock is gone before the scope ends, so closing the store is what writes the 3.
        ASSERT_EQ(other.Run("ROLLBACK"), "ok");
    }
    EXPECT_EQ(RawDatabase(file).Text("SELECT value FROM preferences WHERE key = 'BallCount'"), "3");

    // The refused set above has logged a line already, and the count below is about the second
    // store alone.
    temp.Capture().Clear();
    {
        storage::PreferenceStore prefs(file, temp.Log());
        // This transaction is still open when the store closes, so its last attempt is refused as
        // well.
        ASSERT_EQ(other.Run("BEGIN IMMEDIATE"), "ok");
        EXPECT_FALSE(prefs.SetInt("BallCount", 4));
        EXPECT_FALSE(prefs.SetString("LevelData", "x"));
    }
    // The first line comes from the refused set of BallCount. The second is written at closing and
    // names both lost keys.
    ASSERT_EQ(temp.Capture().Lines().size(), 2u);
    EXPECT_THAT(temp.Capture().Lines()[1],
                AllOf(StartsWith("[storage] 2 changes could not be written to " + file.string()),
                      HasSubstr("BallCount, LevelData")));
}

// A small file system of the test's own, filled to the last byte.
class FullDisk : public ::testing::Test {
protected:
    void SetUp() override {
        if (!disk.Mounted()) GTEST_SKIP() << disk.Why();
    }

    void Fill() { disk.Fill(); }
    void MakeRoom() { disk.MakeRoom(); }

    TempStorage temp;
    SmallDisk disk{temp.Root() / "disk", "1m"};
    fs::path file = disk.Root() / "prefs.sqlite";
    // More than a full disk takes, less than an empty one holds.
    const std::string bigSave = std::string(200000, 'm');
};

TEST_F(FullDisk, AtStartUpTheGameGoesOnWithWhatTheFileHoldsAndSavesOnceThereIsRoom) {
    {
        storage::PreferenceStore prefs(file, temp.Log());
        SaveAll(prefs);
    }
    Fill();
    {
        storage::PreferenceStore prefs(file, temp.Log());
        ExpectAllSaved(prefs);
        EXPECT_FALSE(prefs.SetString("IncrementalSave", bigSave));
        EXPECT_EQ(prefs.GetString("IncrementalSave"), bigSave);
        ASSERT_EQ(temp.Capture().Lines().size(), 1u);
        EXPECT_THAT(temp.Capture().Lines()[0], StartsWith("[storage] " + file.string()));
        for (const auto& entry : fs::directory_iterator(disk.Root()))
            EXPECT_THAT(entry.path().string(), Not(HasSubstr(".corrupt")));

        MakeRoom();
        EXPECT_TRUE(prefs.SetInt("BallCount", 5));
    }
    storage::PreferenceStore prefs(file, temp.Log());
    EXPECT_EQ(prefs.GetString("IncrementalSave"), bigSave);
    EXPECT_EQ(prefs.GetInt("BallCount"), 5);
    EXPECT_EQ(prefs.GetString("LevelData"), kSaved.at("LevelData"));
}

TEST_F(FullDisk, ADiskThatFillsDuringTheRunKeepsSetsInMemoryUntilThereIsRoom) {
    storage::PreferenceStore prefs(file, temp.Log());
    SaveAll(prefs);
    Fill();

    EXPECT_FALSE(prefs.SetString("IncrementalSave", bigSave));
    // A small set does not get past the big one: it returns false and waits as well, and reads
    // answer from memory for both.
    EXPECT_FALSE(prefs.SetInt("BallCount", 6));
    EXPECT_EQ(prefs.GetString("IncrementalSave"), bigSave);
    EXPECT_EQ(prefs.GetInt("BallCount"), 6);
    // The second refusal adds no line, and the first one carries SQLite's reason.
    ASSERT_EQ(temp.Capture().Lines().size(), 1u);
    EXPECT_THAT(temp.Capture().Lines()[0],
                AllOf(StartsWith("[storage] cannot write IncrementalSave to " + file.string()),
                      HasSubstr("full")));

    MakeRoom();
    EXPECT_TRUE(prefs.SetInt("TrackDataSave", 3));
    // Opened while the first store is still open, so the values must have been written by the set
    // and not by a closing store.
    storage::PreferenceStore reopened(file, temp.Log());
    EXPECT_EQ(reopened.GetString("IncrementalSave"), bigSave);
    EXPECT_EQ(reopened.GetInt("BallCount"), 6);
    EXPECT_EQ(reopened.GetInt("TrackDataSave"), 3);
}

TEST_F(FullDisk, AFreshInstallOnAFullDiskMakesItsFileOnceThereIsRoom) {
    // The disk is full before the store exists, so there is no earlier file to read from and none
    // can be set up yet.
    Fill();
    storage::PreferenceStore prefs(file, temp.Log());
    EXPECT_FALSE(prefs.SetInt("FirstStart", 1));
    EXPECT_EQ(prefs.GetInt("FirstStart"), 1);
    // Opening the store and the refused set share a single line.
    EXPECT_EQ(temp.Capture().Lines().size(), 1u);

    MakeRoom();
    // The first set with room makes the file and also writes FirstStart, which had waited in
    // memory since the refusal.
    EXPECT_TRUE(prefs.SetInt("BallCount", 2));
    storage::PreferenceStore reopened(file, temp.Log());
    EXPECT_EQ(reopened.GetInt("FirstStart"), 1);
    EXPECT_EQ(reopened.GetInt("BallCount"), 2);
}

// Frames' commits pile up in the write-ahead log until SQLite copies it back into the file.
// When the disk fills meanwhile, the log gives its room back and the write goes through.
TEST_F(FullDisk, AWriteAheadLogThatMeetsAFullDiskGivesItsRoomBackToTheWrite) {
    const auto save = [](int frame) { return std::string(1024, static_cast<char>('a' + frame)); };
    { storage::PreferenceStore(file, temp.Log()).SetString("IncrementalSave", save(0)); }
    storage::PreferenceStore prefs(file, temp.Log());
    for (int frame = 1; frame <= 60; ++frame)
        ASSERT_TRUE(prefs.SetString("IncrementalSave", save(frame % 26)));
    ASSERT_GT(fs::file_size(file.string() + "-wal"), 60u * 1024u);
    Fill();

    EXPECT_TRUE(prefs.SetString("IncrementalSave", "{\"money\":61}"));

    EXPECT_TRUE(temp.Capture().Lines().empty());
    MakeRoom();
    EXPECT_EQ(storage::PreferenceStore(file, temp.Log()).GetString("IncrementalSave"),
              "{\"money\":61}");
}

}  // namespace
