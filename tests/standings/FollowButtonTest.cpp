#include <gtest/gtest.h>

#include "standings/StandingsScene.h"

namespace {

TEST(LeaderBoardPart, RowsShowTheWinOfTheBetOnTheirBallAsOfTheLastRefill) {
    StandingsScene scene(3, 1.25f, 100);
    scene.StartLevel({0, 1, 2});
    scene.Click(*scene.openButton);
    scene.Click(*scene.Row(1).betButton10);
    scene.Click(*scene.Row(1).betButton20);
    scene.Click(*scene.closeButton);

    scene.StartRace({0, 1, 2});
    EXPECT_EQ(scene.board->leaderBoardParts[0].winText->GetText(), "0");
    EXPECT_EQ(scene.board->leaderBoardParts[1].winText->GetText(), "37.5");
    EXPECT_EQ(scene.board->leaderBoardParts[1].nameText->GetText(), "Ball 1");

    // A stake placed since only shows at the next refill, in whichever row its ball is then.
    scene.Click(*scene.openButton);
    scene.Click(*scene.Row(2).betButton20);
    scene.Click(*scene.closeButton);
    EXPECT_EQ(scene.board->leaderBoardParts[2].winText->GetText(), "0");
    scene.board->ChangeCheckPointValue(2, 1.0f);
    EXPECT_EQ(scene.board->leaderBoardParts[0].nameText->GetText(), "Ball 2");
    EXPECT_EQ(scene.board->leaderBoardParts[0].winText->GetText(), "25");
}

TEST(BallLeaderBoardButton, ClickFollowsItsRowWhileItsBallRuns) {
    StandingsScene scene(3);
    scene.StartLevel();
    SharedBallDataList race = scene.StartRace({4, 5, 6});

    scene.Click(scene.FollowButton(2));
    EXPECT_EQ(scene.board->CurrentFollowIndex(), 2);
    EXPECT_EQ(scene.Watched(), StandingsScene::SceneObjectOf(*(*race)[2]));

    // While the start sequence holds the camera, the row is followed but the camera stays.
    scene.camera->BlockFocusChange();
    scene.Click(scene.FollowButton(1));
    EXPECT_EQ(scene.board->CurrentFollowIndex(), 1);
    EXPECT_EQ(scene.Watched(), StandingsScene::SceneObjectOf(*(*race)[2]));

    scene.camera->UnblockFocusChange();
    (*race)[0]->isFinished = true;
    scene.Click(scene.FollowButton(0));
    EXPECT_EQ(scene.board->CurrentFollowIndex(), 1);
}

TEST(BallLeaderBoardButton, BindingAgainLeavesOneListener) {
    StandingsScene scene(2);
    // A listener authored on the button goes when the board binds it at its first start.
    int stray = 0;
    scene.FollowButton(1).AddListener([&stray] { ++stray; });
    scene.StartLevel();

    for (const engine::Ref<BallLeaderBoardButton>& button : scene.board->ballLeaderBoardButtons)
        button->Init();
    EXPECT_EQ(scene.FollowButton(0).ListenerCount(), 1);
    EXPECT_EQ(scene.FollowButton(1).ListenerCount(), 1);

    scene.StartRace({0, 1});
    const CameraManager::CameraNumbers before = scene.camera->CurrentCameraNumber();
    scene.Click(scene.FollowButton(1));
    EXPECT_EQ(stray, 0);
    EXPECT_EQ(scene.board->CurrentFollowIndex(), 1);
    // One switch of camera for one click.
    EXPECT_EQ(static_cast<int>(scene.camera->CurrentCameraNumber()),
              static_cast<int>(before) % 3 + 1);
}

}  // namespace
