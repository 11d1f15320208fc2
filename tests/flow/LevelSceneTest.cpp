#include <gtest/gtest.h>

#include <set>

#include "flow/TestGame.h"
#include "platform/camera/VirtualCamera.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "race/Ball.h"
#include "race/Finish.h"
#include "standings/BallLeaderBoard.h"
#include "standings/CameraManager.h"

// How the game's recipes wire a level scene together, seen as a player meets it: through the
// clicks of the input dispatcher and what the scene does with them.

namespace {

struct LevelScene : TestGame {
    explicit LevelScene(const SaveFolder& saves, int balls = 3) : TestGame(saves) {
        preferences.SetInt("BallCount", balls);
        // Not the very first level start, which hides the bets.
        preferences.SetInt("FirstStart", 1);
        Launch();
        Settle();
    }
    [[nodiscard]] int RacesStarted() const { return log.CountStartingWith("TrackIndexes: "); }
    void StartAndRelease() {
        Click(*Panels().startButton);
        runner.StepSeconds(3.0);
    }
    // Where a label or button lies on the screen, its middle's height (pixels from the top).
    static float ScreenY(const engine::SceneObject& object) {
        return object.GetComponent<ui::RectTransform>()->ScreenRect().Centre().y;
    }
};

TEST(LevelScene, GravityPullsBetween15And20AndChangesEveryStep) {
    SaveFolder saves;
    LevelScene level(saves);
    std::set<float> pulls;
    for (int frame = 0; frame < 10; ++frame) {
        level.runner.StepFrame();
        const glm::vec3 gravity = level.engine.FindService<physics::PhysicsWorld>()->Gravity();
        EXPECT_GE(gravity.y, -20.0f);
        EXPECT_LE(gravity.y, -15.0f);
        pulls.insert(gravity.y);
    }
    EXPECT_GT(pulls.size(), 5u);
}

TEST(LevelScene, EachFollowButtonFollowsItsOwnRow) {
    SaveFolder saves;
    LevelScene level(saves);
    level.StartAndRelease();
    BallLeaderBoard& board = *BallLeaderBoard::Instance(level.engine);
    ASSERT_GE(board.ballLeaderBoardButtons.size(), 3u);
    for (int row : {2, 1, 0}) {
        SCOPED_TRACE(row);
        level.Click(*board.ballLeaderBoardButtons[static_cast<size_t>(row)]
                         ->GetObject()
                         .GetComponent<ui::Button>());
        EXPECT_EQ(board.CurrentFollowIndex(), row);
        const CameraManager& camera = *CameraManager::Instance;
        const auto number = static_cast<size_t>(camera.CurrentCameraNumber());
        const engine::Ref<engine::SceneObject>& watched = camera.cams.at(number - 1)->LookAt();
        ASSERT_TRUE(watched);
        EXPECT_EQ(watched->GetComponent<Ball>()->Index(),
                  board.leaderBoardParts[static_cast<size_t>(row)].ballIndex);
    }
}

// The open bet panel lies over the start button: a click there lands on the panel.
TEST(LevelScene, AClickThroughTheOpenBetPanelStartsNoRace) {
    SaveFolder saves;
    LevelScene level(saves);
    BetManager& bets = *BetManager::Instance;
    level.Click(*bets.panelOpenButton);
    ASSERT_TRUE(bets.panel->ActiveSelf());
    level.Click(*level.Panels().startButton);
    EXPECT_EQ(level.RacesStarted(), 0);
    EXPECT_TRUE(bets.panel->ActiveSelf());

    level.Click(*bets.panelCloseButton);
    level.Click(*level.Panels().startButton);
    EXPECT_EQ(level.RacesStarted(), 1) << "with the panel closed, the start button takes it";
}

// Top down: the track earnings, the plus, the bet earnings and the claim button.
TEST(LevelScene, TheLevelEndPanelReadsTrackThenBetEarningsThenTheClaim) {
    SaveFolder saves;
    LevelScene level(saves, 2);
    // One track more than the first, so that the balls earn something on it.
    level.preferences.SetInt("TrackDataSave", 1);
    BetManager& bets = *BetManager::Instance;
    level.Click(*bets.panelOpenButton);
    for (const auto& row : bets.BetParts()) level.Click(*row->betButton10);
    level.Click(*bets.panelCloseButton);
    level.StartAndRelease();
    const BallData& first = *(*TrackManager::Instance->BallDataContainer()).at(0);
    level.engine.FindFirstObjectOfType<Finish>()->BallCollided(first.ball->GetObject());
    LevelEndPanel& panel = *level.Panels().levelEndPanel;
    ASSERT_TRUE(panel.GetObject().ActiveSelf());

    // Two balls on the last track, 2, earn 2 x 2 each; the winning stake of 10 pays 15.
    EXPECT_EQ(panel.trackEarningsText->GetText(), "Track Earnings: 8$");
    EXPECT_EQ(panel.guessEarningsText->GetText(), "Guess Earnings: 15$");
    level.Settle();  // the panel's pop-in
    const float track = LevelScene::ScreenY(panel.trackEarningsText->GetObject());
    const float plus = LevelScene::ScreenY(panel.plusText->GetObject());
    const float guess = LevelScene::ScreenY(panel.guessEarningsText->GetObject());
    const float claim = LevelScene::ScreenY(panel.claimButton->GetObject());
    EXPECT_LT(track, plus);
    EXPECT_LT(plus, guess);
    EXPECT_LT(guess, claim);
}

}  // namespace
