/*
 * Tests how the path of the data folder is chosen, how the folder is opened and locked, and how
 * whole files are written, read and set aside in it. Most tests share a fixture with a temporary
 * folder, an opened DataFolder and a log whose lines are captured, so they can check what was
 * reported as well as what was done. Where a second copy of the game or a killed run is needed, a
 * real child process plays it, and messages over its link fix the order of events between the two.
 */
#include <fcntl.h>
#include <gmock/gmock.h>
#include <grp.h>
#include <gtest/gtest.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "ChildProcess.h"
#include "FileCalls.h"
#include "TempStorage.h"
#include "platform/storage/DataFolder.h"
#include "platform/storage/DataFolderPath.h"
#include "platform/storage/FolderLock.h"

namespace {

namespace fs = std::filesystem;
using ::testing::AllOf;
using ::testing::HasSubstr;
using ::testing::StartsWith;

// A set, because a directory is listed in no particular order; two snapshots of the same names
// then compare equal.
std::set<std::string> FolderContents(const fs::path& folder) {
    std::set<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder))
        names.insert(entry.path().filename().string());
    return names;
}

// What another process finds when it tries the folder's lock: "locked" or "free".
std::string LockSeenFromAnotherProcess(const fs::path& folder) {
    ChildProcess child([&](const ChildProcess::Link& link) {
        // The folder is opened anew here. A descriptor inherited from the parent would share the
        // parent's lock, and flock on it would succeed even while the parent holds the folder.
        // LOCK_NB makes a held lock answer at once instead of waiting. A failed open also reports
        // "locked", so "free" always means the lock was really taken.
        const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY);
        link.Send(fd >= 0 && ::flock(fd, LOCK_EX | LOCK_NB) == 0 ? "free" : "locked");
    });
    return child.Receive().value_or("no answer");
}

// The number of a process that has ended, for files that name their writer.
pid_t EndedProcess() {
    const pid_t child = ::fork();
    // _exit ends the child without running exit handlers or flushing buffers it has copied from
    // the test program.
    if (child == 0) ::_exit(0);
    // Waiting also reaps the child. Until then it would be a zombie, whose number still counts as
    // an existing process.
    int status = 0;
    ::waitpid(child, &status, 0);
    return child;
}

// The returned function keeps its own copy of the map, so it may outlive the argument. A variable
// that is absent gives nullopt, while one set to "" gives an empty string; the path cases below
// need both.
storage::Environment EnvironmentOf(std::map<std::string, std::string> variables) {
    return [variables](const char* name) -> std::optional<std::string> {
        auto found = variables.find(name);
        if (found == variables.end()) return std::nullopt;
        return found->second;
    };
}

TEST(DataFolderPath, TakesTheFirstPlaceThatIsSet) {
    const std::map<std::string, std::string> all = {
        {"BALLRACE_DATA_DIR", "/env"}, {"XDG_DATA_HOME", "/xdg"}, {"HOME", "/home/p"}};
    // The order is flag, BALLRACE_DATA_DIR, XDG_DATA_HOME, HOME, and an empty value counts as not
    // set. The first two are taken as they stand, while the last two are base folders: "/xdg"
    // becomes "/xdg/ballrace" and "/home/p" becomes "/home/p/.local/share/ballrace".
    const struct {
        std::optional<std::string> flag;
        std::map<std::string, std::string> environment;
        const char* expected;
    } cases[] = {
        {"/flag", all, "/flag"},
        {std::nullopt, all, "/env"},
        {"", all, "/env"},
        {std::nullopt, {{"XDG_DATA_HOME", "/xdg"}, {"HOME", "/home/p"}}, "/xdg/ballrace"},
        {std::nullopt,
         {{"BALLRACE_DATA_DIR", ""}, {"XDG_DATA_HOME", ""}, {"HOME", "/home/p"}},
         "/home/p/.local/share/ballrace"},
    };
    for (const auto& c : cases) {
        const auto path = storage::ResolveDataFolderPath(c.flag, EnvironmentOf(c.environment));
        ASSERT_TRUE(path);
        EXPECT_EQ(path->string(), c.expected);
    }
    // With nothing set there is no path at all, rather than some default such as the working
    // directory.
    EXPECT_FALSE(storage::ResolveDataFolderPath(std::nullopt, EnvironmentOf({})));
}

class DataFolderTest : public ::testing::Test {
protected:
    TempStorage temp;
    // Initialised from temp, so temp has to stay declared above it.
    storage::DataFolder& folder = temp.Folder();
};

TEST_F(DataFolderTest, OpenCreatesTheFolderAndJoinsWithTheSeparator) {
    const fs::path nested = temp.Root() / "a" / "b";
    // Neither a nor b exists yet, so Open has to make the parents too. The extra slash at the end
    // must not survive into PathText, or Join would put two separators in a row.
    auto opened = storage::DataFolder::Open(nested.string() + "/", temp.Log());
    ASSERT_TRUE(opened) << opened.ErrorMessage();
    EXPECT_TRUE(fs::is_directory(nested));
    EXPECT_EQ(opened->PathText(), nested.string());
    EXPECT_EQ(opened->Join("GameData.txt"), nested.string() + "/GameData.txt");
}

TEST_F(DataFolderTest, AFolderThatCannotBeMadeIsAnErrorNamingIt) {
    std::ofstream(temp.Root() / "plain-file") << "x";
    // A path below a regular file cannot be created by any user, so this fails for root as well,
    // unlike a folder that merely lacks write permission.
    const fs::path inside = temp.Root() / "plain-file" / "saves";
    auto opened = storage::DataFolder::Open(inside, temp.Log());
    ASSERT_FALSE(opened);
    EXPECT_THAT(opened.ErrorMessage(), HasSubstr(inside.string()));
}

// Root writes into read-only folders, so as root the folder is opened by a child process that
// has become a player who is not (nobody, 65534).
TEST_F(DataFolderTest, AReadOnlyFolderIsAnErrorNamingIt) {
    const bool root = ::geteuid() == 0;
    const uid_t player = root ? 65534 : ::geteuid();
    const fs::path locked = temp.Root() / "locked";
    fs::create_directory(locked);
    if (root) {
        // The player is neither owner nor group of the temporary root, so it needs the execute bit
        // for others to pass through to the folder inside.
        fs::permissions(temp.Root(), fs::perms::owner_all | fs::perms::others_exec);
        ASSERT_EQ(::chown(locked.c_str(), player, player), 0);
    }
    // Read and execute let the owner open and enter the folder; only writing is refused, which is
    // the failure wanted here.
    fs::permissions(locked, fs::perms::owner_read | fs::perms::owner_exec);
    ChildProcess opener([&](const ChildProcess::Link& link) {
        // The user id is given up last, since without root's rights the process could no longer
        // change its groups.
        if (root && (::setgroups(0, nullptr) != 0 || ::setresgid(player, player, player) != 0 ||
                     ::setresuid(player, player, player) != 0)) {
            link.Send("cannot become the player");
            return;
        }
        engine::Log log;
        auto opened = storage::DataFolder::Open(locked, log);
        link.Send(opened ? "opened" : opened.ErrorMessage());
    });
    const std::string answer = opener.Receive().value_or("no answer");
    fs::permissions(locked, fs::perms::owner_all);
    if (answer == "cannot become the player") GTEST_SKIP() << answer;
    EXPECT_THAT(answer, AllOf(StartsWith("cannot write to the data folder " + locked.string()),
                              HasSubstr("Permission denied")));
}

TEST_F(DataFolderTest, WritesReadsAndDeletesWholeFiles) {
    EXPECT_FALSE(folder.Exists("GameData.txt"));
    ASSERT_TRUE(folder.WriteAllText("GameData.txt", "{\"money\":10}"));
    EXPECT_TRUE(folder.Exists("GameData.txt"));
    // Replaces twelve bytes with two. If the old tail were left in place, the next read would
    // return more than "{}".
    ASSERT_TRUE(folder.WriteAllText("GameData.txt", "{}"));
    EXPECT_EQ(folder.ReadAllText("GameData.txt"), "{}");
    EXPECT_TRUE(folder.Delete("GameData.txt"));
    EXPECT_FALSE(folder.Exists("GameData.txt"));
    EXPECT_TRUE(folder.Delete("GameData.txt"));  // already gone is no error
    EXPECT_TRUE(temp.Capture().Lines().empty());
    // Nothing of the writes is left beside the file.
    for (const auto& entry : fs::directory_iterator(temp.Root()))
        EXPECT_THAT(entry.path().filename().string(), StartsWith("prefs.sqlite"));
}

TEST_F(DataFolderTest, AFolderIsNoFileAndFailuresAreLogged) {
    fs::create_directory(temp.Root() / "GameData.txt");
    EXPECT_FALSE(folder.Exists("GameData.txt"));
    EXPECT_FALSE(folder.ReadAllText("missing.txt"));
    EXPECT_FALSE(folder.WriteAllText("GameData.txt", "{}"));
    // Two lines for three failed calls: Exists answers false without logging, and the read and the
    // write report in the order they were made.
    ASSERT_EQ(temp.Capture().Lines().size(), 2u);
    EXPECT_THAT(temp.Capture().Lines()[0],
                StartsWith("[storage] cannot read " + folder.Join("missing.txt")));
    EXPECT_EQ(temp.Capture().Lines()[1], "[storage] cannot write " + folder.Join("GameData.txt") +
                                             ": it is a folder, not a regular file");
}

// A FIFO where a save belongs would hold the game at its first read or write for ever, deaf to
// SIGTERM; it is named in one line and left where it is.
TEST_F(DataFolderTest, AFifoInASavesPlaceIsNeitherWaitedForNorReplaced) {
    const fs::path fifo = temp.Root() / "GameData.txt";
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0644), 0);
    // A FIFO has a name in the folder but is no regular file, so it does not count as an existing
    // save.
    EXPECT_FALSE(folder.Exists("GameData.txt"));
    EXPECT_FALSE(folder.ReadAllText("GameData.txt"));
    EXPECT_FALSE(folder.WriteAllText("GameData.txt", "{}"));
    EXPECT_EQ(
        temp.Capture().Lines(),
        (std::vector<std::string>{
            "[storage] cannot read " + fifo.string() + ": it is a FIFO, not a regular file",
            "[storage] cannot write " + fifo.string() + ": it is a FIFO, not a regular file"}));
    EXPECT_TRUE(fs::is_fifo(fifo));
}

TEST_F(DataFolderTest, OpenRemovesTheUnfinishedWritesOfAKilledRun) {
    const fs::path earlier = temp.Root() / "earlier";
    fs::create_directory(earlier);
    // The number after ".partial-" is the writer's process id. As that process has ended, nobody
    // can finish this file and Open may remove it.
    const std::string leftover = ".partial-" + std::to_string(EndedProcess()) + "-0-GameData.txt";
    std::ofstream(earlier / leftover) << "{\"mon";
    std::ofstream(earlier / "GameData.txt") << "{}";
    auto reopened = storage::DataFolder::Open(earlier, temp.Log());
    ASSERT_TRUE(reopened);
    EXPECT_FALSE(fs::exists(earlier / leftover));
    EXPECT_TRUE(reopened->Exists("GameData.txt"));
    EXPECT_EQ(temp.Capture().CountStartingWith("[storage] removed "), 1);
}

// Two copies started at the same instant: the one that finds the folder free must not take
// what the other is writing for a dead run's leftover.
TEST_F(DataFolderTest, AnUnfinishedWriteOfARunningProcessIsKept) {
    const fs::path racing = temp.Root() / "racing";
    fs::create_directory(racing);
    // The child only puts a file in the folder and never opens it as a DataFolder, so the lock is
    // free. What protects the file is that the process named in it is still running; the child
    // waits in Receive to stay so.
    ChildProcess other([&](const ChildProcess::Link& link) {
        std::ofstream(racing / (".partial-" + std::to_string(::getpid()) + "-probe")).close();
        link.Send("probing");
        (void)link.Receive();
    });
    ASSERT_EQ(other.Receive(), "probing");
    // The child's file is the only entry so far, so the first one listed is it.
    const std::string probe = fs::directory_iterator(racing)->path().filename().string();

    // This opening is closed again at the end of the statement, so the Open further down starts
    // afresh and looks for leftovers once more.
    ASSERT_TRUE(storage::DataFolder::Open(racing, temp.Log()));
    EXPECT_TRUE(fs::exists(racing / probe));
    EXPECT_EQ(temp.Capture().CountStartingWith("[storage] removed "), 0);

    // From here the same file name belongs to an ended process, which turns it into a leftover.
    other.Finish();
    ASSERT_TRUE(storage::DataFolder::Open(racing, temp.Log()));
    EXPECT_FALSE(fs::exists(racing / probe));
}

// A second copy of the game must neither write beside the first nor take its half-written
// files for a dead run's leftovers.
TEST_F(DataFolderTest, AnotherCopyOfTheGameKeepsThisOneOffTheFolder) {
    const fs::path shared = temp.Root() / "shared";
    std::string unfinished;
    ChildProcess firstCopy([&](const ChildProcess::Link& link) {
        engine::Log log;
        auto folder = storage::DataFolder::Open(shared, log);
        const std::string name = ".partial-" + std::to_string(::getpid()) + "-0-GameData.txt";
        std::ofstream(shared / name) << "{\"money\":";
        // Sends either the file name or the reason the folder did not open, so that a failure in
        // the child shows up in the parent's assertion.
        link.Send(folder ? name : "not open: " + folder.ErrorMessage());
        (void)link.Receive();
    });
    unfinished = firstCopy.Receive().value_or("no answer");
    ASSERT_THAT(unfinished, StartsWith(".partial-"));
    // Taken before the refused opening, to prove that it neither added nor removed anything.
    const auto before = FolderContents(shared);

    auto refused = storage::DataFolder::Open(shared, temp.Log());

    ASSERT_FALSE(refused);
    EXPECT_EQ(refused.ErrorMessage(),
              "another copy of the game is using the data folder " + shared.string());
    EXPECT_EQ(FolderContents(shared), before) << "the copy kept out wrote in the folder";
    EXPECT_TRUE(temp.Capture().Lines().empty());

    // The system drops a process's lock when it ends. The next opening can therefore take the
    // folder, and it clears the file the first copy left unfinished.
    firstCopy.Finish();
    auto opened = storage::DataFolder::Open(shared, temp.Log());
    ASSERT_TRUE(opened) << opened.ErrorMessage();
    EXPECT_FALSE(fs::exists(shared / unfinished));
}

// Whatever is deleted inside the folder, the running copy keeps the second one out.
TEST_F(DataFolderTest, EmptyingTheFolderUnderARunningCopyLetsNoSecondCopyIn) {
    const fs::path shared = temp.Root() / "shared";
    ChildProcess firstCopy([&](const ChildProcess::Link& link) {
        engine::Log log;
        auto folder = storage::DataFolder::Open(shared, log);
        if (folder) folder->WriteAllText("GameData.txt", "{}");
        link.Send(folder ? "open" : folder.ErrorMessage());
        (void)link.Receive();
    });
    ASSERT_EQ(firstCopy.Receive(), "open");
    // Only the entries go, not the folder. The lock is held on the folder itself, so there is no
    // lock file among them whose loss would let a second copy in.
    for (const auto& entry : fs::directory_iterator(shared)) fs::remove_all(entry.path());

    auto refused = storage::DataFolder::Open(shared, temp.Log());

    ASSERT_FALSE(refused);
    EXPECT_EQ(refused.ErrorMessage(),
              "another copy of the game is using the data folder " + shared.string());
}

// A restart test keeps the first launch alive while the second opens the same folder.
TEST_F(DataFolderTest, OpeningsInOneProcessShareOneLockUntilTheLastCloses) {
    const fs::path folderPath = temp.Root() / "restarted";
    // Held in an optional so that each opening can be closed by hand, in a chosen order, with
    // reset.
    auto first = std::make_optional(storage::DataFolder::Open(folderPath, temp.Log()));
    ASSERT_TRUE(*first);
    std::ofstream(folderPath / ".partial-7-0-GameData.txt") << "in flight";
    auto second = std::make_optional(storage::DataFolder::Open(folderPath, temp.Log()));
    ASSERT_TRUE(*second) << (*second).ErrorMessage();
    // The first opening's write in flight is not the leftover of a dead run.
    EXPECT_TRUE(fs::exists(folderPath / ".partial-7-0-GameData.txt"));

    EXPECT_EQ(LockSeenFromAnotherProcess(folderPath), "locked");
    // Closing one of two openings must not release the lock the other still relies on; only the
    // second reset does.
    first.reset();
    EXPECT_EQ(LockSeenFromAnotherProcess(folderPath), "locked");
    second.reset();
    EXPECT_EQ(LockSeenFromAnotherProcess(folderPath), "free");
}

TEST_F(DataFolderTest, AFileLongerThanASaveCanBeIsSetAsideUnread) {
    const fs::path longest = temp.Root() / "LeaderBoardData.txt";
    const fs::path tooLong = temp.Root() / "GameData.txt";
    std::ofstream(longest).close();
    std::ofstream(tooLong).close();
    // Growing an empty file sets its size without writing the text. One file is exactly at the
    // limit and must still be read; the other is a single byte over.
    fs::resize_file(longest, storage::kMaxTextBytes);
    fs::resize_file(tooLong, storage::kMaxTextBytes + 1);

    const auto read = folder.ReadAllText("LeaderBoardData.txt");
    ASSERT_TRUE(read);
    EXPECT_EQ(read->size(), storage::kMaxTextBytes);
    EXPECT_FALSE(folder.ReadAllText("GameData.txt"));

    ASSERT_EQ(temp.Capture().Lines().size(), 1u);
    EXPECT_THAT(temp.Capture().Lines()[0], StartsWith("[storage] " + tooLong.string()));
    EXPECT_THAT(temp.Capture().Lines()[0], HasSubstr(tooLong.string() + ".unreadable"));
    EXPECT_FALSE(fs::exists(tooLong));
    // The full size shows that the file was moved aside whole, not cut down to the limit.
    EXPECT_EQ(fs::file_size(tooLong.string() + ".unreadable"), storage::kMaxTextBytes + 1);
}

TEST_F(DataFolderTest, AWholeFileWriteSyncsTheFileThenTheFolderThatNamesIt) {
    // Built in place because the watch cannot be copied: its listener holds a pointer to it.
    std::optional<SyncWatch> syncs(std::in_place);
    const bool written = folder.WriteAllText("GameData.txt", "{}");
    const std::vector<SyncWatch::Identity> synced = syncs->Synced();
    syncs.reset();

    ASSERT_TRUE(written);
    // Files are compared by device and inode, which a rename keeps, so a sync made under a
    // temporary name still counts as one of GameData.txt. The order matters too: were the folder
    // synced first, a power cut could leave the name on disk without its contents.
    EXPECT_EQ(synced, (std::vector{SyncWatch::Of(temp.Root() / "GameData.txt"),
                                   SyncWatch::Of(temp.Root())}));
}

// Replacing a file in place would let a reader catch it empty or half written.
TEST_F(DataFolderTest, AReaderNeverSeesHalfAFile) {
    // The texts differ in both letter and length, so a cut or mixed read equals neither: 60000
    // times 'a', for instance, is no whole file.
    const std::string a(100000, 'a');
    const std::string b(50000, 'b');
    ASSERT_TRUE(folder.WriteAllText("big.txt", a));
    const pid_t writer = fork();
    ASSERT_GE(writer, 0);
    if (writer == 0) {
        engine::Log log;
        auto own = storage::DataFolder::Open(temp.Root(), log);
        for (int i = 0; i < 60; ++i) own->WriteAllText("big.txt", i % 2 ? a : b);
        // Leaves at once, so that the child neither goes on to run the remaining tests nor
        // destroys the fixture it shares with the parent.
        _exit(0);
    }
    int torn = 0;
    for (int i = 0; i < 200; ++i) {
        const auto text = folder.ReadAllText("big.txt");
        // A failed read counts as torn as well, since replacing the file must leave no moment in
        // which it is missing.
        if (!text || (*text != a && *text != b)) ++torn;
    }
    int status = 0;
    waitpid(writer, &status, 0);
    EXPECT_EQ(torn, 0);
}

}  // namespace
