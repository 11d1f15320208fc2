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
#include "app/ReplayRun.h"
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

// The exit codes the README lists: 0 for a run played to its end; 1 when the data folder, or a
// file the game was asked to write, cannot be used; 2 for a wrong flag or broken content; 3 when
// the bot gives up (HeadlessLoop::kBotGaveUpExitCode); 4 when no window can be opened; 128 plus
// the signal that stopped the run.
constexpr int kFileError = 1;
constexpr int kUsageOrContentError = 2;
constexpr int kNoWindow = 4;

// A run without --seed plays differently every time.
uint64_t SeedOf(const LaunchOptions& options) {
    if (options.seed) return *options.seed;
    std::random_device device;
    // Two 32-bit draws fill the upper and lower halves of the seed: 1 and 2 give 0x100000002.
    return (static_cast<uint64_t>(device()) << 32) ^ device();
}

int Fail(int exitCode, const std::string& line) {
    std::cerr << "error: " << line << "\n";
    return exitCode;
}

ReportOutputs ReportOutputsOf(const LaunchOptions& options) {
    return {options.report, options.reportJsonFile, options.reportChartFile};
}

// --merge-reports: the sum of the reports, printed and written, instead of a game.
int MergeReports(const LaunchOptions& options) {
    const storage::Result<RaceTally> merged = MergeReportFiles(options.mergeReports);
    if (!merged) return Fail(kUsageOrContentError, merged.ErrorMessage());
    ReportOutputs printed = ReportOutputsOf(options);
    printed.print = true;
    if (auto problem = PublishReport(*merged, printed, std::cout))
        return Fail(kFileError, *problem);
    return 0;
}

// The content folder and what it holds, read and checked before anything else, so that a start
// that fails on it has touched nothing in the data folder.
struct LoadedContent {
    std::filesystem::path folder;
    GameContent game;
};
storage::Result<LoadedContent> FindAndReadContent(const LaunchOptions& options, const char* argv0) {
    std::error_code noWorkingFolder;
    storage::Result<std::filesystem::path> folder = FindContentFolder(
        options.contentDir, ExecutablePath(argv0), std::filesystem::current_path(noWorkingFolder));
    if (!folder) return storage::Error{folder.ErrorMessage()};
    storage::Result<GameContent> content = LoadGameContent(*folder);
    if (!content) return storage::Error{content.ErrorMessage()};
    return LoadedContent{std::move(*folder), std::move(*content)};
}

// An engine whose debug log goes where the flags send it.
storage::Result<std::unique_ptr<engine::Engine>> EngineWithLog(const LaunchOptions& options) {
    auto engine = std::make_unique<engine::Engine>();
    engine::Log& log = engine->GetLog();
    if (!options.quiet) log.AddSink(std::make_unique<engine::ConsoleLogSink>());
    if (options.logFile) {
        auto& file = log.AddSink(std::make_unique<engine::FileLogSink>(*options.logFile));
        if (!file.IsOpen()) return storage::Error{"cannot write the log file " + *options.logFile};
    }
    return engine;
}

// A store that stopped taking writes during the run may hold changes it could not write: the
// run then fails, naming them, whatever else it would have answered.
int CloseSaves(Game& game, int exitCode) {
    if (std::optional<std::string> lost = game.Saves().preferences.Close())
        return Fail(kFileError, *lost);
    return exitCode;
}

// The runs that only move or show the saves, and play nothing.
std::optional<int> RunOnSaves(Game& game, const LaunchOptions& options) {
    if (options.exportSave)
        return ExportSaves(game.Saves().storage, *options.exportSave, std::cout, std::cerr);
    if (options.importSave)
        return ImportSaves(game.Saves().storage, *options.importSave, std::cout, std::cerr);
    if (options.printPrefs) {
        std::cout << FormatPreferences(game.Saves().preferences.Entries());
        return 0;
    }
    return std::nullopt;
}

// One game played, in the window or headless, from its first frame to its exit code, with what
// watches it: the recording of its sound, the race report, the standings file and the bot.
// Made before the first race and gone before the game, since they look at its engine.
class PlayedGame {
public:
    PlayedGame(Game& game, const LaunchOptions& options, uint64_t seed)
        : game_(game), options_(options), seed_(seed), outputs_(ReportOutputsOf(options)) {}

    // The watchers, before the first race: a standings file that cannot be made is an error.
    storage::Result<void> Watch(std::unique_ptr<audio::AudioFileRecorder> recording) {
        if (recording)
            recorder_ = &audio::InstallAudioFileRecorder(game_.Engine(), std::move(recording));
        if (outputs_.Any()) report_.emplace(game_.Engine());
        if (options_.standingsFile) {
            auto opened = StandingsFile::Open(game_.Engine(), *options_.standingsFile);
            if (!opened) return storage::Error{opened.ErrorMessage()};
            standings_ = std::move(*opened);
        }
        if (options_.autoplay) bot_.emplace(game_.Engine(), *options_.autoplay, seed_);
        return {};
    }

    // In the window; nothing when no window can be opened and the bot plays on headless.
    std::optional<int> InTheWindow(const std::filesystem::path& contentFolder) {
        window::WindowedRunner::OpenError error;
        std::unique_ptr<window::WindowedRunner> runner =
            window::WindowedRunner::Open(game_.Engine(), WindowSettings(contentFolder), error);
        if (!runner) return NoWindow(error.message);
        game_.Launch();
        int exitCode = runner->Run();
        if (exitCode == 0 && bot_ && bot_->GaveUp()) exitCode = HeadlessLoop::kBotGaveUpExitCode;
        if (const int signal = stop_.Received()) exitCode = 128 + signal;
        runner.reset();
        return Finish(exitCode);
    }

    int Headless() {
        std::unique_ptr<RunProgress> progress = ProgressLine::OnTerminal();
        if (options_.jobProgressFd)
            progress = std::make_unique<JobProgress>(*options_.jobProgressFd);
        game_.PlaySilently();
        game_.Launch();
        HeadlessLoop loop(game_.Engine(), {.speed = options_.speed, .races = options_.races},
                          bot_ ? &*bot_ : nullptr, progress.get());
        return Finish(loop.Run(stop_).exitCode);
    }

private:
    [[nodiscard]] bool RacesPlayed() const {
        return bot_ && options_.races && bot_->RacesPlayed() >= *options_.races;
    }

    window::WindowedSettings WindowSettings(const std::filesystem::path& contentFolder) {
        window::WindowedSettings settings;
        const storage::Storage& saves = game_.Saves().storage;
        settings.window.placement = WindowPlacementSave::Load(saves);
        settings.window.iconPng = GameIconPng();
        settings.placementChanged = [&saves](const window::WindowPlacement& placement) {
            WindowPlacementSave::Save(saves, placement);
        };
        settings.speed = options_.speed;
        settings.screenshotFile = options_.screenshotFile;
        settings.screenshotAfterSeconds = options_.screenshotAfter;
        settings.ui.contentFolder = contentFolder.string();
        // The bot plays attract mode in the window, and stops it once it has played its races.
        settings.beforeFrame = [this] {
            if (stop_.Received()) return false;
            if (!bot_) return true;
            bot_->Step();
            return !RacesPlayed() && !bot_->GaveUp();
        };
        return settings;
    }

    // A window that cannot be opened, or whose renderer does not build on its driver: the bot
    // plays on headless, and without one the run ends here.
    std::optional<int> NoWindow(const std::string& why) {
        const std::string noWindow = "no window can be opened here (" + why + ")";
        // A picture needs the window: running headless instead would never take it.
        if (options_.screenshotFile)
            return Fail(kNoWindow, noWindow + ": no screenshot can be taken");
        // Headless, nobody could click: only the bot can play on.
        if (!bot_)
            return Fail(kNoWindow, noWindow +
                                       ": let the bot play headless with --headless --autoplay, "
                                       "or play under a virtual display: xvfb-run ./run.sh");
        std::cerr << noWindow << ": the bot plays on headless\n";
        return std::nullopt;
    }

    // The recording's line and the list of its sounds, the report, and the saves closed.
    int Finish(int exitCode) {
        ReportRecording();
        return CloseSaves(game_, PublishReportOf(exitCode));
    }

    void ReportRecording() {
        if (!recorder_) return;
        engine::Log& log = game_.Engine().GetLog();
        std::filesystem::path sheet = *options_.recordAudioFile;
        sheet.replace_extension(".cues.tsv");
        std::string error;
        if (!recorder_->WriteCueSheet(sheet, error)) log.Write("[audio] " + error);
        log.Write(audio::RecordingSummary(*recorder_));
        log.Flush();
    }

    // The report of a run names its one player by the seed it played.
    int PublishReportOf(int exitCode) {
        if (exitCode != 0 || !report_ || !RacesPlayed()) return exitCode;
        RaceTally tally = report_->Tally();
        tally.players.push_back({seed_, tally.races, ReadPlayerStanding(game_.Engine())});
        if (auto problem = PublishReport(tally, outputs_, std::cout))
            return Fail(kFileError, *problem);
        return 0;
    }

    Game& game_;
    const LaunchOptions& options_;
    const uint64_t seed_;
    const ReportOutputs outputs_;
    // SIGINT and SIGTERM stop a run at the end of the frame in progress, windowed or headless,
    // and the run answers 128 plus the signal, as a shell reports a process a signal ended.
    const StopSignal stop_;
    audio::AudioFileRecorder* recorder_ = nullptr;
    std::optional<RaceReport> report_;
    std::unique_ptr<StandingsFile> standings_;
    std::optional<BotPlayer> bot_;
};

}  // namespace

int main(int argc, char** argv) {
    const ParsedCommandLine command = ParseCommandLine(argc, argv);
    if (command.exitCode) return *command.exitCode;
    const LaunchOptions& options = command.options;
    if (!options.mergeReports.empty()) return MergeReports(options);

    const storage::Result<LoadedContent> content = FindAndReadContent(options, argv[0]);
    if (!content) return Fail(kUsageOrContentError, content.ErrorMessage());
    if (options.replayFile) {
        auto recording = ReplayRun::Read(*options.replayFile, content->game);
        if (!recording) return Fail(kUsageOrContentError, recording.ErrorMessage());
        return ReplayRun::Run(options, content->folder, content->game, std::move(*recording));
    }
    if (options.jobs)
        return RunJobs(options, content->folder, SeedOf(options), ReportOutputsOf(options));

    storage::Result<std::unique_ptr<engine::Engine>> engine = EngineWithLog(options);
    if (!engine) return Fail(kFileError, engine.ErrorMessage());
    // In the window as headless, a recording takes the sound device's place; a file it cannot
    // make stops the start before the saves are opened.
    std::unique_ptr<audio::AudioFileRecorder> recording;
    if (options.recordAudioFile) {
        std::string error;
        recording = audio::AudioFileRecorder::Open(*options.recordAudioFile, error);
        if (!recording) return Fail(kFileError, error);
    }

    const auto folder =
        storage::ResolveDataFolderPath(options.dataDir, storage::ProcessEnvironment);
    if (!folder) return Fail(kFileError, folder.ErrorMessage());
    const uint64_t seed = SeedOf(options);
    auto opened = Game::Open(content->game, *folder, seed, std::move(*engine),
                             DeveloperTools{.debugKeys = options.debugKeys});
    if (!opened) return Fail(kFileError, opened.ErrorMessage());
    Game& game = **opened;
    if (const std::optional<int> exitCode = RunOnSaves(game, options))
        return CloseSaves(game, *exitCode);

    PlayedGame played(game, options, seed);
    if (storage::Result<void> watched = played.Watch(std::move(recording)); !watched)
        return Fail(kFileError, watched.ErrorMessage());
    if (!options.headless) {
        if (const std::optional<int> exitCode = played.InTheWindow(content->folder))
            return *exitCode;
    }
    return played.Headless();
}
