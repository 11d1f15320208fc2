#include <fcntl.h>
#include <gtest/gtest.h>
#include <spawn.h>
#include <stb_image.h>
#include <sys/wait.h>

#include <chrono>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "FileText.h"
#include "app/BotPlayer.h"
#include "app/WindowPlacementSave.h"
#include "platform/core/Log.h"
#include "platform/render/gl/SceneLook.h"
#include "platform/storage/Saves.h"
#include "platform/ui/Button.h"
#include "platform/ui/DrawOrder.h"
#include "platform/ui/Text.h"
#include "race/Ball.h"
#include "race/TrackManager.h"
#include "scenes/UiPieces.h"
#include "window/PixelChecks.h"
#include "window/ShippedGame.h"
#include "window/WindowRequired.h"

extern char** environ;

namespace {

// The game executable itself, in its window, as a player starts it on a fresh data folder
// with the bot at the controls: its screenshots at the start screen and twice mid-race are
// read at the places the layout gives. Where things are comes from the same game played here
// headless, frame for frame as the executable plays it: its layout at 540 x 960 and the
// moments of the start screen and of the race. With BALLRACE_SCREENSHOT_DIR set, the shots and
// the game's logs are kept there.

// Starts the game executable with `args` (the executable first), its standard output and
// error both written to `log`; -1 when it cannot start.
pid_t StartGame(std::vector<std::string> args, const std::filesystem::path& log) {
    std::vector<char*> argv;
    for (std::string& arg : args) argv.push_back(arg.data());
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, log.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    posix_spawn_file_actions_adddup2(&actions, 1, 2);
    pid_t pid = 0;
    const int spawned = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    return spawned == 0 ? pid : -1;
}

struct Shot {
    std::string name;
    double after = 0.0;
    render::Pixels pixels;
};

struct Moments {
    double startScreen = 0.0;
    double midRace = 0.0;
    ui::Rect moneyLabel;
    ui::Rect startButton;
    std::vector<glm::vec3> ballColors;
};

// Where the object is drawn this frame, every scale of a pop-in applied.
ui::Rect DrawnRectOf(engine::Engine& engine, const engine::SceneObject& object) {
    ui::Rect rect;
    ui::ForEachDrawn(engine, [&](const ui::DrawnObject& drawn) {
        if (&drawn.object == &object) rect = drawn.screenRect;
    });
    return rect;
}

double SecondsOf(engine::Engine& engine) {
    return static_cast<double>(engine.Time().Ticks()) / engine::kTicksPerSecond;
}

class GameExecutableTest : public ::testing::Test {
protected:
    // Plays the run the executable will play (the same seed, content and fresh data folder,
    // the bot before every frame) until the balls of its first race are spawned.
    Moments Foresee() {
        Moments moments;
        SaveFolder saves;
        ShippedGame game(saves);
        if (!game.Opened()) return moments;
        engine::Engine& engine = game.Engine();
        BotPlayer bot(engine, BotPolicy::Full, kSeed);
        game.Get().Launch();
        const auto frame = [&] {
            bot.Step();
            game.Frames(1);
        };
        // The start screen as it last was before the bot's click on the start button, which
        // comes at least 0.2 s after the button settled.
        constexpr int kFramesBeforeClick = 6;
        std::deque<Moments> seen;
        const auto startShown = [&] {
            if (!engine.ActiveSceneName().starts_with("Level")) return false;
            const ui::Button* start = game.Ui().uIPanels.startButton.Get();
            return start && start->GetObject().ActiveInHierarchy();
        };
        bool shown = false;
        for (int i = 0; i < 60 * 30 && !(shown && !startShown()); ++i) {
            frame();
            if (!startShown()) continue;
            shown = true;
            Moments now;
            now.startScreen = SecondsOf(engine);
            now.moneyLabel = DrawnRectOf(engine, game.Ui().moneyText->GetObject());
            now.startButton = DrawnRectOf(engine, game.Ui().uIPanels.startButton->GetObject());
            seen.push_back(now);
            if (seen.size() > kFramesBeforeClick) seen.pop_front();
        }
        if (!shown || startShown() || seen.size() < kFramesBeforeClick) {
            ADD_FAILURE() << "the bot never clicked the start button";
            return moments;
        }
        moments = seen.front();

        for (int i = 0; i < 60 * 30 && engine.FindObjectsOfType<Ball>().empty(); ++i) frame();
        // Spawned now, drawn after 2 s, released after 3 s.
        moments.midRace = SecondsOf(engine) + 5.0;
        for (const Ball* ball : engine.FindObjectsOfType<Ball>())
            moments.ballColors.emplace_back(ball->meshRenderer->material->color);
        if (moments.ballColors.empty()) ADD_FAILURE() << "no race started";
        return moments;
    }

    // Runs the executable for one screenshot; false, with the reason recorded, when it failed.
    bool TakeShot(Shot& shot) {
        const std::filesystem::path data = saves.Root() / ("data-" + shot.name);
        const char* kept = std::getenv("BALLRACE_SCREENSHOT_DIR");
        const std::filesystem::path folder = kept ? kept : saves.Root();
        const std::string picture = (folder / (shot.name + ".png")).string();
        const std::string log = (folder / (shot.name + ".log")).string();
        const std::string after = std::to_string(shot.after);
        std::vector<std::string> args = {BALLRACE_EXECUTABLE,
                                         "--autoplay",
                                         "--seed",
                                         std::to_string(kSeed),
                                         "--content",
                                         BALLRACE_CONTENT_DIR,
                                         "--data-dir",
                                         data.string(),
                                         "--screenshot",
                                         picture,
                                         "--after",
                                         after};
        const pid_t pid = StartGame(args, log);
        if (pid < 0) {
            ADD_FAILURE() << "cannot start " << args[0];
            return false;
        }
        int status = 0;
        waitpid(pid, &status, 0);
        output = FileText(log);
        if (output.find("no window can be opened here") != std::string::npos) {
            noWindow = true;
            return false;
        }
        if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
            ADD_FAILURE() << shot.name << ": the game ended with status " << status << "\n"
                          << output;
            return false;
        }
        int channels = 0;
        stbi_uc* data8 =
            stbi_load(picture.c_str(), &shot.pixels.size.x, &shot.pixels.size.y, &channels, 4);
        if (!data8) {
            ADD_FAILURE() << "cannot read " << picture;
            return false;
        }
        shot.pixels.rgba.assign(
            data8, data8 + static_cast<size_t>(shot.pixels.size.x) * shot.pixels.size.y * 4);
        stbi_image_free(data8);
        return true;
    }

    static void SetUpTestSuite() {
        setenv("LIBGL_ALWAYS_SOFTWARE", "1", 0);
        if (!std::getenv("DISPLAY") && !std::getenv("WAYLAND_DISPLAY"))
            setenv("SDL_VIDEODRIVER", "offscreen", 0);
    }

    static constexpr int kSeed = 1;
    SaveFolder saves;
    std::string output;
    bool noWindow = false;
};

// The share of pixels within `radius` of the centre whose hue is one of the balls'.
float BallShareAround(const render::Pixels& pixels, glm::vec2 centre, float radius,
                      const std::vector<glm::vec3>& colors) {
    int inside = 0, ball = 0;
    for (int y = static_cast<int>(centre.y - radius); y < static_cast<int>(centre.y + radius); ++y)
        for (int x = static_cast<int>(centre.x - radius); x < static_cast<int>(centre.x + radius);
             ++x) {
            ++inside;
            const glm::vec3 seen = ColorAt(pixels, {x, y});
            for (const glm::vec3& color : colors)
                if (Luminance(seen) > 0.08f && HueDistance(seen, color) < 0.08f) {
                    ++ball;
                    break;
                }
        }
    return inside ? static_cast<float>(ball) / static_cast<float>(inside) : 0.0f;
}

TEST_F(GameExecutableTest, TheStartScreenAndTheRaceAreDrawnWhereTheLayoutPutsThem) {
    const Moments moments = Foresee();
    ASSERT_FALSE(HasFailure());
    Shot start{"start-screen", moments.startScreen, {}};
    Shot race{"mid-race", moments.midRace, {}};
    Shot later{"mid-race-later", moments.midRace + 0.5, {}};
    for (Shot* shot : {&start, &race, &later}) {
        SCOPED_TRACE(shot->name + " after " + std::to_string(shot->after) + " s");
        if (!TakeShot(*shot)) {
            if (noWindow && WindowRequired()) FAIL() << "no window can be opened here:\n" << output;
            if (noWindow) GTEST_SKIP() << "no window can be opened here:\n" << output;
            return;
        }
        ASSERT_EQ(shot->pixels.size, glm::ivec2(ShippedGame::kScreen)) << shot->name;
    }
    const glm::vec2 centre = ShippedGame::kScreen / 2.0f;

    // The start view looks at the bench: the course, not the sky, fills the middle.
    const render::SceneLook sky;
    const glm::vec3 middle = ColorAt(start.pixels, centre);
    for (const glm::vec3& clear : {sky.zenith, sky.horizon, sky.ground})
        EXPECT_GT(Distance(middle, clear), 0.1f) << "the middle of the start screen is sky";

    // The money label's light glyphs inside its rectangle.
    EXPECT_GT(BrightPixelsIn(start.pixels, moments.moneyLabel), 40) << "the money label";
    // The start button in its colour, its caption in it.
    const ui::Rect button = moments.startButton;
    const glm::vec2 background{button.min.x + 14.0f, button.Centre().y};
    EXPECT_LT(Distance(ColorAt(start.pixels, background), glm::vec3(look::kGo)), 0.12f)
        << "the start button";
    EXPECT_GT(BrightPixelsIn(start.pixels, button), 100) << "its caption";

    // Mid-race the camera follows a ball: one of the racing balls fills the middle of both
    // shots, while the course under it has moved on.
    for (const Shot* shot : {&race, &later})
        EXPECT_GT(BallShareAround(shot->pixels, centre, 60.0f, moments.ballColors), 0.15f)
            << shot->name << ": no ball in the middle";
    EXPECT_GT(ChangedShare(race.pixels, later.pixels), 0.1f) << "the race did not move on";
    EXPECT_GT(ChangedShare(start.pixels, race.pixels), 0.3f);
}

// The player left the game in a landscape window: the next launch opens it so.
TEST_F(GameExecutableTest, TheWindowOpensAsThePlayerLeftIt) {
    Shot shot{"landscape", 0.5, {}};
    {
        engine::Log log;
        auto opened = storage::Saves::Open(saves.Root() / ("data-" + shot.name), log);
        ASSERT_TRUE(opened) << opened.ErrorMessage();
        WindowPlacementSave::Save((*opened)->storage, {{960, 540}, false});
    }
    if (!TakeShot(shot)) {
        if (noWindow && WindowRequired()) FAIL() << "no window can be opened here:\n" << output;
        if (noWindow) GTEST_SKIP() << "no window can be opened here:\n" << output;
        return;
    }
    EXPECT_EQ(shot.pixels.size, glm::ivec2(960, 540));
}

// SIGINT and SIGTERM stop the game the same way in its window as headless: at the end of the
// frame in progress, the exit code 128 plus the signal.
TEST_F(GameExecutableTest, ASignalStopsAWindowedRunAsItStopsAHeadlessOne) {
    const struct {
        bool headless;
        int signal;
    } cases[] = {{false, SIGTERM}, {false, SIGINT}, {true, SIGTERM}};
    for (const auto& c : cases) {
        SCOPED_TRACE((c.headless ? "headless, " : "windowed, ") + std::string(strsignal(c.signal)));
        const std::filesystem::path log = saves.Root() / "signal.log";
        std::vector<std::string> args = {BALLRACE_EXECUTABLE, "--autoplay",
                                         "--speed",           "10",
                                         "--content",         BALLRACE_TEST_CONTENT_DIR,
                                         "--data-dir",        (saves.Root() / "signal").string()};
        if (c.headless) args.push_back("--headless");
        const pid_t pid = StartGame(args, log);
        ASSERT_GE(pid, 0) << "cannot start " << args[0];
        // Once the level's first lines are out, the game is well into its frames.
        int status = 0;
        bool ended = false;
        for (int wait = 0; wait < 600 && !ended; ++wait) {
            output = FileText(log);
            if (output.find("TrackIndexes: ") != std::string::npos) break;
            ended = waitpid(pid, &status, WNOHANG) == pid;
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        }
        if (!ended) {
            ::kill(pid, c.signal);
            waitpid(pid, &status, 0);
        }
        if (output.find("no window can be opened here") != std::string::npos) {
            if (WindowRequired()) FAIL() << "no window can be opened here:\n" << output;
            GTEST_SKIP() << "no window can be opened here:\n" << output;
        }
        ASSERT_FALSE(ended) << "the game ended before it was stopped:\n" << output;
        ASSERT_TRUE(WIFEXITED(status)) << "the signal ended the game, not the game itself";
        EXPECT_EQ(WEXITSTATUS(status), 128 + c.signal) << output;
    }
}

}  // namespace
