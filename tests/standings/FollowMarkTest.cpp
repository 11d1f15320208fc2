/*
 * Checks that the follow mark shows on the row whose ball the camera follows and on no other. One
 * test plays the whole game through its buttons; the other adds marks by hand to the bare
 * standings scene, whose rows come without them. Both compare a flag for each row, so a mark left
 * behind on the old row fails as surely as one missing on the new.
 */
#include <gtest/gtest.h>

#include <vector>

#include "flow/TestGame.h"
#include "standings/BallLeaderBoard.h"
#include "standings/StandingsScene.h"

namespace {

// Which rows show their follow mark, from the top.
std::vector<bool> Marked(const BallLeaderBoard& board) {
    std::vector<bool> marked;
    for (const LeaderBoardPart& part : board.leaderBoardParts)
        marked.push_back(part.followMark->ActiveInHierarchy());
    return marked;
}

TEST(FollowMark, MarksTheRowWhoseBallTheCameraFollows) {
    SaveFolder saves;
    TestGame game(saves);
    game.Launch();
    game.Settle();
    const BallLeaderBoard& board = *BallLeaderBoard::Instance(game.engine);
    const std::vector<bool> none(4, false);
    EXPECT_EQ(Marked(board), none);

    game.Click(*game.Panels().startButton);
    EXPECT_EQ(Marked(board), none) << "the camera watches the bench until the release";
    // The release comes 3 seconds after the start, and only then is row 0 followed.
    game.runner.StepSeconds(3.0);
    EXPECT_EQ(Marked(board), (std::vector<bool>{true, false, false, false}));

    game.Click(*board.ballLeaderBoardButtons[1]->GetObject().GetComponent<ui::Button>());
    ASSERT_EQ(board.CurrentFollowIndex(), 1);
    EXPECT_EQ(Marked(board), (std::vector<bool>{false, true, false, false}));
}

// Each row with a mark of its own.
struct MarkedStandings : StandingsScene {
    explicit MarkedStandings(int rows) : StandingsScene(rows) {
        for (LeaderBoardPart& part : board->leaderBoardParts) {
            engine::SceneObject& mark = engine.CreateObject("FollowMark", &part.RowObject());
            // Hidden at first, so a mark seen later was switched on by the board.
            mark.SetActive(false);
            part.followMark = engine::Ref<engine::SceneObject>(mark);
        }
    }
};

TEST(FollowMark, GoesWithTheCameraWhenTheFollowedBallFinishes) {
    MarkedStandings scene(3);
    scene.StartLevel();
    scene.StartRace({4, 5, 6});
    ASSERT_EQ(Marked(*scene.board), (std::vector<bool>{true, false, false}));

    // The argument is a ball index, not a row: ball 4 runs in row 0, so the camera moves on to row
    // 1.
    scene.board->BallReachedFinish(4);
    ASSERT_EQ(scene.board->CurrentFollowIndex(), 1);
    EXPECT_EQ(Marked(*scene.board), (std::vector<bool>{false, true, false}));
}

}  // namespace
