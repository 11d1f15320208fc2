/*
 * Checks what the preference store promises in ordinary use and when it opens a file that is no
 * database. Values go in through the store's setters or as raw SQL on a second connection, and are
 * read back through the same store, a reopened one or plain SQL, which tells what reached the file
 * from what the store remembers. The captured log lines are part of the result: tests count them,
 * and clear them first where setup or an earlier case could add some. The kill and recovery tests
 * use no fixture, since their file must be written by a child process or spoiled before the store
 * under test opens it.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <functional>
#include <limits>
#include <memory>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "FileCalls.h"
#include "FileText.h"
#include "RawDatabase.h"
#include "TempStorage.h"
#include "platform/storage/Limits.h"
#include "platform/storage/PreferenceStore.h"

namespace {

namespace fs = std::filesystem;
using ::testing::HasSubstr;
using ::testing::StartsWith;

// Fills a file with bytes that are the same on every run: the seed is fixed and the standard
// defines the generator's sequence, so a failure can be repeated. The cast keeps the low byte of
// each number drawn.
void WriteRandomBytes(const fs::path& path, size_t count) {
    std::mt19937 random(7);
    std::string bytes(count, '\0');
    for (char& c : bytes) c = static_cast<char>(random());
    // The stream is a temporary, so it is flushed and closed at the end of this statement and a
    // store opened next finds the whole file.
    std::ofstream(path, std::ios::binary) << bytes;
}

// GoogleTest builds a new fixture for each test, so no test sees another's keys or log lines.
// Members are initialised in the order they are declared: temp must stay first, because the other
// two are made from it.
class PreferenceStoreTest : public ::testing::Test {
protected:
    TempStorage temp;
    storage::PreferenceStore& prefs = temp.Preferences();
    // The path of the file behind prefs, for tests that open it a second time.
    fs::path file = temp.Root() / storage::PreferenceStore::kFileName;
};

TEST_F(PreferenceStoreTest, AbsentKeysGiveTheDefault) {
    EXPECT_EQ(prefs.GetInt("BallCount", 2), 2);
    EXPECT_EQ(prefs.GetString("LevelData", "none"), "none");
    // Asked after the reads, this also shows that handing out a default does not store it.
    EXPECT_FALSE(prefs.HasKey("BallCount"));
}

// A power cut takes what the disk has not been handed: each commit, a single set or a frame's
// held changes, reaches the disk before it returns, so none that the game saw made is undone.
TEST_F(PreferenceStoreTest, EveryCommitReachesTheDiskBeforeItReturns) {
    // A first commit makes sure the write-ahead log exists before its identity is taken below.
    ASSERT_TRUE(prefs.SetInt("FirstStart", 1));
    // The += works on a temporary copy and adds no slash, so file itself keeps its name.
    const SyncWatch::Identity log = SyncWatch::Of(fs::path(file) += "-wal");
    // Runs one commit under a watch of its own, so syncs made earlier do not count. The list is
    // read as soon as the commit returns, and needs at least one sync of the log itself; a sync of
    // some other file is not enough. A commit that reports failure gives false whatever was
    // synced.
    const auto synced = [&](const std::function<bool()>& commit) {
        SyncWatch syncs;
        const bool committed = commit();
        return committed && std::count(syncs.Synced().begin(), syncs.Synced().end(), log) > 0;
    };

    EXPECT_TRUE(synced([&] { return prefs.SetInt("BallCount", 3); }));
    // The sets between the two calls are only held, so the verdict is that of CommitHeldChanges.
    EXPECT_TRUE(synced([&] {
        prefs.HoldChanges();
        prefs.SetString("IncrementalSave", "{\"money\":70}");
        prefs.SetInt("BallCount", 4);
        return prefs.CommitHeldChanges();
    }));
}

TEST_F(PreferenceStoreTest, KeepsTheLastValueSetOfEachKind) {
    prefs.SetInt("BallCount", 3);
    prefs.SetInt("BallCount", std::numeric_limits<int32_t>::min());
    prefs.SetString("LevelData", "{\"currentLevel\":2}");
    const std::string kilobyte(1024, 'x');
    prefs.SetString("Big", kilobyte);
    // The length is given because the text has a nul inside, where a constructor without it would
    // stop: 3 letters, the nul, 6 letters, a space and the 2 bytes of one UTF-8 character make 13.
    prefs.SetString("Odd", std::string("nul\0inside \xc3\xa9", 13));
    prefs.SetString("Empty", "");

    EXPECT_EQ(prefs.GetInt("BallCount", 2), std::numeric_limits<int32_t>::min());
    EXPECT_EQ(prefs.GetString("LevelData"), "{\"currentLevel\":2}");
    EXPECT_EQ(prefs.GetString("Big"), kilobyte);
    EXPECT_EQ(prefs.GetString("Odd"), std::string("nul\0inside \xc3\xa9", 13));
    // An empty string is a value, not an absent key.
    EXPECT_EQ(prefs.GetString("Empty", "default"), "");
    EXPECT_TRUE(prefs.HasKey("Empty"));
}

TEST_F(PreferenceStoreTest, AKeyReadAsTheOtherKindIsSetAsideAndGivesTheDefault) {
    prefs.SetInt("Number", 5);
    prefs.SetString("Text", "5");

    // Each read with the wrong kind moves the value to another key and logs one line, so the order
    // of these two reads is the order of the lines checked below.
    EXPECT_EQ(prefs.GetString("Number", "default"), "default");
    EXPECT_EQ(prefs.GetInt("Text", -1), -1);

    ASSERT_EQ(temp.Capture().Lines().size(), 2u);
    EXPECT_THAT(temp.Capture().Lines()[0], StartsWith("[storage] Number "));
    EXPECT_THAT(temp.Capture().Lines()[1], StartsWith("[storage] Text "));
    // Each value is kept as it was, of its own kind, and the key is free for the game's value.
    EXPECT_FALSE(prefs.HasKey("Number"));
    EXPECT_FALSE(prefs.HasKey("Text"));
    EXPECT_EQ(prefs.GetInt("Number.unreadable", -1), 5);
    EXPECT_EQ(prefs.GetString("Text.unreadable"), "5");
    // Setting the other kind replaces the key's kind.
    prefs.SetString("Number", "now text");
    EXPECT_EQ(prefs.GetString("Number"), "now text");
    // Still the two lines from before: reading the moved values as their own kind, asking for
    // absent keys and setting a new kind are all silent.
    EXPECT_EQ(temp.Capture().Lines().size(), 2u);
}

// Values another program, a damaged file or an older build could leave: each is kept as it
// is, of its own SQLite kind, under "<key>.unreadable", and the game gets its default.
TEST_F(PreferenceStoreTest, ValuesOfAKindTheStoreNeverWritesAreSetAsideAsTheyAre) {
    // The literal goes into the SQL as it stands, so its quotes decide the kind: '3' is text and
    // is not turned into the number 3. 4294967296 is 2^32, an integer to SQLite but too big for 32
    // bits. The NULL row shows that a key with a null value is set aside too, not taken for an
    // absent one.
    const struct {
        const char* key;
        const char* stored;  // an SQL literal
        bool readAsText;
    } cases[] = {
        {"IncrementalSave", "CAST('{\"money\":999}' AS BLOB)", true},
        {"LevelData", "7", true},
        {"LeaderBoardData", "2.5", true},
        {"BallCount", "'3'", false},
        {"TrackDataSave", "2.5", false},
        {"HelenOpened", "4294967296", false},
        {"GrinderTableIndex", "NULL", false},
    };
    RawDatabase raw(file);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.key);
        const std::string key = c.key;
        ASSERT_EQ(raw.Run("INSERT INTO preferences VALUES ('" + key + "', " + c.stored + ")"),
                  "ok");
        // typeof and quote together turn any value into comparable text, such as integer:7,
        // text:'3' or null:NULL. Without quote, joining a NULL would make the whole result NULL.
        const auto before = raw.Text(
            "SELECT typeof(value) || ':' || quote(value) FROM preferences "
            "WHERE key = '" +
            key + "'");
        temp.Capture().Clear();

        if (c.readAsText) {
            EXPECT_EQ(prefs.GetString(key, "default"), "default");
        } else {
            // The default 11 equals no stored value in the table, so a value that slipped through
            // would show.
            EXPECT_EQ(prefs.GetInt(key, 11), 11);
        }

        ASSERT_EQ(temp.Capture().Lines().size(), 1u);
        EXPECT_THAT(temp.Capture().Lines()[0], StartsWith("[storage] " + key + " "));
        EXPECT_THAT(temp.Capture().Lines()[0], HasSubstr(key + ".unreadable"));
        EXPECT_EQ(raw.Text("SELECT count(*) FROM preferences WHERE key = '" + key + "'"), "0");
        EXPECT_EQ(raw.Text("SELECT typeof(value) || ':' || quote(value) FROM preferences "
                           "WHERE key = '" +
                           key + ".unreadable'"),
                  before);
        // The game's next save of the key is an ordinary one.
        EXPECT_TRUE(prefs.SetInt(key, 1));
        EXPECT_EQ(prefs.GetInt(key), 1);
    }
}

// The keys are set out of order, so the sorted result is the listing's own work, and the deleted
// key must not appear in it.
TEST_F(PreferenceStoreTest, EntriesListEveryKeySortedAsAPersonReadsItAndSetNothingAside) {
    ASSERT_TRUE(prefs.SetString("LevelData", R"({"currentLevel":3})"));
    ASSERT_TRUE(prefs.SetInt("BallCount", 4));
    ASSERT_TRUE(prefs.SetInt("FirstStart", 1));
    ASSERT_TRUE(prefs.SetInt("Gone", 9));
    ASSERT_TRUE(prefs.DeleteKey("Gone"));
    RawDatabase raw(file);
    // The row comes from another connection, so the listing has to include what this store did not
    // write. The text abc becomes a blob of 3 bytes.
    ASSERT_EQ(raw.Run("INSERT INTO preferences VALUES ('Blob', CAST('abc' AS BLOB))"), "ok");
    temp.Capture().Clear();

    using Entry = std::pair<std::string, std::string>;
    EXPECT_EQ(prefs.Entries(), (std::vector<Entry>{{"BallCount", "4"},
                                                   {"Blob", "(a blob of 3 bytes)"},
                                                   {"FirstStart", "1"},
                                                   {"LevelData", R"({"currentLevel":3})"}}));
    // Listing is no read as a kind: the blob stays where it is, without a word.
    EXPECT_TRUE(temp.Capture().Lines().empty());
    EXPECT_EQ(raw.Text("SELECT typeof(value) FROM preferences WHERE key = 'Blob'"), "blob");
}

// The limit is inclusive and acts when a text is read: one of exactly kMaxTextBytes comes back,
// while one a byte longer is stored by the set and moved aside by the read.
TEST_F(PreferenceStoreTest, ATextLongerThanTheLimitIsSetAsideUnread) {
    const std::string longest(storage::kMaxTextBytes, 'a');
    prefs.SetString("LevelData", longest);
    prefs.SetString("IncrementalSave", longest + "b");

    EXPECT_EQ(prefs.GetString("LevelData"), longest);
    EXPECT_EQ(prefs.GetString("IncrementalSave", "default"), "default");

    ASSERT_EQ(temp.Capture().Lines().size(), 1u);
    EXPECT_THAT(temp.Capture().Lines()[0], StartsWith("[storage] IncrementalSave "));
    EXPECT_FALSE(prefs.HasKey("IncrementalSave"));
    RawDatabase raw(file);
    // The cast makes length count bytes, not characters, and the sum shows that the long text was
    // moved whole, not cut at the limit.
    EXPECT_EQ(raw.Text("SELECT typeof(value) || ':' || length(CAST(value AS BLOB)) FROM "
                       "preferences WHERE key = 'IncrementalSave.unreadable'"),
              "text:" + std::to_string(storage::kMaxTextBytes + 1));
}

TEST_F(PreferenceStoreTest, DeleteKeyRemovesEitherKind) {
    prefs.SetInt("Number", 5);
    prefs.SetString("Text", "t");
    EXPECT_TRUE(prefs.DeleteKey("Number"));
    EXPECT_TRUE(prefs.DeleteKey("Text"));
    // Removing a key that does not exist counts as success.
    EXPECT_TRUE(prefs.DeleteKey("NeverSet"));
    EXPECT_FALSE(prefs.HasKey("Number"));
    EXPECT_EQ(prefs.GetString("Text", "gone"), "gone");
}

// The store skips a set of what the file already holds; after a removal the file holds
// nothing, so setting the old value again is a write.
TEST_F(PreferenceStoreTest, AValueSetAgainAfterItsKeyWasRemovedReachesTheFile) {
    // Both rounds use the same store, so the second starts with the values the first left in the
    // file.
    for (bool held : {false, true}) {
        SCOPED_TRACE(held ? "held for a frame" : "set by set");
        const auto hold = [&] {
            if (held) prefs.HoldChanges();
        };
        // Without a hold each set has already been committed and there is nothing to wait for;
        // CommitHeldChanges is called only after HoldChanges.
        const auto commit = [&] { return !held || prefs.CommitHeldChanges(); };
        prefs.SetInt("BallCount", 3);
        prefs.SetString("LevelData", "saved");
        hold();
        prefs.DeleteKey("BallCount");
        prefs.DeleteKey("LevelData");
        ASSERT_TRUE(commit());
        // The removal is committed before this new hold begins, so the old values return in a
        // commit of their own and not in the one that removed them.
        hold();
        prefs.SetInt("BallCount", 3);
        prefs.SetString("LevelData", "saved");
        ASSERT_TRUE(commit());

        // A store opened anew can only know what is in the file, and the defaults below differ
        // from the saved values, so a skipped write would show.
        storage::PreferenceStore reopened(file, temp.Log());
        EXPECT_EQ(reopened.GetInt("BallCount", -1), 3);
        EXPECT_EQ(reopened.GetString("LevelData", "absent"), "saved");
    }
}

TEST_F(PreferenceStoreTest, EverySetIsCommittedAtOnce) {
    prefs.SetInt("TrackDataSave", 4);
    prefs.SetString("LevelData", "saved");
    // A second connection sees the values while the first is still open.
    storage::PreferenceStore other(file, temp.Log());
    EXPECT_EQ(other.GetInt("TrackDataSave"), 4);
    EXPECT_EQ(other.GetString("LevelData"), "saved");
}

// The child writes and dies, then the parent reads. Each opens its own store after the fork,
// because an SQLite connection must not be carried across one.
TEST(PreferenceStoreKill, AKilledProcessLosesNothingItSet) {
    TempStorage temp;
    const fs::path file = temp.Root() / "killed.sqlite";
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        engine::Log log;
        storage::PreferenceStore prefs(file, log);
        for (int i = 0; i < 50; ++i) prefs.SetInt("key" + std::to_string(i), i);
        prefs.SetString("last", "written");
        // SIGKILL cannot be caught, so no destructor runs and the store gets no chance to write
        // anything at its close. It also keeps the child from running on into the parent's checks.
        raise(SIGKILL);
    }
    int status = 0;
    // Waits until the child is dead, so nothing else is writing the file when the parent opens it.
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFSIGNALED(status));

    storage::PreferenceStore prefs(file, temp.Log());
    // For example key42 must hold 42; the default -1 is outside the range written, so a lost key
    // cannot pass.
    for (int i = 0; i < 50; ++i) EXPECT_EQ(prefs.GetInt("key" + std::to_string(i), -1), i);
    EXPECT_EQ(prefs.GetString("last"), "written");
    // A file left behind by a killed process is not damage, so opening it reports nothing.
    EXPECT_EQ(temp.Capture().Lines().size(), 0u);
}

TEST(PreferenceStoreRecovery, AFileThatIsNotADatabaseIsMovedAsideAndTheStoreStartsEmpty) {
    TempStorage temp;
    const fs::path file = temp.Root() / "prefs-bad.sqlite";
    WriteRandomBytes(file, 8192);
    // Read before the store opens, since opening moves the file away; the copy set aside must
    // match it byte for byte.
    const std::string garbage = FileText(file);

    storage::PreferenceStore prefs(file, temp.Log());

    const fs::path aside = fs::path(file) += ".corrupt-1";
    EXPECT_EQ(FileText(aside), garbage);
    ASSERT_EQ(temp.Capture().Lines().size(), 1u);
    EXPECT_THAT(temp.Capture().Lines()[0], StartsWith("[storage] " + file.string()));
    EXPECT_THAT(temp.Capture().Lines()[0], HasSubstr(aside.string()));
    EXPECT_EQ(prefs.GetInt("BallCount", 2), 2);
    // The fresh file that took the bad one's place must accept and return values.
    prefs.SetInt("BallCount", 3);
    EXPECT_EQ(prefs.GetInt("BallCount", 2), 3);
}

TEST(PreferenceStoreRecovery, ASecondBadFileDoesNotReplaceTheFirstOneKeptAside) {
    TempStorage temp;
    const fs::path file = temp.Root() / "prefs-bad.sqlite";
    WriteRandomBytes(file, 4096);
    { storage::PreferenceStore first(file, temp.Log()); }
    // The first store has closed by now, having moved the random bytes aside. Their copy is
    // remembered here to show later that the second recovery left it alone.
    const std::string firstAside = FileText(fs::path(file) += ".corrupt-1");
    // Overwrites the fresh database with text that begins almost like a real one: SQLite's header
    // has a nul after the 3, where this has a space. The next free number, 2, must then be used
    // for it.
    std::ofstream(file, std::ios::binary) << "SQLite format 3 but not really";

    storage::PreferenceStore second(file, temp.Log());

    EXPECT_EQ(FileText(fs::path(file) += ".corrupt-1"), firstAside);
    EXPECT_EQ(FileText(fs::path(file) += ".corrupt-2"), "SQLite format 3 but not really");
    EXPECT_EQ(temp.Capture().CountStartingWith("[storage] "), 2);
}

// A folder stands where the file should be. It is moved aside as it is, which frees the name for a
// new database.
TEST(PreferenceStoreRecovery, APathThatCannotBeReadAsAFileIsMovedAside) {
    TempStorage temp;
    const fs::path file = temp.Root() / "folder.sqlite";
    fs::create_directory(file);

    storage::PreferenceStore prefs(file, temp.Log());

    EXPECT_TRUE(fs::is_directory(fs::path(file) += ".corrupt-1"));
    EXPECT_EQ(temp.Capture().CountStartingWith("[storage] "), 1);
    EXPECT_TRUE(prefs.SetString("LevelData", "x"));
    EXPECT_EQ(prefs.GetString("LevelData"), "x");
}

TEST(PreferenceStoreRecovery, AValidDatabaseOpensWithoutAWord) {
    TempStorage temp;
    const fs::path file = temp.Root() / "again.sqlite";
    { storage::PreferenceStore(file, temp.Log()).SetInt("FirstStart", 1); }
    // The store above was a temporary, closed at the end of its statement, so this one opens a
    // finished file and must neither log a line nor set anything aside.
    storage::PreferenceStore prefs(file, temp.Log());
    EXPECT_EQ(prefs.GetInt("FirstStart"), 1);
    EXPECT_TRUE(temp.Capture().Lines().empty());
    EXPECT_FALSE(fs::exists(fs::path(file) += ".corrupt-1"));
}

}  // namespace
