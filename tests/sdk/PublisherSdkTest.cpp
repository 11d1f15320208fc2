/*
 * Checks that a call on PublisherSdk comes out twice, as a readable log line and as a JSON line
 * given to its event sink. The fixture tests write real files through EventFileSink, in a folder
 * made before each test and removed after it. The last test uses the recording sink, which hands
 * the lines back without touching the disk.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "TestEngine.h"
#include "platform/sdk/EventFileSink.h"
#include "platform/sdk/PublisherSdk.h"
#include "platform/sdk/RecordingEventSink.h"
#include "platform/storage/DataFolder.h"

namespace fs = std::filesystem;

namespace {

// Returns the lines without their line ends; a file that cannot be opened gives an empty list.
std::vector<std::string> ReadLines(const fs::path& file) {
    std::vector<std::string> lines;
    std::ifstream in(file);
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

struct SdkFolder : ::testing::Test {
    TestEngine t;
    // The process id keeps test programs running at the same moment out of each other's folder.
    fs::path folder =
        fs::path(::testing::TempDir()) / ("ballrace-sdk-" + std::to_string(::getpid()));

    SdkFolder() {
        // Clears what an aborted run with the same process id may have left, since events are
        // appended and old lines would upset the comparison.
        fs::remove_all(folder);
        fs::create_directories(folder);
    }
    ~SdkFolder() override { fs::remove_all(folder); }
};

}  // namespace

TEST_F(SdkFolder, EachCallWritesOneLogLineAndAppendsOneJsonLine) {
    auto opened = storage::DataFolder::Open(folder, t.engine.GetLog());
    ASSERT_TRUE(opened);
    // A file from an earlier launch keeps its lines.
    std::ofstream(folder / "events.jsonl") << "{\"event\":\"gameStarted\",\"level\":1}\n";

    auto& sdk = t.engine.AddService(std::make_unique<sdk::PublisherSdk>(
        t.engine.GetLog(), std::make_unique<sdk::EventFileSink>(*opened, t.engine.GetLog())));
    sdk.GameStarted(2);
    sdk.GameFinished(true, 350);
    sdk.GameFinished(false, 0);

    // Compares addresses, to show that the engine hands out the very object added above and not
    // another.
    EXPECT_EQ(&t.engine.Service<sdk::PublisherSdk>(), &sdk);
    EXPECT_EQ(t.log.Lines(),
              (std::vector<std::string>{"[sdk] game started: level 2",
                                        "[sdk] game finished: level complete true, score 350",
                                        "[sdk] game finished: level complete false, score 0"}));
    EXPECT_EQ(
        ReadLines(folder / "events.jsonl"),
        (std::vector<std::string>{
            "{\"event\":\"gameStarted\",\"level\":1}", "{\"event\":\"gameStarted\",\"level\":2}",
            "{\"event\":\"gameFinished\",\"levelComplete\":true,\"score\":350}",
            "{\"event\":\"gameFinished\",\"levelComplete\":false,\"score\":0}"}));
}

TEST_F(SdkFolder, AFileThatCannotBeWrittenIsReportedOnceAndTheGameGoesOn) {
    // A folder where the file should be: no write can succeed, whoever runs the test.
    fs::create_directories(folder / "events.jsonl");
    sdk::PublisherSdk sdk(t.engine.GetLog(), std::make_unique<sdk::EventFileSink>(
                                                 folder / "events.jsonl", t.engine.GetLog()));
    sdk.GameStarted(1);
    sdk.GameFinished(true, 10);
    // Both calls fail to write, but one report is expected. The two game lines show that logging
    // does not depend on the file.
    EXPECT_EQ(t.log.CountStartingWith("[sdk] cannot append to "), 1);
    EXPECT_EQ(t.log.CountStartingWith("[sdk] game "), 2);
}

TEST(PublisherSdk, RecordingInstallServesCallersWithoutFiles) {
    TestEngine t;
    sdk::RecordingEventSink& events = sdk::InstallRecordingSdk(t.engine);
    // A negative level is passed on as it is, which shows that the SDK does no range check.
    t.engine.Service<sdk::PublisherSdk>().GameStarted(-7);
    EXPECT_EQ(events.Lines(), std::vector<std::string>{"{\"event\":\"gameStarted\",\"level\":-7}"});
}
