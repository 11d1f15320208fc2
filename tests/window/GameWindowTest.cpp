#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <glm/geometric.hpp>

#include "betting/BetManager.h"
#include "betting/BetPart.h"
#include "economy/LevelEndPanel.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/CylinderCollider.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/gl/SceneRenderer.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/DrawOrder.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectMask.h"
#include "platform/ui/RectTransform.h"
#include "race/Ball.h"
#include "race/CheckPoint.h"
#include "race/Track.h"
#include "race/TrackManager.h"
#include "ranking/LeaderBoard.h"
#include "scenes/CourseOrientation.h"
#include "scenes/UiPieces.h"
#include "window/PixelChecks.h"
#include "window/WindowFixture.h"

namespace {

// The object must carry a RectTransform, as the lookup's result is used directly.
ui::Rect ScreenRectOf(const engine::SceneObject& object) {
    return object.GetComponent<ui::RectTransform>()->ScreenRect();
}
ui::Rect ScreenRectOf(const ui::Button& button) { return ScreenRectOf(button.GetObject()); }

// Inside the button, clear of its caption: the background's own colour.
glm::vec2 BackgroundPoint(const ui::Rect& rect) { return {rect.min.x + 14.0f, rect.Centre().y}; }

class GameWindowTest : public WindowTest {
protected:
    [[nodiscard]] std::vector<Ball*> Balls() const {
        return game->engine.FindObjectsOfType<Ball>();
    }

    // Empty when there is no view yet or the point has no place in it. Call it after Shot with no
    // frame stepped in between, so that the projection and the world positions match the picture
    // being sampled.
    [[nodiscard]] std::optional<glm::vec2> OnScreen(const glm::vec3& world) {
        const auto& view = runner->Scene().LastView();
        return view ? view->ToScreen(world) : std::nullopt;
    }

    // On the screen, and no ball between the camera and the point.
    [[nodiscard]] std::optional<glm::vec2> InSight(const glm::vec3& world) {
        const auto at = OnScreen(world);
        if (!at || at->x < 0 || at->y < 0 || at->x >= 540 || at->y >= 960) return std::nullopt;
        const glm::vec3 eye = runner->Scene().LastView()->pose.position;
        for (const Ball* ball : Balls()) {
            const glm::vec3 centre = ball->GetTransform().WorldPosition();
            const float along =
                std::clamp(glm::dot(centre - eye, world - eye) / glm::dot(world - eye, world - eye),
                           0.0f, 1.0f);
            if (glm::distance(eye + (world - eye) * along, centre) < 0.6f) return std::nullopt;
        }
        return at;
    }

    // In a mid-race picture of the ramp course: the bumper stands in its colour over the floor
    // behind it, and at least one ball casts its shadow on the floor, away from the sun.
    void ExpectDepthAndShadows(const render::Pixels& shot) {
        const engine::SceneObject* bumper = nullptr;
        for (const physics::CylinderCollider* post :
             game->engine.FindObjectsOfType<physics::CylinderCollider>())
            bumper = &post->GetObject();
        ASSERT_NE(bumper, nullptr);
        const glm::vec3 bumperColor(bumper->GetComponent<engine::MeshRenderer>()->material->color);
        int bumperSeen = 0, bumperInSight = 0;
        for (float up : {-0.3f, 0.0f, 0.4f}) {
            const auto at = InSight(bumper->GetTransform().WorldPosition() + glm::vec3(0, up, 0));
            if (!at) continue;
            ++bumperInSight;
            if (HueDistance(ColorAt(shot, *at), bumperColor) < 0.08f) ++bumperSeen;
        }
        ASSERT_GT(bumperInSight, 0) << "the bumper is in the picture";
        EXPECT_EQ(bumperSeen, bumperInSight) << "the bumper, not the floor behind it";

        // The ramps fall at 10 degrees; a resting ball's shadow is an oval on the floor around
        // where the sun's ray through its centre meets it, its near end hidden by the ball.
        const glm::vec3 normal = course::Slope(10.0f) * glm::vec3(0, 1, 0);
        const glm::vec3 toLight = runner->Scene().Look().toLight;
        const glm::vec3 away = glm::normalize(glm::dot(toLight, normal) * normal - toLight);
        const glm::vec3 across = glm::normalize(glm::cross(normal, away));
        std::vector<glm::vec3> shadows;
        for (const Ball* ball : Balls())
            shadows.push_back(ball->GetTransform().WorldPosition() -
                              toLight * (0.5f / glm::dot(toLight, normal)));
        const auto inShadow = [&](const glm::vec3& p) {
            return std::any_of(shadows.begin(), shadows.end(),
                               [&](const glm::vec3& s) { return glm::distance(s, p) < 1.2f; });
        };
        const glm::vec3 downhill = course::Slope(10.0f) * glm::vec3(0, 0, 1);
        int shadowsSeen = 0;
        for (const glm::vec3& shadow : shadows) {
            // A point of the oval clear of the ball, and a point of sunlit floor near it.
            std::optional<glm::vec2> dark, light;
            glm::vec3 darkPoint;
            for (const glm::vec2 ab :
                 {glm::vec2(0.45f, 0.0f), glm::vec2(0.0f, 0.4f), glm::vec2(0.0f, -0.4f),
                  glm::vec2(0.3f, 0.3f), glm::vec2(0.3f, -0.3f)}) {
                darkPoint = shadow + away * ab.x + across * ab.y;
                if ((dark = InSight(darkPoint))) break;
            }
            if (!dark) continue;
            for (const glm::vec3 step : {glm::vec3(1.8f, 0, 0), glm::vec3(-1.8f, 0, 0),
                                         downhill * 1.5f, downhill * -1.5f}) {
                const glm::vec3 lit = darkPoint + step;
                if (std::abs(lit.x) > 3.4f || inShadow(lit)) continue;
                if ((light = InSight(lit))) break;
            }
            if (light && Luminance(ColorAt(shot, *dark)) < 0.8f * Luminance(ColorAt(shot, *light)))
                ++shadowsSeen;
        }
        EXPECT_GE(shadowsSeen, 1) << "a ball's shadow on the floor beside it";
    }

    // The click lands at the button's centre and two frames carry it through; the button hiding
    // itself is the proof that it arrived. A failed ASSERT leaves this helper only, not the
    // calling test.
    void StartRace() {
        PushClick(ScreenRectOf(*Ui().uIPanels.startButton).Centre());
        Frames(2);
        ASSERT_FALSE(Ui().uIPanels.startButton->GetObject().ActiveSelf())
            << "the click reached the button";
    }

    // Every button the player can see is a comfortable touch target, and every label reads at
    // the window's default size.
    void ExpectTouchableAndLegible(const std::string& screen) {
        SCOPED_TRACE(screen);
        ui::ForEachDrawn(game->engine, [&](const ui::DrawnObject& drawn) {
            if (drawn.button) {
                EXPECT_GE(drawn.screenRect.Height(), 44.0f) << drawn.object.Name();
            }
            if (drawn.text && !drawn.text->GetText().empty()) {
                // The canvas scale turns the font size into screen pixels: a size of 32 at scale
                // 0.5 gives 16 and just passes.
                EXPECT_GE(drawn.text->FontSize() * drawn.canvas.Scaling().scale, 16.0f)
                    << drawn.object.Name() << " \"" << drawn.text->GetText() << "\"";
            }
        });
    }
};

TEST_F(GameWindowTest,
       TheStartScreenShowsTheCourseTheMoneyAndTheStartButtonWhereTheLayoutPutsThem) {
    Launch();
    ASSERT_EQ(runner->GetWindow().DrawableSize(), glm::ivec2(540, 960));
    const render::Pixels shot = Shot("start-screen");

    // The course: the floor of the second piece (the first lies behind the blocker) under its
    // gate, where the camera projects it.
    const engine::SceneObject& gate =
        TrackManager::Instance->tracks[0]->checkPoints.at(1)->GetObject();
    const engine::SceneObject* floor = nullptr;
    for (const engine::SceneObject* child : gate.Parent()->Children())
        if (child->Name() == "Surface") floor = child;
    ASSERT_NE(floor, nullptr);
    const glm::vec3 floorColor =
        glm::vec3(floor->GetComponent<engine::MeshRenderer>()->material->color);
    const float gateHeight = gate.GetComponent<physics::BoxCollider>()->HalfExtents().y;
    const auto floorAt = OnScreen(
        glm::vec3(gate.GetTransform().WorldMatrix() * glm::vec4(0.0f, -gateHeight, 0.0f, 1.0f)));
    ASSERT_TRUE(floorAt);
    const glm::vec3 seen = ColorAt(shot, *floorAt);
    EXPECT_LT(HueDistance(seen, floorColor), 0.03f) << "the floor is drawn in its material";
    EXPECT_GT(Distance(seen, runner->Scene().Look().horizon), 0.08f) << "not the sky behind it";

    // The money label, in light glyphs inside its rectangle.
    const ui::Rect money = ScreenRectOf(Ui().moneyText->GetObject());
    EXPECT_GT(BrightPixelsIn(shot, money), 40)
        << "\"" << Ui().moneyText->GetText() << "\" is drawn";
    // Set to the middle of its left edge: its glyphs start there, halfway down.
    ASSERT_EQ(Ui().moneyText->Alignment(), ui::TextAlignment::MiddleLeft);
    const ui::Rect glyphs = BrightBoundsIn(shot, money);
    EXPECT_LT(glyphs.min.x - money.min.x, 8.0f);
    EXPECT_NEAR(glyphs.Centre().y, money.Centre().y, 4.0f);

    // The start button, in its colour where the layout puts it, and nothing of it outside.
    const ui::Rect start = ScreenRectOf(*Ui().uIPanels.startButton);
    EXPECT_LT(Distance(ColorAt(shot, BackgroundPoint(start)), glm::vec3(look::kGo)), 0.12f);
    EXPECT_GT(BrightPixelsIn(shot, start), 100) << "its caption";
    EXPECT_GT(Distance(ColorAt(shot, start.min - glm::vec2(20.0f)), glm::vec3(look::kGo)), 0.3f);
    ExpectTouchableAndLegible("start screen");
}

TEST_F(GameWindowTest, MidRaceTheBallsRollDownTheCourseInTheirColours) {
    Launch();
    StartRace();
    Play(5.0);
    const std::vector<Ball*> balls = Balls();
    ASSERT_EQ(balls.size(), 8u);
    std::vector<glm::vec3> before;
    for (Ball* ball : balls) before.push_back(ball->GetTransform().WorldPosition());
    const render::Pixels first = Shot("mid-race");

    // A ball that the camera sees is drawn in its own colour (its band aside).
    int seenInColour = 0;
    for (Ball* ball : balls) {
        const auto at = OnScreen(ball->GetTransform().WorldPosition());
        if (!at || at->x < 0 || at->y < 0 || at->x >= 540 || at->y >= 960) continue;
        const glm::vec3 color(ball->meshRenderer->material->color);
        for (glm::vec2 offset :
             {glm::vec2(0, 0), glm::vec2(0, -6), glm::vec2(0, 6), glm::vec2(-6, 0)})
            if (HueDistance(ColorAt(first, *at + offset), color) < 0.08f) {
                ++seenInColour;
                break;
            }
    }
    EXPECT_GE(seenInColour, 2);
    ExpectDepthAndShadows(first);

    Seconds(0.5);
    const render::Pixels second = Shot("mid-race-later");
    float farthest = 0.0f;
    for (size_t i = 0; i < balls.size(); ++i)
        farthest =
            std::max(farthest, glm::length(balls[i]->GetTransform().WorldPosition() - before[i]));
    EXPECT_GT(farthest, 1.0f) << "the balls rolled on";
    EXPECT_GT(ChangedShare(first, second), 0.05f) << "and the picture shows it";
}

TEST_F(GameWindowTest, AHeldButtonLooksPressedAndOneThatCannotBeBoughtLooksGreyedOut) {
    Launch();
    const ui::Rect start = ScreenRectOf(*Ui().uIPanels.startButton);
    const glm::vec3 normal = ColorAt(Shot("start-normal"), BackgroundPoint(start));
    PushMouseButton(SDL_MOUSEBUTTONDOWN, start.Centre());
    const glm::vec3 held = ColorAt(Shot("start-held"), BackgroundPoint(start));
    EXPECT_LT(Luminance(held), Luminance(normal) * 0.9f);
    EXPECT_LT(HueDistance(held, normal), 0.03f) << "the same button, only darker";
    // Let go in the corner, over no button: no race starts.
    PushMouseButton(SDL_MOUSEBUTTONUP, {1.0f, 1.0f});

    // All eight balls race already: the one-more-ball upgrade cannot be bought.
    const render::Pixels shot = Shot("upgrades");
    std::vector<const ui::Button*> upgrades;
    for (const engine::SceneObject* child : Ui().uIPanels.incrementalPanel->Children())
        upgrades.push_back(child->GetComponent<ui::Button>());
    ASSERT_EQ(upgrades.size(), 3u);
    ASSERT_TRUE(upgrades[0]->IsClickable());
    ASSERT_FALSE(upgrades[1]->IsClickable());
    const glm::vec3 track = ColorAt(shot, BackgroundPoint(ScreenRectOf(*upgrades[0])));
    const glm::vec3 ball = ColorAt(shot, BackgroundPoint(ScreenRectOf(*upgrades[1])));
    EXPECT_LT(Distance(track, glm::vec3(look::kButton)), 0.12f);
    EXPECT_LT(Saturation(ball), Saturation(track) * 0.6f);
}

TEST_F(GameWindowTest, ALabelIsRenderedOnceUntilItsTextChanges) {
    Launch();
    Frames(1);  // the start screen's labels, drawn once
    const int renders = runner->Ui().Texts().RenderCount();
    Frames(30);
    EXPECT_EQ(runner->Ui().Texts().RenderCount(), renders) << "nothing changed on the start screen";
    Ui().moneyText->SetText("9.9k$");
    Frames(3);
    // Three drawn frames share one new render: the changed label is rendered once and then reused,
    // and the other labels are not touched.
    EXPECT_EQ(runner->Ui().Texts().RenderCount(), renders + 1);
}

// The player presses Start, thinks better of it and lets go over Bets: nothing happens.
TEST_F(GameWindowTest, APressOnStartLetGoOverBetsClicksNeither) {
    Launch();
    BetManager& bets = *BetManager::Instance;
    ui::Button& start = *Ui().uIPanels.startButton;
    PushMouseButton(SDL_MOUSEBUTTONDOWN, ScreenRectOf(start).Centre());
    Frames(3);
    PushMouseButton(SDL_MOUSEBUTTONUP, ScreenRectOf(*bets.panelOpenButton).Centre());
    Frames(2);
    EXPECT_TRUE(start.GetObject().ActiveSelf()) << "no race started";
    EXPECT_FALSE(bets.panel->ActiveSelf()) << "the bet board stayed closed";
    PushClick(ScreenRectOf(*bets.panelOpenButton).Centre());
    Frames(2);
    EXPECT_TRUE(bets.panel->ActiveSelf()) << "a whole click on Bets opens it";
}

// What a mask hides is not drawn: of a white square under a mask over its left half, only that
// half shows.
TEST_F(GameWindowTest, AMaskedPictureIsDrawnOnlyInsideItsMask) {
    Launch();
    engine::Engine& e = game->engine;
    engine::SceneObject& overlay = UiCanvas(e, "Overlay", 100);
    engine::SceneObject& mask =
        UiGroup(e, overlay, "Mask", Centred({-100.0f, 0.0f}, {200.0f, 400.0f}));
    mask.AddComponent<ui::RectMask>();
    engine::SceneObject& square =
        UiPanel(e, mask, "Square", Centred({100.0f, 0.0f}, {400.0f, 400.0f}));
    square.GetComponent<ui::Image>()->SetColor(glm::vec4(1.0f));
    const render::Pixels shot = Shot("masked-square");
    // On the half-size window the square spans 170 to 370 across; the mask ends at 270.
    EXPECT_GT(Luminance(ColorAt(shot, {220.0f, 480.0f})), 0.95f) << "the half inside";
    EXPECT_LT(Luminance(ColorAt(shot, {320.0f, 480.0f})), 0.9f) << "the half outside";
}

// The screens of one round, each checked for what makes it read at a glance. With
// BALLRACE_SCREENSHOT_DIR set, these are the pictures of the README.
TEST_F(GameWindowTest, ARoundFromTheBetsToTheRankingBoard) {
    Launch();
    BetManager& bets = *BetManager::Instance;
    PushClick(ScreenRectOf(*bets.panelOpenButton).Centre());
    Seconds(0.5);
    const render::Pixels board = Shot("bet-board");
    ASSERT_EQ(bets.BetParts().size(), 8u);
    for (const auto& row : bets.BetParts()) {
        const glm::vec2 preview = ScreenRectOf(row->previewImage->GetObject()).Centre();
        // Each preview is compared with its own picture's colour, so swapped previews fail as well
        // as missing ones.
        EXPECT_LT(
            HueDistance(ColorAt(board, preview), glm::vec3(row->previewImage->GetPicture()->color)),
            0.08f)
            << row->nameText->GetText() << "'s preview";
    }
    ExpectTouchableAndLegible("bet board");
    PushClick(ScreenRectOf(*bets.BetParts()[2]->betButton20).Centre());
    // The bet click gets frames of its own before the close click is queued.
    Frames(2);
    PushClick(ScreenRectOf(*bets.panelCloseButton).Centre());
    Seconds(0.3);

    StartRace();
    Play(6.0);
    Shot("race");
    // Steps one frame at a time for at most 3600 frames, a minute of game time, and stops as soon
    // as the panel is active. The assertion after it tells a finished race from a timeout.
    for (int i = 0; i < 60 * 60 && !Ui().uIPanels.levelEndPanel->GetObject().ActiveSelf(); ++i)
        Play(1.0 / 60.0);
    ASSERT_TRUE(Ui().uIPanels.levelEndPanel->GetObject().ActiveSelf()) << "the race ended";
    Play(1.0);
    const render::Pixels end = Shot("level-end");
    const ui::Rect claim = ScreenRectOf(*Ui().uIPanels.levelEndPanel->claimButton);
    EXPECT_LT(Distance(ColorAt(end, BackgroundPoint(claim)), glm::vec3(look::kGold)), 0.15f);
    ExpectTouchableAndLegible("level end");

    // Reuses the rectangle measured for the screenshot, since no frame has stepped since then. The
    // 480 undrawn frames that follow handle the click and play out the climb.
    PushClick(claim.Centre());
    Play(8.0);
    const render::Pixels ranking = Shot("ranking");
    LeaderBoard& leaderBoard = *LeaderBoard::Instance;
    ASSERT_TRUE(leaderBoard.nextButton->GetObject().ActiveSelf()) << "the climb is over";
    const ui::Rect player = ScreenRectOf(*leaderBoard.playerTile.tile);
    EXPECT_LT(Distance(ColorAt(ranking, BackgroundPoint(player)), glm::vec3(look::kGold)), 0.15f);
    EXPECT_GT(BrightPixelsIn(ranking, ScreenRectOf(*leaderBoard.tiles[0].tile)), 30)
        << "a bot's name";
    ExpectTouchableAndLegible("ranking board");
}

}  // namespace
