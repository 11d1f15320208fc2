/*
 * Drives the windowed runner through real SDL events and its settings callbacks, and checks what
 * reaches the engine, the screen and the exit code. A test fills in the settings it needs, opens
 * the window through the fixture, then either hands control to Run, which loops until something
 * ends it, or steps frames by hand and looks at the state between them. Callbacks capture locals
 * of the test body by reference while the runner is a fixture member that outlives them, so frames
 * must be stepped only inside the body.
 */
#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <vector>

#include "platform/ui/RectTransform.h"
#include "platform/ui/Screen.h"
#include "window/WindowFixture.h"

namespace {

// The empty SetUp keeps the base fixture from opening a window with default settings, so that a
// test can call Open with its own. Open may skip or fail, but gtest's macros return only from Open
// itself; hence the check of runner after it, without which the body would go on with a null
// pointer.
class WindowedRunnerTest : public WindowTest {
protected:
    void SetUp() override {}
};

// The player closes the window, or the game asks to end (Escape on the start screen): the run
// returns after that frame, and with it the game's saves, every one already written when it
// was made.
class EndingTheGame : public WindowedRunnerTest, public ::testing::WithParamInterface<int> {};

// Parameter 0 pushes SDL's quit event, 1 asks the engine to quit. Either happens in the fifth call
// of beforeFrame, so a count still at 5 after Run shows that the callback was not asked again.
TEST_P(EndingTheGame, EndsTheRun) {
    int frames = 0;
    window::WindowedSettings settings;
    settings.beforeFrame = [&] {
        if (++frames == 5) {
            if (GetParam() == 0) {
                SDL_Event quit{};
                quit.type = SDL_QUIT;
                SDL_PushEvent(&quit);
            } else {
                game->engine.Quit();
            }
        }
        // A bound for a run that ignores the request: it would stop at 600 and fail the count
        // below instead of hanging.
        return frames < 600;
    };
    Open(1.0f, settings);
    if (!runner) return;
    game->engine.OpenScene("Loading");
    EXPECT_EQ(runner->Run(), 0);
    EXPECT_EQ(frames, 5) << "no frame after the one that took the event";
}

INSTANTIATE_TEST_SUITE_P(CloseButtonAndTheGame, EndingTheGame, ::testing::Values(0, 1));

TEST_F(WindowedRunnerTest, EscapeIsAKeyForTheGameAndEndsNothingByItself) {
    Open();
    if (!runner) return;
    game->engine.OpenScene("Loading");
    PushKey(SDLK_ESCAPE);
    ASSERT_TRUE(runner->StepFrame(engine::kHeadlessFrameTicks));
    EXPECT_TRUE(game->engine.GetInput().GetKeyDown(engine::Key::Escape));
    EXPECT_TRUE(runner->StepFrame(engine::kHeadlessFrameTicks)) << "the run goes on";
}

// The callback never asks to stop, so only the screenshot can end this run.
TEST_F(WindowedRunnerTest, SavesTheScreenshotOnceItsGameTimeHasPassedAndEnds) {
    const std::filesystem::path file = saves.Root() / "after.png";
    window::WindowedSettings settings;
    settings.screenshotFile = file.string();
    settings.screenshotAfterSeconds = 0.5;
    int frames = 0;
    settings.beforeFrame = [&] {
        ++frames;
        return true;
    };
    Open(1.0f, settings);
    if (!runner) return;
    game->engine.OpenScene("Loading");
    EXPECT_EQ(runner->Run(), 0);
    EXPECT_TRUE(std::filesystem::exists(file));
    // Frames of 1/60 s: the thirtieth reaches 0.5 s, and its picture is the one saved.
    EXPECT_EQ(game->engine.Time().Ticks(), engine::SecondsToTicks(0.5)) << "it ended at once";
    EXPECT_EQ(frames, 30) << "the bot player had its turn every frame";

    // The picture down to its last row: the loading screen runs on to the window's bottom edge.
    int width = 0, height = 0, channels = 0;
    // Three channels are asked for whatever the file holds, so a pixel is 3 bytes in the
    // arithmetic below.
    stbi_uc* data = stbi_load(file.c_str(), &width, &height, &channels, 3);
    ASSERT_NE(data, nullptr);
    ASSERT_EQ(glm::ivec2(width, height), runner->GetWindow().DrawableSize());
    int unlike = 0;
    for (int x = 0; x < width; ++x) {
        const stbi_uc* last = data + (static_cast<size_t>(height - 1) * width + x) * 3;
        const stbi_uc* above = last - static_cast<size_t>(width) * 3;
        // The sum is compared with 40 before the conditional picks 1 or 0, so a column counts once
        // at most: channel differences of 20, 15 and 5 make 40 and pass, 41 counts.
        unlike += std::abs(last[0] - above[0]) + std::abs(last[1] - above[1]) +
                              std::abs(last[2] - above[2]) >
                          40
                      ? 1
                      : 0;
    }
    stbi_image_free(data);
    // Some columns may differ, since the picture can have an edge there: at a width of 540 the
    // limit is 27, so 26 still pass.
    EXPECT_LT(unlike, width / 20) << "the last row shows what the row above it shows";
}

TEST_F(WindowedRunnerTest, AScreenshotThatCannotBeWrittenIsOneLineAndAFailedRun) {
    window::WindowedSettings settings;
    // The folder in between is never created, so the file cannot be opened for writing.
    settings.screenshotFile = (saves.Root() / "no-such-folder" / "shot.png").string();
    settings.screenshotAfterSeconds = 0.1;
    Open(1.0f, settings);
    if (!runner) return;
    game->engine.OpenScene("Loading");
    EXPECT_EQ(runner->Run(), 1);
    EXPECT_EQ(game->log.CountStartingWith("[window] cannot save the screenshot"), 1);
}

TEST_F(WindowedRunnerTest, BeforeFrameEndsTheRunWhenItSaysStop) {
    int frames = 0;
    window::WindowedSettings settings;
    // The callback is asked before the frame is stepped: calls one and two return true, the third
    // returns false, which leaves three calls but two frames.
    settings.beforeFrame = [&] { return ++frames < 3; };
    Open(1.0f, settings);
    if (!runner) return;
    game->engine.OpenScene("Loading");
    EXPECT_EQ(runner->Run(), 0);
    EXPECT_EQ(frames, 3);
    EXPECT_EQ(game->engine.Time().FrameCount(), 2);
}

TEST_F(WindowedRunnerTest, SpaceReachesTheKeyDownQueryForOneFrame) {
    Open();
    if (!runner) return;
    game->engine.OpenScene("Loading");
    PushKey(SDLK_SPACE);
    ASSERT_TRUE(runner->StepFrame(engine::kHeadlessFrameTicks));
    EXPECT_TRUE(game->engine.GetInput().GetKeyDown(engine::Key::Space));
    // No key-up was pushed, so the query turns false because a frame has passed, not because the
    // key was let go.
    ASSERT_TRUE(runner->StepFrame(engine::kHeadlessFrameTicks));
    EXPECT_FALSE(game->engine.GetInput().GetKeyDown(engine::Key::Space));
}

TEST_F(WindowedRunnerTest, TheMouseButtonsPressAndReleaseReachTheGameWhereTheyHappened) {
    Open();
    if (!runner) return;
    game->engine.OpenScene("Loading");
    SDL_Event press{};
    press.type = SDL_MOUSEBUTTONDOWN;
    press.button.button = SDL_BUTTON_LEFT;
    press.button.x = 100;
    press.button.y = 200;
    SDL_PushEvent(&press);
    ASSERT_TRUE(runner->StepFrame(engine::kHeadlessFrameTicks));
    using Kind = engine::PointerEvent::Kind;
    // This reference is read again after the next step, where a size of 1 shows that the release
    // replaced the press instead of joining it.
    const auto& events = game->engine.GetInput().PointerEvents();
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0].kind, Kind::Press);
    EXPECT_EQ(events[0].position, glm::vec2(100.0f, 200.0f));
    EXPECT_TRUE(game->engine.GetInput().Pointer().held);

    // Copying the press keeps the button and y at 200; only x moves, so the release must carry its
    // own position, not that of the press.
    SDL_Event release = press;
    release.type = SDL_MOUSEBUTTONUP;
    release.button.x = 110;
    SDL_PushEvent(&release);
    ASSERT_TRUE(runner->StepFrame(engine::kHeadlessFrameTicks));
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0].kind, Kind::Release);
    EXPECT_EQ(events[0].position, glm::vec2(110.0f, 200.0f));
    EXPECT_FALSE(game->engine.GetInput().Pointer().held);
}

}  // namespace

namespace {

// F11 and Alt+Enter switch between the window and the full screen; the runner tells of each
// change once, with the size the window goes back to.
TEST_F(WindowedRunnerTest, F11AndAltEnterSwitchTheFullScreenAndTellOfIt) {
    // Both expected entries hold 540 x 960: the one for the full screen gives the window's size to
    // return to, not the size of the display.
    std::vector<window::WindowPlacement> told;
    window::WindowedSettings settings;
    settings.placementChanged = [&](const window::WindowPlacement& p) { told.push_back(p); };
    Open(1.0f, settings);
    if (!runner) return;
    game->engine.OpenScene("Loading");
    window::Window& window = runner->GetWindow();
    Frames(2);
    EXPECT_TRUE(told.empty()) << "nothing changed";

    PushKey(SDLK_F11);
    Frames(2);
    EXPECT_TRUE(window.IsFullscreen());
    SDL_Event altEnter{};
    altEnter.type = SDL_KEYDOWN;
    altEnter.key.keysym.sym = SDLK_RETURN;
    altEnter.key.keysym.mod = KMOD_LALT;
    SDL_PushEvent(&altEnter);
    Frames(2);
    EXPECT_FALSE(window.IsFullscreen());
    EXPECT_FALSE(game->engine.GetInput().GetKeyDown(engine::Key::Return))
        << "no Enter for the game";
    const std::vector<window::WindowPlacement> expected = {{{540, 960}, true}, {{540, 960}, false}};
    EXPECT_EQ(told, expected);
    EXPECT_EQ(window.DrawableSize(), glm::ivec2(540, 960)) << "back to the size it had";
}

// Width and height are the default's swapped, so a runner that ignored the placement would be
// caught. The canvas's screen size must be right before any frame is stepped.
TEST_F(WindowedRunnerTest, TheWindowOpensAtTheSizeItIsGiven) {
    window::WindowedSettings settings;
    settings.window.placement.size = {960, 540};
    Open(1.0f, settings);
    if (!runner) return;
    EXPECT_EQ(runner->GetWindow().DrawableSize(), glm::ivec2(960, 540));
    EXPECT_EQ(ui::Screen::Of(game->engine).Size(), glm::vec2(960, 540));
}

TEST_F(WindowedRunnerTest, AResizedWindowScalesTheCanvasAndTheScene) {
    Open(0.0f);
    if (!runner) return;
    Launch();
    const ui::Rect before =
        Ui().uIPanels.startButton->GetObject().GetComponent<ui::RectTransform>()->ScreenRect();
    // The resize goes to SDL directly, behind the runner's back, and the frames after it let the
    // runner take notice.
    SDL_SetWindowSize(runner->GetWindow().Handle(), 720, 1280);
    Frames(2);
    const glm::ivec2 drawable = runner->GetWindow().DrawableSize();
    if (drawable == glm::ivec2(540, 960)) GTEST_SKIP() << "this display keeps the window's size";
    EXPECT_EQ(ui::Screen::Of(game->engine).Size(), glm::vec2(drawable));
    const ui::Rect after =
        Ui().uIPanels.startButton->GetObject().GetComponent<ui::RectTransform>()->ScreenRect();
    // The factor comes from the size the window really got, since a display may grant another than
    // the one asked for. At 1280 high the button must grow by 1280 / 960, about 1.33.
    EXPECT_NEAR(after.Height() / before.Height(), static_cast<float>(drawable.y) / 960.0f, 0.01f);
    const render::Pixels shot = runner->Capture();
    EXPECT_EQ(shot.size, drawable) << "the whole window is drawn";
}

}  // namespace
