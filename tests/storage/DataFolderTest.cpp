#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <string>

#include "platform/storage/DataFolder.h"
#include "platform/storage/DataFolderPath.h"
#include "TempStorage.h"

namespace {

namespace fs = std::filesystem;
using ::testing::HasSubstr;
using ::testing::StartsWith;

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
    EXPECT_FALSE(storage::ResolveDataFolderPath(std::nullopt, EnvironmentOf({})));
}

class DataFolderTest : public ::testing::Test {
protected:
    TempStorage temp;
    storage::DataFolder& folder = temp.Folder();
};

TEST_F(DataFolderTest, OpenCreatesTheFolderAndJoinsWithTheSeparator) {
    const fs::path nested = temp.Root() / "a" / "b";
    auto opened = storage::DataFolder::Open(nested.string() + "/", temp.Log());
    ASSERT_TRUE(opened) << opened.ErrorMessage();
    EXPECT_TRUE(fs::is_directory(nested));
    EXPECT_EQ(opened->PathText(), nested.string());
    EXPECT_EQ(opened->Join("GameData.txt"), nested.string() + "/GameData.txt");
}

TEST_F(DataFolderTest, AFolderThatCannotBeMadeIsAnErrorNamingIt) {
    std::ofstream(temp.Root() / "plain-file") << "x";
    const fs::path inside = temp.Root() / "plain-file" / "saves";
    auto opened = storage::DataFolder::Open(inside, temp.Log());
    ASSERT_FALSE(opened);
    EXPECT_THAT(opened.ErrorMessage(), HasSubstr(inside.string()));
}

TEST_F(DataFolderTest, AReadOnlyFolderIsAnErrorNamingIt) {
    if (geteuid() == 0) GTEST_SKIP() << "root writes into read-only folders";
    const fs::path locked = temp.Root() / "locked";
    fs::create_directory(locked);
    fs::permissions(locked, fs::perms::owner_read | fs::perms::owner_exec);
    auto opened = storage::DataFolder::Open(locked, temp.Log());
    fs::permissions(locked, fs::perms::owner_all);
    ASSERT_FALSE(opened);
    EXPECT_THAT(opened.ErrorMessage(), HasSubstr(locked.string()));
}

TEST_F(DataFolderTest, WritesReadsAndDeletesWholeFiles) {
    EXPECT_FALSE(folder.Exists("GameData.txt"));
    ASSERT_TRUE(folder.WriteAllText("GameData.txt", "{\"money\":10}"));
    EXPECT_TRUE(folder.Exists("GameData.txt"));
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
    ASSERT_EQ(temp.Capture().Lines().size(), 2u);
    EXPECT_THAT(temp.Capture().Lines()[0],
                StartsWith("[storage] cannot read " + folder.Join("missing.txt")));
    EXPECT_THAT(temp.Capture().Lines()[1],
                StartsWith("[storage] cannot write " + folder.Join("GameData.txt")));
}

TEST_F(DataFolderTest, OpenRemovesTheUnfinishedWritesOfAKilledRun) {
    std::ofstream(temp.Root() / ".partial-4242-0-GameData.txt") << "{\"mon";
    std::ofstream(temp.Root() / "GameData.txt") << "{}";
    auto reopened = storage::DataFolder::Open(temp.Root(), temp.Log());
    ASSERT_TRUE(reopened);
    EXPECT_FALSE(fs::exists(temp.Root() / ".partial-4242-0-GameData.txt"));
    EXPECT_TRUE(reopened->Exists("GameData.txt"));
    EXPECT_EQ(temp.Capture().CountStartingWith("[storage] removed "), 1);
}

// Replacing a file in place would let a reader catch it empty or half written.
TEST_F(DataFolderTest, AReaderNeverSeesHalfAFile) {
    const std::string a(100000, 'a');
    const std::string b(50000, 'b');
    ASSERT_TRUE(folder.WriteAllText("big.txt", a));
    const pid_t writer = fork();
    ASSERT_GE(writer, 0);
    if (writer == 0) {
        engine::Log log;
        auto own = storage::DataFolder::Open(temp.Root(), log);
        for (int i = 0; i < 60; ++i) own->WriteAllText("big.txt", i % 2 ? a : b);
        _exit(0);
    }
    int torn = 0;
    for (int i = 0; i < 200; ++i) {
        const auto text = folder.ReadAllText("big.txt");
        if (!text || (*text != a && *text != b)) ++torn;
    }
    int status = 0;
    waitpid(writer, &status, 0);
    EXPECT_EQ(torn, 0);
}

}  // namespace
