#include <iostream>
#include <memory>
#include <optional>
#include <random>

#include "app/BotPlayer.h"
#include "app/CommandLine.h"
#include "app/Game.h"
#include "app/HeadlessLoop.h"
#include "app/PlayerStanding.h"
#include "app/PreferenceListing.h"
#include "app/ProgressLine.h"
#include "app/RaceReport.h"
#include "app/ReplayRun.h"
#include "app/StopSignal.h"
#include "platform/core/Log.h"
#include "platform/storage/DataFolderPath.h"
#include "platform/window/WindowedRunner.h"
#include "scenes/GameContent.h"

namespace {

constexpr int kUsageOrContentError = 2;
constexpr int kUnusableDataFolder = 1;

// A run without --seed plays differently every time.
uint64_t SeedOf(const LaunchOptions& options) {
    if (options.seed) return *options.seed;
    std::random_device device;
    return (static_cast<uint64_t>(device()) << 32) ^ device();
}

int Fail(int exitCode, const std::string& line) {
    std::cerr << "error: " << line << "\n";
    return exitCode;
}

}  // namespace

int main(int argc, char** argv) {
    const ParsedCommandLine command = ParseCommandLine(argc, argv);
    if (command.exitCode) return *command.exitCode;
    const LaunchOptions& options = command.options;

    // The content comes first: a start that fails on it has touched nothing in the data folder.
    const storage::Result<GameContent> content = LoadGameContent(options.contentDir);
    if (!content) return Fail(kUsageOrContentError, content.ErrorMessage());
    if (options.replayFile) {
        auto recording = ReplayRun::Read(*options.replayFile, *content);
        if (!recording) return Fail(kUsageOrContentError, recording.ErrorMessage());
        return ReplayRun::Run(options, *content, std::move(*recording));
    }

    auto engine = std::make_unique<engine::Engine>();
    engine::Log& log = engine->GetLog();
    log.AddSink(std::make_unique<engine::ConsoleLogSink>());
    if (options.logFile) {
        auto& file = log.AddSink(std::make_unique<engine::FileLogSink>(*options.logFile));
        if (!file.IsOpen())
            return Fail(kUnusableDataFolder, "cannot write the log file " + *options.logFile);
    }

    const auto folder =
        storage::ResolveDataFolderPath(options.dataDir, storage::ProcessEnvironment);
    if (!folder) return Fail(kUnusableDataFolder, folder.ErrorMessage());
    const uint64_t seed = SeedOf(options);
    auto opened = Game::Open(*content, *folder, seed, std::move(engine),
                             DeveloperTools{.debugKeys = options.debugKeys});
    if (!opened) return Fail(kUnusableDataFolder, opened.ErrorMessage());
    Game& game = **opened;

    if (options.printPrefs) {
        std::cout << FormatPreferences(game.Saves().preferences.Entries());
        return 0;
    }

    // Made before the first race and gone before the game: they look at its engine.
    std::optional<RaceReport> report;
    if (options.report) report.emplace(game.Engine());
    std::optional<BotPlayer> bot;
    if (options.autoplay) bot.emplace(game.Engine(), *options.autoplay, seed);
    const auto racesPlayed = [&] {
        return bot && options.races && bot->RacesPlayed() >= *options.races;
    };
    const auto printReport = [&] {
        if (report && racesPlayed()) std::cout << report->Text(ReadPlayerStanding(game.Engine()));
    };

    if (!options.headless) {
        window::WindowedSettings settings;
        settings.speed = options.speed;
        settings.screenshotFile = options.screenshotFile;
        settings.screenshotAfterSeconds = options.screenshotAfter;
        settings.ui.contentFolder = options.contentDir;
        // The bot plays attract mode in the window, and stops it once it has played its races.
        settings.beforeFrame = [&] {
            if (!bot) return true;
            bot->Step();
            return !racesPlayed() && !bot->GaveUp();
        };
        window::WindowedRunner::OpenError error;
        std::unique_ptr<window::WindowedRunner> runner =
            window::WindowedRunner::Open(game.Engine(), settings, error);
        if (runner) {
            game.Launch();
            int exitCode = runner->Run();
            if (exitCode == 0 && bot && bot->GaveUp()) exitCode = HeadlessLoop::kBotGaveUpExitCode;
            runner.reset();
            printReport();
            return exitCode;
        }
        if (!error.noWindow) return Fail(1, error.message);
        // A picture needs the window: running headless instead would never take it.
        if (options.screenshotFile)
            return Fail(1, "no window can be opened here (" + error.message +
                               "): no screenshot can be taken");
        std::cerr << "no window can be opened here (" << error.message << "): running headless\n";
    }

    const std::unique_ptr<ProgressLine> progress = ProgressLine::OnTerminal();
    const StopSignal stop;
    game.PlaySilently();
    game.Launch();
    HeadlessLoop loop(game.Engine(), {.speed = options.speed, .races = options.races},
                      bot ? &*bot : nullptr, progress.get());
    const HeadlessLoop::Result result = loop.Run(stop);
    printReport();
    return result.exitCode;
}
