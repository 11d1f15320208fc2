#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "SaveFolder.h"
#include "SmallDisk.h"
#include "app/BotPlayer.h"
#include "app/Game.h"
#include "platform/core/HeadlessRunner.h"
#include "platform/sdk/EventFileSink.h"
#include "support/TestContent.h"

// Three hundred races on a disk of two or three megabytes, as a player with little room left
// plays them: every save of every race reaches the file, and so does every event.
namespace {

namespace fs = std::filesystem;

constexpr int kRaces = 300;
constexpr uint64_t kSeed = 11;
// Game time runs twenty times faster than a frame's: the same races in fewer frames.
constexpr double kSpeed = 20.0;

// Engine lines of our own but the publisher's two a race: a save that failed, an event lost.
class TroubleSink final : public engine::LogSink {
public:
    void Write(std::string_view line) override {
        if (line.starts_with("[") && !line.starts_with("[sdk] game ")) lines.emplace_back(line);
    }
    std::vector<std::string> lines;
};

int CountLines(const fs::path& file, std::string_view part) {
    std::ifstream in(file);
    int count = 0;
    for (std::string line; std::getline(in, line);) count += line.find(part) != std::string::npos;
    return count;
}

class SmallDiskRaces : public ::testing::TestWithParam<const char*> {};

TEST_P(SmallDiskRaces, SaveToTheEnd) {
    const SaveFolder root;
    const SmallDisk disk(root.Root() / "disk", GetParam());
    if (!disk.Mounted()) GTEST_SKIP() << disk.Why();
    const fs::path folder = disk.Root() / "saves";
    auto engine = std::make_unique<engine::Engine>();
    TroubleSink& trouble = engine->GetLog().AddSink(std::make_unique<TroubleSink>());
    const GameContent content = TestContent();
    auto opened = Game::Open(content, folder, kSeed, std::move(engine));
    ASSERT_TRUE(opened) << opened.ErrorMessage();
    Game& game = **opened;
    game.PlaySilently();
    game.Launch();
    BotPlayer bot(game.Engine(), BotPolicy::Idle, kSeed);
    engine::HeadlessRunner runner(game.Engine(), kSpeed);
    while (bot.RacesPlayed() < kRaces && !bot.GaveUp()) {
        bot.Step();
        runner.StepFrame();
    }
    ASSERT_EQ(bot.RacesPlayed(), kRaces);

    // What the game holds at the end, and what a later start reads from the disk.
    const auto played = game.Saves().preferences.Entries();
    EXPECT_EQ(game.Saves().preferences.Close(), std::nullopt);
    engine::Log log;
    EXPECT_EQ(storage::PreferenceStore(folder / storage::PreferenceStore::kFileName, log).Entries(),
              played);
    EXPECT_EQ(CountLines(folder / sdk::kEventsFileName, "\"gameFinished\""), kRaces);
    for (const std::string& line : trouble.lines) ADD_FAILURE() << line;
}

INSTANTIATE_TEST_SUITE_P(Megabytes, SmallDiskRaces, ::testing::Values("2m", "3m"));

}  // namespace
