/*
 * Plays a recorded race back in its level scene, in a window or headless. Read checks the file and
 * that the content has its level, and Run then opens a game on a scratch folder, so the player's
 * saves stay out of it. In both modes the scene needs one frame before the replay can begin, and a
 * flag set by the replay's screen tells when it is over. A headless run ends by printing the
 * finishing order, which a windowed one does not.
 */
#include "app/ReplayRun.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <iostream>
#include <system_error>
#include <utility>

#include "app/CommandLine.h"
#include "app/Game.h"
#include "contentreader/ContentFile.h"
#include "contentreader/GameContent.h"
#include "flow/UIManager.h"
#include "platform/core/HeadlessRunner.h"
#include "platform/core/Numbers.h"
#include "platform/storage/ScratchFolder.h"
#include "platform/window/WindowedRunner.h"
#include "replay/RacePlayback.h"
#include "replay/RaceRecorder.h"
#include "replay/ReplayScreen.h"
#include "scenes/GameScenes.h"

namespace {

namespace fs = std::filesystem;

// One decimal is kept, so 12.34 becomes "12.3 s".
std::string Seconds(float seconds) {
    char text[32];
    std::snprintf(text, sizeof text, "%.1f s", seconds);
    return text;
}

// The level scene has started and the replay's screen with it: the replay goes on, without the
// level's bar and tutorial, which would speak of a game that is not being played.
ReplayScreen* BeginReplay(engine::Engine& engine, std::shared_ptr<const RaceRecording> recording,
                          bool& ended) {
    // Null when the scene has no replay screen, which also happens when this is called before the
    // scene's first frame; the callers report it as a level without a replay.
    ReplayScreen* screen = engine.FindFirstObjectOfType<ReplayScreen>();
    if (!screen) return nullptr;
    if (UIManager* flow = UIManager::Instance(engine).Get()) {
        flow->uIPanels.inGamePanel->SetActive(false);
        flow->uIPanels.tutorialPanel->SetActive(false);
    }
    // The pointer was passed by value, so the move leaves the caller's own copy intact for the
    // texts that follow. The flag is captured by reference and must live as long as the callback
    // can run.
    screen->Play(std::move(recording), [&ended] { ended = true; });
    return screen;
}

}  // namespace

storage::Result<std::shared_ptr<const RaceRecording>> ReplayRun::Read(const std::string& file,
                                                                      const GameContent& content) {
    const fs::path path(file);
    // No recording the game writes is longer; a longer file is not read at all.
    std::error_code ec;
    // Only a regular file is measured; a missing file or a folder goes on to ReadText, whose
    // message then gives the reason.
    if (fs::is_regular_file(path, ec) && fs::file_size(path, ec) > RaceRecorder::kMaxBytes) {
        return storage::Error{"cannot play the recording " + file + ": it is longer than the " +
                              std::to_string(RaceRecorder::kMaxBytes) +
                              " bytes a race recording may hold"};
    }
    const storage::Result<std::string> bytes =
        content::ReadText(path.parent_path(), path.filename().string());
    if (!bytes) return storage::Error{"cannot play the recording " + bytes.ErrorMessage()};
    storage::Result<RaceRecording> read = RaceRecording::FromBytes(*bytes);
    if (!read)
        return storage::Error{"cannot play the recording " + file + ": " + read.ErrorMessage()};
    bool known = false;
    // Levels count from 1, and the recording names its scene, so it is matched against the scene
    // name of each level. Without a match, Run would be asked to open a scene this content lacks.
    for (int level = 1; level <= content.levels.levelCount; ++level)
        known |= LevelSceneName(level) == read->LevelScene();
    if (!known) {
        return storage::Error{"cannot play the recording " + file + ": it is a race of " +
                              read->LevelScene() + ", which this content does not have"};
    }
    return std::shared_ptr<const RaceRecording>(std::make_shared<RaceRecording>(std::move(*read)));
}

std::string ReplayRun::FinishingOrder(const RaceRecording& recording,
                                      const std::vector<int>& finishers) {
    // Finishers and moments name a ball by its position in this list, and the lookups are not
    // range-checked, so `finishers` must come from playing this same recording.
    const std::vector<RaceRecording::Ball>& balls = recording.Balls();
    std::string text = "race " + std::to_string(recording.sequence) + " on " +
                       recording.LevelScene() + ", " + std::to_string(balls.size()) + " balls\n";
    for (size_t place = 0; place < finishers.size(); ++place)
        text += std::to_string(place + 1) + ". " +
                balls[static_cast<size_t>(finishers[place])].name + "\n";
    std::string lava;
    // Below zero means no finish seen yet, as a finish at step 0 would give 0 s. Only the first
    // Finish moment in the list sets it, and with none the photo finish line is left out.
    float firstFinish = -1.0f;
    for (const RaceRecording::Moment& moment : recording.Moments()) {
        if (moment.kind == RaceRecording::MomentKind::Finish && firstFinish < 0.0f)
            firstFinish = static_cast<float>(moment.step) * RaceRecording::kStepSeconds;
        if (moment.kind == RaceRecording::MomentKind::Lava)
            lava += (lava.empty() ? "" : ", ") + balls[static_cast<size_t>(moment.ball)].name;
    }
    if (!lava.empty()) text += "lost in lava: " + lava + "\n";
    if (firstFinish >= 0.0f) {
        // The replay holds the release for its lead, then runs at 1x up to the slow motion.
        const float from = RacePlayback::kLead + firstFinish - RacePlayback::kSlowMotionBefore;
        // The stretch of race around the finish takes longer to watch by the slow motion's factor:
        // were it 2 s of race at half speed, it would last 4 s.
        const float length = (RacePlayback::kSlowMotionBefore + RacePlayback::kSlowMotionAfter) /
                             RacePlayback::kSlowMotion;
        // The start is shown as 0.0 s at the least, while the end is counted from the start before
        // that limit.
        text += "photo finish at " + engine::FloatText(RacePlayback::kSlowMotion) +
                "x: " + Seconds(std::max(0.0f, from)) + " to " + Seconds(from + length) +
                " into the replay\n";
    }
    return text;
}

int ReplayRun::Run(const LaunchOptions& options, const std::filesystem::path& contentFolder,
                   const GameContent& content, std::shared_ptr<const RaceRecording> recording) {
    const storage::ScratchFolder scratch("ballrace-replay");
    if (scratch.Path().empty()) {
        std::cerr << "error: cannot make a data folder for the replay in " << scratch.Where()
                  << "\n";
        return 1;
    }
    auto engine = std::make_unique<engine::Engine>();
    // Added before the game is opened, so that what opening writes to the log reaches the file
    // too.
    if (options.logFile) {
        auto& file =
            engine->GetLog().AddSink(std::make_unique<engine::FileLogSink>(*options.logFile));
        if (!file.IsOpen()) {
            std::cerr << "error: cannot write the log file " << *options.logFile << "\n";
            return 1;
        }
    }
    auto opened = Game::Open(content, scratch.Path(), options.seed.value_or(1), std::move(engine));
    if (!opened) {
        std::cerr << "error: " << opened.ErrorMessage() << "\n";
        return 1;
    }
    Game& game = **opened;
    engine::Engine& e = game.Engine();
    bool ended = false;

    if (!options.headless) {
        window::WindowedSettings settings;
        settings.speed = options.speed;
        settings.screenshotFile = options.screenshotFile;
        settings.screenshotAfterSeconds = options.screenshotAfter;
        settings.ui.contentFolder = contentFolder.string();
        // The scene's first frame starts the replay's screen; the replay begins after it.
        int frames = 0;
        // Starts as true so that a window closed before the replay was due to begin returns the
        // runner's own exit code, not the error about a missing replay.
        bool begun = true;
        settings.beforeFrame = [&] {
            // The call before the first frame sees 0 and lets it pass; the second sees 1, when
            // that frame has started the scene. From then on the result is true only while a
            // replay is under way.
            if (frames++ == 1) begun = BeginReplay(e, recording, ended) != nullptr;
            return begun && !ended;
        };
        window::WindowedRunner::OpenError error;
        std::unique_ptr<window::WindowedRunner> runner =
            window::WindowedRunner::Open(e, settings, error);
        if (runner) {
            e.OpenScene(recording->LevelScene());
            const int exitCode = runner->Run();
            if (begun) return exitCode;
            std::cerr << "error: the level " << recording->LevelScene() << " has no replay\n";
            return 1;
        }
        // Only the lack of a window falls through to headless play, and not when a screenshot was
        // asked for, since that is taken by the windowed runner.
        if (!error.noWindow || options.screenshotFile) {
            std::cerr << "error: " << error.message << "\n";
            return 1;
        }
        std::cerr << "no window can be opened here (" << error.message << "): playing headless\n";
    }

    // Comes before the scene opens, so that its first sounds already find the silent setup.
    game.PlaySilently();
    e.OpenScene(recording->LevelScene());
    engine::HeadlessRunner runner(e, options.speed);
    // Starts the scene and its replay screen, as the first frame does in a window; the search in
    // BeginReplay would otherwise come too early.
    runner.StepFrame();
    const ReplayScreen* screen = BeginReplay(e, recording, ended);
    if (!screen) {
        std::cerr << "error: the level " << recording->LevelScene() << " has no replay\n";
        return 1;
    }
    while (!ended) runner.StepFrame();
    std::cout << FinishingOrder(*recording, screen->playback->Finishers());
    return 0;
}
