#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <vector>

#include "app/Game.h"
#include "contentreader/GameContent.h"
#include "flow/SettingsPanel.h"
#include "flow/UIManager.h"
#include "platform/render/Markings.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/gl/SceneRenderer.h"
#include "platform/ui/HitTest.h"
#include "platform/ui/PointerClicks.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "platform/window/WindowedRunner.h"
#include "race/Ball.h"
#include "standings/BallLeaderBoard.h"
#include "support/SaveFolder.h"
#include "window/PixelChecks.h"
#include "window/WindowRequired.h"

namespace {

// The shipped game in its window, eight balls on every track, drawn by Mesa's software
// renderer; only the frames a test looks at are drawn.
class ShippedWindowTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        setenv("LIBGL_ALWAYS_SOFTWARE", "1", 0);
        if (!std::getenv("DISPLAY") && !std::getenv("WAYLAND_DISPLAY"))
            setenv("SDL_VIDEODRIVER", "offscreen", 0);
    }

    void SetUp() override {
        storage::Result<GameContent> loaded = LoadGameContent(BALLRACE_CONTENT_DIR);
        ASSERT_TRUE(loaded) << loaded.ErrorMessage();
        content = std::make_unique<GameContent>(std::move(*loaded));
        auto opened = Game::Open(*content, saves.Root(), 3, std::make_unique<engine::Engine>());
        ASSERT_TRUE(opened) << opened.ErrorMessage();
        game = std::move(*opened);
        storage::PreferenceStore& preferences = game->Saves().preferences;
        preferences.SetInt("BallCount", 8);
        preferences.SetInt("TrackDataSave", 4);
        preferences.SetInt(UIManager::kFirstStartKey, 1);
        window::WindowedSettings settings;
        settings.sound = false;
        settings.ui.contentFolder = BALLRACE_CONTENT_DIR;
        window::WindowedRunner::OpenError error;
        runner = window::WindowedRunner::Open(game->Engine(), settings, error);
        if (!runner && error.noWindow) {
            if (WindowRequired()) FAIL() << "no window can be opened here: " << error.message;
            GTEST_SKIP() << "no window can be opened here: " << error.message;
        }
        ASSERT_TRUE(runner) << error.message;
        game->PlaySilently();
        game->Launch();
        for (int i = 0; i < 600 && !game->Engine().ActiveSceneName().starts_with("Level"); ++i)
            Play(1);
        ASSERT_TRUE(game->Engine().ActiveSceneName().starts_with("Level"));
        Play(60);
    }
    void TearDown() override {
        runner.reset();
        game.reset();
    }

    void Play(int frames) {
        for (int i = 0; i < frames; ++i)
            ASSERT_TRUE(runner->StepFrame(engine::kHeadlessFrameTicks, false));
    }
    render::Pixels Drawn() {
        EXPECT_TRUE(runner->StepFrame(engine::kHeadlessFrameTicks, true));
        return runner->Capture();
    }
    // Starts a race and plays into it, until the balls are well spread down the course.
    void IntoTheRace() {
        ui::Click(*UIManager::Instance(game->Engine())->uIPanels.startButton);
        Play(60 * 6);
    }
    // The balls drawn in front of the camera, with the circle each covers on the screen; with
    // `onScreen`, only those whose centre is on the screen.
    struct Seen {
        const Ball* ball;
        glm::vec2 centre;
        float radius;
    };
    std::vector<Seen> BallsInView(bool onScreen = true) {
        std::vector<Seen> seen;
        const auto& view = runner->Scene().LastView();
        if (!view) return seen;
        const glm::vec3 right = view->pose.rotation * glm::vec3(1.0f, 0.0f, 0.0f);
        for (const Ball* ball : game->Engine().FindObjectsOfType<Ball>()) {
            if (!ball->meshRenderer->IsDrawn()) continue;
            const glm::vec3 centre = ball->GetTransform().WorldPosition();
            const auto at = view->ToScreen(centre);
            const auto edge = view->ToScreen(centre + right * ball->meshRenderer->size.x * 0.5f);
            if (!at || !edge) continue;
            if (onScreen && (at->x < 0 || at->y < 0 || at->x >= view->screenSize.x ||
                             at->y >= view->screenSize.y))
                continue;
            seen.push_back({ball, *at, glm::distance(*at, *edge)});
        }
        return seen;
    }

    SaveFolder saves;
    std::unique_ptr<GameContent> content;
    std::unique_ptr<Game> game;
    std::unique_ptr<window::WindowedRunner> runner;
};

ui::Rect ScreenRect(const engine::SceneObject& object) {
    return object.GetComponent<ui::RectTransform>()->ScreenRect();
}

}  // namespace

// With the race held still, the same frame drawn with the markings off and on: only what shows
// a ball changes (the balls, and their pictures in the standings' rows), and a picture then
// shows the white disc of the ball's number.
TEST_F(ShippedWindowTest, MarkingsChangeTheBallsAndTheirPicturesAndNothingElse) {
    IntoTheRace();
    game->Engine().Time().SetPaused(true);
    engine::Markings::Of(game->Engine()).SetShown(false);
    const render::Pixels plain = Drawn();
    const std::vector<Seen> balls = BallsInView(false);
    ASSERT_GE(BallsInView().size(), 2u);
    engine::Markings::Of(game->Engine()).SetShown(true);
    const render::Pixels marked = Drawn();

    std::vector<ui::Rect> swatches;
    for (const LeaderBoardPart& part : BallLeaderBoard::Instance(game->Engine())->leaderBoardParts)
        if (part.RowObject().ActiveInHierarchy())
            swatches.push_back(ScreenRect(part.swatch->GetObject()));
    ASSERT_FALSE(swatches.empty());

    std::vector<int> changedOnBall(balls.size(), 0);
    int changedElsewhere = 0;
    for (int y = 0; y < plain.size.y; ++y) {
        for (int x = 0; x < plain.size.x; ++x) {
            const glm::vec2 at(static_cast<float>(x) + 0.5f, static_cast<float>(y) + 0.5f);
            if (Distance(ColorAt(plain, at), ColorAt(marked, at)) < 0.02f) continue;
            bool onABall = false;
            for (size_t i = 0; i < balls.size(); ++i) {
                if (glm::distance(at, balls[i].centre) > balls[i].radius + 2.0f) continue;
                ++changedOnBall[i];
                onABall = true;
            }
            for (const ui::Rect& swatch : swatches)
                onABall =
                    onABall || (at.x >= swatch.min.x - 1.0f && at.x <= swatch.Max().x + 1.0f &&
                                at.y >= swatch.min.y - 1.0f && at.y <= swatch.Max().y + 1.0f);
            if (!onABall) ++changedElsewhere;
        }
    }
    EXPECT_EQ(changedElsewhere, 0);
    int marks = 0;
    for (int changed : changedOnBall) marks += changed > 0 ? 1 : 0;
    EXPECT_GE(marks, 2) << "balls in view whose look changed";

    // Inside the number's disc, clear of its digit: white on every ball's picture.
    for (const ui::Rect& swatch : swatches) {
        const glm::vec2 disc = swatch.Centre() + glm::vec2(0.38f, -0.38f) * swatch.size * 0.5f;
        EXPECT_GT(Luminance(ColorAt(marked, disc)), 0.7f);
        EXPECT_GT(Distance(ColorAt(plain, disc), ColorAt(marked, disc)), 0.1f);
    }
}

// A click where the renderer drew a racing ball follows that ball; what the player clicks is
// what the player sees.
TEST_F(ShippedWindowTest, AClickOnADrawnBallFollowsIt) {
    IntoTheRace();
    (void)Drawn();
    const BallLeaderBoard& board = *BallLeaderBoard::Instance(game->Engine());
    const Ball* picked = nullptr;
    glm::vec2 at{0.0f};
    for (const Seen& seen : BallsInView()) {
        // Clear of the UI and of the other balls, with room to click its middle.
        bool clear = seen.radius > 6.0f && !ui::TopmostClickTargetAt(game->Engine(), seen.centre);
        for (const Seen& other : BallsInView())
            clear = clear && (other.ball == seen.ball || glm::distance(other.centre, seen.centre) >
                                                             seen.radius + other.radius);
        if (!clear) continue;
        picked = seen.ball;
        at = seen.centre;
        break;
    }
    ASSERT_NE(picked, nullptr) << "a ball in view on its own";
    for (const Uint32 type : {SDL_MOUSEBUTTONDOWN, SDL_MOUSEBUTTONUP}) {
        SDL_Event event{};
        event.type = type;
        event.button.button = SDL_BUTTON_LEFT;
        const glm::vec2 perPoint = runner->GetWindow().PixelsPerPoint();
        event.button.x = static_cast<int>(at.x / perPoint.x);
        event.button.y = static_cast<int>(at.y / perPoint.y);
        SDL_PushEvent(&event);
    }
    Play(1);
    EXPECT_EQ(board.FollowedBall(), picked->Index());
}

// The settings panel's full-screen switch is the window's own: it switches the window, and
// shows what F11 switched.
TEST_F(ShippedWindowTest, TheFullScreenSwitchIsTheWindows) {
    SettingsPanel& settings = *game->Engine().FindFirstObjectOfType<SettingsPanel>();
    ui::Click(*settings.openButton);
    Play(2);
    ASSERT_TRUE(settings.IsOpen());
    ASSERT_TRUE(settings.fullscreen->IsClickable());
    ui::Click(*settings.fullscreen);
    Play(2);
    EXPECT_TRUE(runner->GetWindow().IsFullscreen());
    EXPECT_EQ(settings.fullscreen->GetObject().GetComponent<ui::Text>()->GetText(), "On");

    SDL_Event f11{};
    f11.type = SDL_KEYDOWN;
    f11.key.keysym.sym = SDLK_F11;
    SDL_PushEvent(&f11);
    Play(2);
    EXPECT_FALSE(runner->GetWindow().IsFullscreen());
    EXPECT_EQ(settings.fullscreen->GetObject().GetComponent<ui::Text>()->GetText(), "Off");
}

// The window's own word that it was minimised pauses the race.
TEST_F(ShippedWindowTest, MinimisingTheWindowPausesTheRace) {
    IntoTheRace();
    SDL_Event minimised{};
    minimised.type = SDL_WINDOWEVENT;
    minimised.window.event = SDL_WINDOWEVENT_MINIMIZED;
    minimised.window.windowID = SDL_GetWindowID(SDL_GL_GetCurrentWindow());
    SDL_PushEvent(&minimised);
    Play(2);
    EXPECT_TRUE(game->Engine().Time().Paused());
}
