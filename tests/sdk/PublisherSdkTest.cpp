#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "SmallDisk.h"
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

// A FIFO where the events file belongs, with a reader on it: the game neither waits on it nor
// writes into it.
TEST_F(SdkFolder, AFifoInTheFilesPlaceIsNamedOnceAndNeverWritten) {
    const fs::path fifo = folder / "events.jsonl";
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0644), 0);
    const int reader = ::open(fifo.c_str(), O_RDONLY | O_NONBLOCK);
    ASSERT_GE(reader, 0);
    sdk::PublisherSdk sdk(t.engine.GetLog(),
                          std::make_unique<sdk::EventFileSink>(fifo, t.engine.GetLog()));
    sdk.GameStarted(1);
    sdk.GameFinished(true, 10);

    EXPECT_EQ(t.log.Count("[sdk] cannot append to " + fifo.string() +
                          " (it is a FIFO, not a regular file): events are not kept"),
              1);
    char byte = 0;
    EXPECT_LE(::read(reader, &byte, 1), 0) << "an event went into the FIFO";
    ::close(reader);
}

// A line cut short (a run killed in its write, an older version on a full disk) stays a line
// of its own: the next event is whole on the line after it.
TEST_F(SdkFolder, AnEventAfterALineCutShortStartsALineOfItsOwn) {
    std::ofstream(folder / "events.jsonl")
        << "{\"event\":\"gameStarted\",\"level\":1}\n{\"event\":\"ga";
    sdk::EventFileSink sink(folder / "events.jsonl", t.engine.GetLog());
    sink.Append("{\"event\":\"gameFinished\"}");
    EXPECT_EQ(ReadLines(folder / "events.jsonl"),
              (std::vector<std::string>{"{\"event\":\"gameStarted\",\"level\":1}",
                                        "{\"event\":\"ga", "{\"event\":\"gameFinished\"}"}));
}

// The disk fills in the middle of an event's line: the part written is taken back, and the
// next event, once there is room, is a whole line after the last whole one.
TEST_F(SdkFolder, ADiskThatFillsInAnEventsLineKeepsTheFileToWholeLines) {
    const SmallDisk disk(folder / "disk", "1m");
    if (!disk.Mounted()) GTEST_SKIP() << disk.Why();
    const fs::path file = disk.Root() / "events.jsonl";
    // Whole lines up to a few bytes short of a page: the disk's last room lies in the file's own
    // last page, and an event's line is longer than that.
    const std::string earlier = std::string(4096 - 10 - 1, 'e') + "\n";
    std::ofstream(file) << earlier;
    disk.Fill();
    sdk::EventFileSink sink(file, t.engine.GetLog());

    sink.Append("{\"event\":\"gameFinished\",\"levelComplete\":true,\"score\":350}");

    EXPECT_EQ(fs::file_size(file), earlier.size());
    ASSERT_EQ(t.log.Lines().size(), 1u);
    EXPECT_EQ(t.log.Lines()[0], "[sdk] cannot append to " + file.string() +
                                    " (No space left on device): events are not kept");
    disk.MakeRoom();
    sink.Append("{\"event\":\"gameStarted\",\"level\":2}");
    EXPECT_EQ(ReadLines(file),
              (std::vector<std::string>{earlier.substr(0, earlier.size() - 1),
                                        "{\"event\":\"gameStarted\",\"level\":2}"}));
}

TEST(PublisherSdk, RecordingInstallServesCallersWithoutFiles) {
    TestEngine t;
    sdk::RecordingEventSink& events = sdk::InstallRecordingSdk(t.engine);
    // A negative level is passed on as it is, which shows that the SDK does no range check.
    t.engine.Service<sdk::PublisherSdk>().GameStarted(-7);
    EXPECT_EQ(events.Lines(), std::vector<std::string>{"{\"event\":\"gameStarted\",\"level\":-7}"});
}
