#include <gtest/gtest.h>

#include <glm/gtc/matrix_transform.hpp>
#include <vector>

#include "flow/TestGame.h"
#include "platform/camera/OutputCamera.h"
#include "platform/ui/HitTest.h"
#include "platform/ui/Screen.h"
#include "race/Ball.h"
#include "standings/BallLeaderBoard.h"
#include "standings/StandingsScene.h"

namespace {

// Three rows, each with its follow mark.
struct PickScene : StandingsScene {
    PickScene() : StandingsScene(3) {
        for (LeaderBoardPart& part : board->leaderBoardParts) {
            engine::SceneObject& mark = engine.CreateObject("FollowMark", &part.RowObject());
            mark.SetActive(false);
            part.followMark = engine::Ref<engine::SceneObject>(mark);
        }
        StartLevel();
        race = StartRace({4, 5, 6, 7});
    }

    [[nodiscard]] std::vector<bool> Marked() const {
        std::vector<bool> marked;
        for (const LeaderBoardPart& part : board->leaderBoardParts)
            marked.push_back(part.followMark->ActiveSelf());
        return marked;
    }
    [[nodiscard]] engine::SceneObject* Ball(int index) const {
        for (const auto& ball : *race)
            if (ball->ballIndex == index) return SceneObjectOf(*ball);
        return nullptr;
    }

    SharedBallDataList race;
};

}  // namespace

// The picked ball keeps the camera however the rows re-rank; the rows go on as specified (the
// follow index still names a row, which moves when its ball finishes), and the mark goes with
// the picked ball from row to row, and to no row while no row shows it.
TEST(BallPick, ThePickedBallKeepsTheCameraAndTheMarkWhileTheRowsGoOnAsTheyDo) {
    PickScene scene;
    scene.board->FollowBall(6);
    EXPECT_EQ(scene.Watched(), scene.Ball(6));
    EXPECT_EQ(scene.Marked(), (std::vector<bool>{false, false, true}));

    scene.board->ChangeCheckPointValue(6, 200.0f);
    EXPECT_EQ(scene.Watched(), scene.Ball(6));
    EXPECT_EQ(scene.Marked(), (std::vector<bool>{true, false, false}));
    scene.board->ChangeCheckPointValue(4, 300.0f);
    scene.board->ChangeCheckPointValue(5, 250.0f);
    scene.board->ChangeCheckPointValue(7, 220.0f);
    EXPECT_EQ(scene.Watched(), scene.Ball(6)) << "off the rows, and still followed";
    EXPECT_EQ(scene.Marked(), (std::vector<bool>{false, false, false}));

    scene.board->BallReachedFinish(4);
    EXPECT_EQ(scene.board->CurrentFollowIndex(), 1) << "the rows' own follow moves on as ever";
    EXPECT_EQ(scene.Watched(), scene.Ball(6));

    scene.board->StopFollowingBall();
    EXPECT_EQ(scene.board->FollowedBall(), -1);
    EXPECT_EQ(scene.Watched(), scene.Ball(5)) << "back to the follow row's ball";
    EXPECT_EQ(scene.Marked(), (std::vector<bool>{false, true, false}));
}

TEST(BallPick, EndsWithARowFollowedOrTheBallDoneAndIsRefusedWhileTheCameraIsHeld) {
    {
        PickScene scene;
        scene.board->FollowBall(6);
        scene.board->SetFollowIndex(1);
        EXPECT_EQ(scene.board->FollowedBall(), -1);
        EXPECT_EQ(scene.Watched(), scene.Ball(5));
    }
    for (const bool lava : {false, true}) {
        SCOPED_TRACE(lava ? "lava" : "finish");
        PickScene scene;
        scene.board->FollowBall(6);
        if (lava) {
            scene.board->BallHitLava(6);
        } else {
            (*scene.race)[2]->isFinished = true;
            scene.board->BallReachedFinish(6);
        }
        EXPECT_EQ(scene.board->FollowedBall(), -1);
        EXPECT_EQ(scene.Watched(), scene.Ball(4));
        scene.board->FollowBall(6);
        EXPECT_EQ(scene.board->FollowedBall(), -1) << "a ball that is done is not picked again";
    }
    {
        PickScene scene;
        scene.camera->BlockFocusChange();
        scene.board->FollowBall(6);
        EXPECT_EQ(scene.board->FollowedBall(), -1) << "the start holds the camera on the bench";
    }
}

namespace {

// Where the renderer draws a world point on the screen: the output camera's perspective.
glm::vec2 OnScreen(engine::Engine& engine, const glm::vec3& world) {
    const camera::Pose& pose = engine.FindFirstObjectOfType<camera::OutputCamera>()->CurrentPose();
    const glm::vec2 screen = ui::Screen::Of(engine).Size();
    const glm::mat4 view = glm::inverse(glm::translate(glm::mat4(1.0f), pose.position) *
                                        glm::mat4_cast(pose.rotation));
    const glm::vec4 clip =
        glm::perspective(glm::radians(pose.fieldOfView), screen.x / screen.y, 0.1f, 400.0f) * view *
        glm::vec4(world, 1.0f);
    const glm::vec2 ndc = glm::vec2(clip) / clip.w;
    return {(ndc.x * 0.5f + 0.5f) * screen.x, (0.5f - ndc.y * 0.5f) * screen.y};
}

}  // namespace

// In a level as it is played: a tap where a racing ball is drawn follows it, a tap on a
// standings row is the row's, and a tap on empty space ends the pick.
TEST(BallPick, ATapOnABallFollowsItAndATapOnEmptySpaceEndsIt) {
    SaveFolder saves;
    TestGame game(saves);
    game.Launch();
    game.Settle();
    game.Click(*game.Panels().startButton);
    game.runner.StepSeconds(4.0);
    BallLeaderBoard& board = *BallLeaderBoard::Instance(game.engine);

    const Ball* picked = nullptr;
    glm::vec2 at{0.0f};
    for (const Ball* ball : game.engine.FindObjectsOfType<Ball>()) {
        at = OnScreen(game.engine, ball->GetTransform().WorldPosition());
        if (board.leaderBoardParts[static_cast<size_t>(board.CurrentFollowIndex())].ballIndex ==
                ball->Index() ||
            ui::TopmostClickTargetAt(game.engine, at))
            continue;
        picked = ball;
        break;
    }
    ASSERT_NE(picked, nullptr) << "a ball in view, off the follow row and clear of the UI";
    ui::ClickAt(game.engine, at);
    game.runner.StepFrame();
    EXPECT_EQ(board.FollowedBall(), picked->Index());

    const ui::Button& row =
        *board.ballLeaderBoardButtons[0]->GetObject().GetComponent<ui::Button>();
    game.Click(row);
    EXPECT_EQ(board.FollowedBall(), -1) << "the row's tap follows the row";
    EXPECT_EQ(board.CurrentFollowIndex(), 0);

    board.FollowBall(picked->Index());
    // High over the course, where no ball is.
    ui::ClickAt(game.engine, {ui::Screen::Of(game.engine).Size().x / 2.0f, 500.0f});
    game.runner.StepFrame();
    EXPECT_EQ(board.FollowedBall(), -1);
}
