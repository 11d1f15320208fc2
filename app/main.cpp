#include <filesystem>
#include <iostream>
#include <memory>
#include <optional>
#include <random>
#include <system_error>

#include "app/BotPlayer.h"
#include "app/CommandLine.h"
#include "app/ContentFolder.h"
#include "app/Game.h"
#include "app/GameIcon.h"
#include "app/HeadlessLoop.h"
#include "app/JobProgress.h"
#include "app/JobRunner.h"
#include "app/PlayerStanding.h"
#include "app/PreferenceListing.h"
#include "app/ProgressLine.h"
#include "app/RaceReport.h"
#include "app/ReportOutputs.h"
#include "app/SaveTransfer.h"
#include "app/StandingsFile.h"
#include "app/StopSignal.h"
#include "app/WindowPlacementSave.h"
#include "contentreader/GameContent.h"
#include "platform/audio/AudioFileRecorder.h"
#include "platform/core/Log.h"
#include "platform/storage/DataFolderPath.h"
#include "platform/window/WindowedRunner.h"

namespace {

constexpr int kUsageOrContentError = 2;
constexpr int kUnusableDataFolder = 1;
// No window can be opened here, and nothing to do without one.
constexpr int kNoWindow = 4;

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
    const ReportOutputs reportOutputs{options.report, options.reportJsonFile,
                                      options.reportChartFile};

    if (!options.mergeReports.empty()) {
        const storage::Result<RaceTally> merged = MergeReportFiles(options.mergeReports);
        if (!merged) return Fail(kUsageOrContentError, merged.ErrorMessage());
        ReportOutputs printed = reportOutputs;
        printed.print = true;
        if (auto problem = PublishReport(*merged, printed, std::cout))
            return Fail(kUnusableDataFolder, *problem);
        return 0;
    }

    // The content comes first: a start that fails on it has touched nothing in the data folder.
    std::error_code noWorkingFolder;
    const storage::Result<std::filesystem::path> contentFolder =
        FindContentFolder(options.contentDir, ExecutablePath(argv[0]),
                          std::filesystem::current_path(noWorkingFolder));
    if (!contentFolder) return Fail(kUsageOrContentError, contentFolder.ErrorMessage());
    const storage::Result<GameContent> content = LoadGameContent(*contentFolder);
    if (!content) return Fail(kUsageOrContentError, content.ErrorMessage());

    if (options.jobs) return RunJobs(options, *contentFolder, SeedOf(options), reportOutputs);

    auto engine = std::make_unique<engine::Engine>();
    engine::Log& log = engine->GetLog();
    if (!options.quiet) log.AddSink(std::make_unique<engine::ConsoleLogSink>());
    if (options.logFile) {
        auto& file = log.AddSink(std::make_unique<engine::FileLogSink>(*options.logFile));
        if (!file.IsOpen())
            return Fail(kUnusableDataFolder, "cannot write the log file " + *options.logFile);
    }

    // In the window as headless, a recording takes the sound device's place; a file it cannot
    // make stops the start before the saves are opened.
    std::unique_ptr<audio::AudioFileRecorder> recording;
    audio::AudioFileRecorder* recorder = nullptr;
    if (options.recordAudioFile) {
        std::string error;
        recording = audio::AudioFileRecorder::Open(*options.recordAudioFile, error);
        if (!recording) return Fail(kUnusableDataFolder, error);
    }

    const auto folder =
        storage::ResolveDataFolderPath(options.dataDir, storage::ProcessEnvironment);
    if (!folder) return Fail(kUnusableDataFolder, folder.ErrorMessage());
    const uint64_t seed = SeedOf(options);
    auto opened = Game::Open(*content, *folder, seed, std::move(engine),
                             DeveloperTools{.debugKeys = options.debugKeys});
    if (!opened) return Fail(kUnusableDataFolder, opened.ErrorMessage());
    Game& game = **opened;
    // A store that stopped taking writes during the run may hold changes it could not write:
    // the run then fails, naming them, whatever else it would have answered.
    const auto saved = [&game](int exitCode) {
        if (std::optional<std::string> lost = game.Saves().preferences.Close())
            return Fail(kUnusableDataFolder, *lost);
        return exitCode;
    };

    if (options.exportSave)
        return saved(ExportSaves(game.Saves().storage, *options.exportSave, std::cout, std::cerr));
    if (options.importSave)
        return saved(ImportSaves(game.Saves().storage, *options.importSave, std::cout, std::cerr));
    if (options.printPrefs) {
        std::cout << FormatPreferences(game.Saves().preferences.Entries());
        return saved(0);
    }

    if (recording) recorder = &audio::InstallAudioFileRecorder(game.Engine(), std::move(recording));
    // The recording's one line, and the list of its sounds beside it.
    const auto reportRecording = [&] {
        if (!recorder) return;
        engine::Log& gameLog = game.Engine().GetLog();
        std::filesystem::path sheet = *options.recordAudioFile;
        sheet.replace_extension(".cues.tsv");
        std::string error;
        if (!recorder->WriteCueSheet(sheet, error)) gameLog.Write("[audio] " + error);
        gameLog.Write(audio::RecordingSummary(*recorder));
        gameLog.Flush();
    };

    // Made before the first race and gone before the game: they look at its engine.
    std::optional<RaceReport> report;
    if (reportOutputs.Any()) report.emplace(game.Engine());
    std::unique_ptr<StandingsFile> standings;
    if (options.standingsFile) {
        auto opened = StandingsFile::Open(game.Engine(), *options.standingsFile);
        if (!opened) return Fail(kUnusableDataFolder, opened.ErrorMessage());
        standings = std::move(*opened);
    }
    std::optional<BotPlayer> bot;
    if (options.autoplay) bot.emplace(game.Engine(), *options.autoplay, seed);
    const auto racesPlayed = [&] {
        return bot && options.races && bot->RacesPlayed() >= *options.races;
    };
    // The report of a run names its one player by the seed it played.
    const auto publishReport = [&](int exitCode) {
        if (exitCode != 0 || !report || !racesPlayed()) return exitCode;
        RaceTally tally = report->Tally();
        tally.players.push_back({seed, tally.races, ReadPlayerStanding(game.Engine())});
        if (auto problem = PublishReport(tally, reportOutputs, std::cout))
            return Fail(kUnusableDataFolder, *problem);
        return 0;
    };

    // SIGINT and SIGTERM stop a run at the end of the frame in progress, windowed or headless,
    // and the run answers 128 plus the signal, as a shell reports a process a signal ended.
    const StopSignal stop;
    if (!options.headless) {
        window::WindowedSettings settings;
        const storage::Storage& saves = game.Saves().storage;
        settings.window.placement = WindowPlacementSave::Load(saves);
        settings.window.iconPng = GameIconPng();
        settings.placementChanged = [&saves](const window::WindowPlacement& placement) {
            WindowPlacementSave::Save(saves, placement);
        };
        settings.speed = options.speed;
        settings.screenshotFile = options.screenshotFile;
        settings.screenshotAfterSeconds = options.screenshotAfter;
        settings.ui.contentFolder = contentFolder->string();
        // The bot plays attract mode in the window, and stops it once it has played its races.
        settings.beforeFrame = [&] {
            if (stop.Received()) return false;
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
            if (const int signal = stop.Received()) exitCode = 128 + signal;
            runner.reset();
            reportRecording();
            return saved(publishReport(exitCode));
        }
        if (!error.noWindow) return Fail(1, error.message);
        const std::string noWindow = "no window can be opened here (" + error.message + ")";
        // A picture needs the window: running headless instead would never take it.
        if (options.screenshotFile)
            return Fail(kNoWindow, noWindow + ": no screenshot can be taken");
        // Headless, nobody could click: only the bot can play on.
        if (!bot)
            return Fail(kNoWindow, noWindow +
                                       ": let the bot play headless with --headless --autoplay, "
                                       "or play under a virtual display: xvfb-run ./run.sh");
        std::cerr << noWindow << ": the bot plays on headless\n";
    }

    std::unique_ptr<RunProgress> progress = ProgressLine::OnTerminal();
    if (options.jobProgressFd) progress = std::make_unique<JobProgress>(*options.jobProgressFd);
    game.PlaySilently();
    game.Launch();
    HeadlessLoop loop(game.Engine(), {.speed = options.speed, .races = options.races},
                      bot ? &*bot : nullptr, progress.get());
    const HeadlessLoop::Result result = loop.Run(stop);
    reportRecording();
    return saved(publishReport(result.exitCode));
}
