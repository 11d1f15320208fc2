/*
 * Drives a leader board through whole races and checks its rows, its records, its log and the ball
 * that the camera watches. A Level starts the scene, StartRace gives the board a list of balls,
 * and score, finish and lava reports then re-rank the rows. Reports name a ball by its index,
 * while Records() and the race list go by position in the list. A fixed flag belongs to a row and
 * not to the ball shown there, and the follow index names a row too, so both can come to stand for
 * another ball after a re-rank.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <random>

#include "standings/StandingsScene.h"

namespace {

// A level that has run its first frame, with no stakes.
struct Level : StandingsScene {
    explicit Level(int rows) : StandingsScene(rows) { StartLevel(); }

    // Ball indices of the visible rows from the top down; hidden rows are left out, so the length
    // tells how many rows show.
    std::vector<int> ShownIndices() const {
        std::vector<int> indices;
        for (const LeaderBoardPart& part : board->leaderBoardParts)
            if (part.RowObject().ActiveSelf()) indices.push_back(part.ballIndex);
        return indices;
    }
    // Flags of all the rows, hidden ones included, so the length is always the board's row count.
    std::vector<bool> Fixed() const {
        std::vector<bool> fixed;
        for (const LeaderBoardPart& part : board->leaderBoardParts) fixed.push_back(part.isFixed);
        return fixed;
    }
};

TEST(BallLeaderBoard, RaceStartShowsTheRaceListInOrder) {
    Level level(5);
    // Drops what the level's start may have logged, so that the lines below come from StartRace
    // alone.
    level.log.Clear();
    SharedBallDataList race = level.StartRace({4, 1, 3});

    EXPECT_EQ(level.log.Lines(),
              (std::vector<std::string>{"BallData: 4", "BallData: 1", "BallData: 3"}));
    EXPECT_EQ(level.ShownNames(), (std::vector<std::string>{"Ball 4", "Ball 1", "Ball 3"}));
    // The spare rows stay hidden.
    EXPECT_FALSE(level.board->leaderBoardParts[3].RowObject().ActiveSelf());
    EXPECT_FALSE(level.board->leaderBoardParts[4].RowObject().ActiveSelf());
    ASSERT_EQ(level.board->Records().size(), 3u);
    for (const LeaderBoardDataBall& record : level.board->Records()) {
        EXPECT_EQ(record.checkPointValue, 0.0f);
        EXPECT_FALSE(record.finished);
    }
    // The record points at the race list's own entry, so a change to the ball's data is seen
    // through both.
    EXPECT_EQ(level.board->Records()[1].ballData, (*race)[1]);
    EXPECT_EQ(level.Watched(), StandingsScene::SceneObjectOf(*(*race)[0]));
}

TEST(BallLeaderBoard, NewRaceClearsTheFixedRowsItShows) {
    Level level(3);
    level.StartRace({0, 1});
    level.board->BallReachedFinish(0);
    level.board->BallReachedFinish(1);
    // Reset leaves the flags as they are; it is the next StartRace that clears them. The third row
    // was never used, hence its false.
    level.board->Reset();
    ASSERT_EQ(level.Fixed(), (std::vector<bool>{true, true, false}));

    level.StartRace({0, 1, 2});
    EXPECT_EQ(level.Fixed(), (std::vector<bool>{false, false, false}));
    EXPECT_EQ(level.ShownIndices(), (std::vector<int>{0, 1, 2}));
}

TEST(BallLeaderBoard, RowsPastASmallerRaceKeepTheirFixedFlag) {
    Level level(3);
    level.StartRace({0, 1, 2});
    for (int ball : {0, 1, 2}) level.board->BallReachedFinish(ball);
    level.board->Reset();
    ASSERT_EQ(level.Fixed(), (std::vector<bool>{true, true, true}));

    // A race of one ball clears the flag of one row. Rows 1 and 2 are not filled, so they stay
    // fixed from the race before.
    level.StartRace({5});
    EXPECT_EQ(level.Fixed(), (std::vector<bool>{false, true, true}));
    EXPECT_EQ(level.ShownIndices(), (std::vector<int>{5}));

    // The follow never lands on the hidden rows that are still fixed.
    level.board->ChangeCheckPointValue(5, 101.0f);
    EXPECT_EQ(level.board->CurrentFollowIndex(), 0);
    level.board->BallReachedFinish(5);
    EXPECT_EQ(level.Fixed(), (std::vector<bool>{true, true, true}));
    // With no free row left the follow index is -1.
    EXPECT_EQ(level.board->CurrentFollowIndex(), -1);
}

TEST(BallLeaderBoard, EqualScoresKeepRaceListOrderThroughManyReRanks) {
    // The indices are out of numeric order, so breaking ties by ball index would give a different
    // result from keeping the race-list order.
    const std::vector<int> indices{7, 3, 9, 0, 5, 2, 8, 1};
    Level level(4);
    level.StartRace(indices);

    // Few distinct scores, so that most re-ranks are full of ties.
    std::mt19937 draw(2024);
    std::vector<float> scores(indices.size(), 0.0f);
    for (int report = 0; report < 400; ++report) {
        const size_t ball = draw() % indices.size();
        scores[ball] = static_cast<float>(draw() % 4) * 0.5f;
        level.board->ChangeCheckPointValue(indices[ball], scores[ball]);

        std::vector<size_t> order(indices.size());
        for (size_t i = 0; i < order.size(); ++i) order[i] = i;
        // The expected order sorts list positions by falling score, and a stable sort keeps ties
        // in list order. If ball 9 alone has 0.5 and the rest 0, the four rows must read 9, 7, 3,
        // 0.
        std::stable_sort(order.begin(), order.end(),
                         [&](size_t a, size_t b) { return scores[a] > scores[b]; });
        std::vector<int> expected;
        for (size_t i = 0; i < 4; ++i) expected.push_back(indices[order[i]]);
        ASSERT_EQ(level.ShownIndices(), expected) << "after report " << report;
    }
    // The record list itself is never reordered.
    for (size_t i = 0; i < indices.size(); ++i)
        EXPECT_EQ(level.board->Records()[i].ballData->ballIndex, indices[i]);
}

TEST(BallLeaderBoard, LavaDropsABallToTheBottomAndItCanNoLongerBeFollowed) {
    Level level(3);
    SharedBallDataList race = level.StartRace({10, 11, 12});
    level.board->ChangeCheckPointValue(10, 105.0f);
    // A score of -999 lies just above the -1000 that lava gives, so ball 10 must end below even
    // this one.
    level.board->ChangeCheckPointValue(11, -999.0f);
    ASSERT_EQ(level.Watched(), StandingsScene::SceneObjectOf(*(*race)[0]));

    level.board->BallHitLava(10);

    EXPECT_TRUE((*race)[0]->isFinished);
    EXPECT_EQ(level.board->Records()[0].checkPointValue, -1000.0f);
    // Below even a score just above -1000.
    EXPECT_EQ(level.ShownIndices(), (std::vector<int>{12, 11, 10}));
    // The follow row now shows another ball, and the camera goes with the row.
    EXPECT_EQ(level.board->CurrentFollowIndex(), 0);
    EXPECT_EQ(level.Watched(), StandingsScene::SceneObjectOf(*(*race)[2]));

    // Row 2 now shows ball 10, which is done, so the click is ignored.
    level.Click(level.FollowButton(2));
    EXPECT_EQ(level.board->CurrentFollowIndex(), 0);
    EXPECT_EQ(level.Watched(), StandingsScene::SceneObjectOf(*(*race)[2]));
}

TEST(BallLeaderBoard, MoreBallsThanRowsShowOnlyTheTopAndAHiddenFinisherFixesNothing) {
    Level level(2);
    level.StartRace({0, 1, 2, 3, 4});
    level.board->ChangeCheckPointValue(3, 201.5f);
    level.board->ChangeCheckPointValue(1, 101.0f);
    level.board->ChangeCheckPointValue(4, 100.5f);
    EXPECT_EQ(level.ShownIndices(), (std::vector<int>{3, 1}));

    // Ball 4 ranks third with 100.5, behind 201.5 and 101, and the board has two rows. Its record
    // is marked finished, but there is no row to fix.
    level.board->BallReachedFinish(4);
    EXPECT_TRUE(level.board->Records()[4].finished);
    EXPECT_EQ(level.Fixed(), (std::vector<bool>{false, false}));
    EXPECT_EQ(level.board->CurrentFollowIndex(), 0);
}

// What a listener reads: every ball, past the rows too, its top in the rows' own order.
TEST(BallLeaderBoard, TheWholeRankingBeginsWithTheRowsAndRanksEveryBallPastThem) {
    Level level(2);
    level.StartRace({0, 1, 2, 3, 4, 5});
    level.board->ChangeCheckPointValue(2, 100.5f);
    // NaN compares false with every number, so a plain "greater than" gives it no consistent
    // place. The ranking puts it last, below the -1000 of lava.
    level.board->ChangeCheckPointValue(1, std::nanf(""));
    // Ball 0 reaches 100.5 after ball 2 did, yet ranks before it: the race list decides a tie, not
    // the time of the report.
    level.board->ChangeCheckPointValue(0, 100.5f);
    level.board->ChangeCheckPointValue(4, 300.0f);
    level.board->BallHitLava(3);
    std::vector<int> ranked;
    for (const LeaderBoardDataBall* record : level.board->Ranking())
        ranked.push_back(record->ballData->ballIndex);
    // Equal scores in race-list order, then no progress, then lava, then a score that is none.
    EXPECT_EQ(ranked, (std::vector<int>{4, 0, 2, 5, 3, 1}));
    EXPECT_EQ(level.ShownIndices(), (std::vector<int>{4, 0}));
}

TEST(BallLeaderBoard, FollowLeavesFinishedRowsAndStopsWhenEveryRowIsFixed) {
    Level level(2);
    SharedBallDataList race = level.StartRace({0, 1, 2, 3});
    level.board->ChangeCheckPointValue(2, 300.0f);
    level.board->ChangeCheckPointValue(1, 200.0f);
    ASSERT_EQ(level.Watched(), StandingsScene::SceneObjectOf(*(*race)[2]));

    // As the race manager reports it, after marking the finisher.
    (*race)[2]->isFinished = true;
    level.board->BallReachedFinish(2);
    EXPECT_EQ(level.Fixed(), (std::vector<bool>{true, false}));
    EXPECT_EQ(level.board->CurrentFollowIndex(), 1);
    EXPECT_EQ(level.Watched(), StandingsScene::SceneObjectOf(*(*race)[1]));

    (*race)[1]->isFinished = true;
    level.board->BallReachedFinish(1);
    EXPECT_EQ(level.board->CurrentFollowIndex(), -1);
    const CameraManager::CameraNumbers live = level.camera->CurrentCameraNumber();
    // Ball 3 takes the top row, but that row is still fixed, so there is nothing to follow and the
    // camera stays on ball 1.
    level.board->ChangeCheckPointValue(3, 400.0f);
    EXPECT_EQ(level.board->CurrentFollowIndex(), -1);
    EXPECT_EQ(level.camera->CurrentCameraNumber(), live);
    EXPECT_EQ(level.Watched(), StandingsScene::SceneObjectOf(*(*race)[1]));
}

TEST(BallLeaderBoard, FollowButtonOnAFixedRowHoldsUntilTheNextReRank) {
    Level level(4);
    SharedBallDataList race = level.StartRace({0, 1, 2, 3});
    level.board->ChangeCheckPointValue(0, 5.0f);
    (*race)[0]->isFinished = true;
    level.board->BallReachedFinish(0);
    // The finish line takes the finisher out of the scene.
    (*race)[0]->ball->DestroyBall();
    level.runner.StepFrame();
    ASSERT_EQ(level.board->CurrentFollowIndex(), 1);

    // Ball 2 passes the finisher, so the fixed top row now shows a ball that still runs.
    level.board->ChangeCheckPointValue(2, 6.0f);
    ASSERT_EQ(level.ShownIndices(), (std::vector<int>{2, 0, 1, 3}));
    // Row 0 is still fixed, yet the click is accepted because ball 2, shown there now, has not
    // finished.
    level.Click(level.FollowButton(0));
    EXPECT_EQ(level.board->CurrentFollowIndex(), 0);
    EXPECT_EQ(level.Watched(), StandingsScene::SceneObjectOf(*(*race)[2]));

    // The next re-rank moves the follow to the topmost free row, whose ball has left the scene:
    // the camera stays where it is.
    level.board->ChangeCheckPointValue(3, 1.0f);
    // The scores are now 6, 5, 1 and 0 for balls 2, 0, 3 and 1. Row 0 is fixed, so the follow goes
    // to row 1, where the finisher stands.
    EXPECT_EQ(level.board->CurrentFollowIndex(), 1);
    EXPECT_EQ(level.Watched(), StandingsScene::SceneObjectOf(*(*race)[2]));

    // The finisher's row cannot be followed by hand.
    level.Click(level.FollowButton(3));
    EXPECT_EQ(level.board->CurrentFollowIndex(), 3);
    // Row 1 is not fixed, but it shows the finished ball 0. A click is judged by the ball, while
    // the follow after a re-rank is judged by the row's flag.
    level.Click(level.FollowButton(1));
    EXPECT_EQ(level.board->CurrentFollowIndex(), 3);
}

TEST(BallLeaderBoard, ResetClearsEveryWinLabelAndHidesEveryRow) {
    Level level(4);
    level.StartRace({0, 1});
    // The labels are set on the two spare rows as well, so Reset has to reach rows that the race
    // never used.
    for (LeaderBoardPart& part : level.board->leaderBoardParts) part.winText->SetText("15");

    level.board->Reset();

    for (const LeaderBoardPart& part : level.board->leaderBoardParts) {
        EXPECT_EQ(part.winText->GetText(), "0");
        EXPECT_FALSE(part.RowObject().ActiveSelf());
    }
    // The names are not cleared; only the win labels and the visibility change.
    EXPECT_EQ(level.board->leaderBoardParts[1].nameText->GetText(), "Ball 1");
}

// A ball index that the race does not have, or a row that the board does not have.
struct UnknownCase {
    const char* name;
    std::function<void(BallLeaderBoard&)> call;
    // The log must hold exactly this one line after the call.
    const char* logLine;
};

TEST(BallLeaderBoard, UnknownBallOrRowChangesNothingAndSaysWhich) {
    const UnknownCase cases[] = {
        {"progress", [](BallLeaderBoard& b) { b.ChangeCheckPointValue(42, 900.0f); },
         "[standings] no ball with index 42 in this race"},
        {"finish", [](BallLeaderBoard& b) { b.BallReachedFinish(42); },
         "[standings] no ball with index 42 in this race"},
        {"lava", [](BallLeaderBoard& b) { b.BallHitLava(42); },
         "[standings] no ball with index 42 in this race"},
        // A spare row still shows the index it was made with, 0, which this race lacks.
        {"spare row", [](BallLeaderBoard& b) { b.SetFollowIndex(3); },
         "[standings] no ball with index 0 in this race"},
        {"row past the end", [](BallLeaderBoard& b) { b.SetFollowIndex(4); },
         "[standings] no row 4 to follow"},
        {"negative row", [](BallLeaderBoard& b) { b.SetFollowIndex(-1); },
         "[standings] no row -1 to follow"},
    };
    for (const UnknownCase& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case gets its own level, so nothing carries over from one call to the next.
        Level level(4);
        SharedBallDataList race = level.StartRace({5, 6, 7});
        level.board->ChangeCheckPointValue(6, 10.0f);
        // With one row fixed and the follow moved off the top row, the state differs from that of
        // a fresh race, and a call that wrongly reset it would show.
        level.board->BallReachedFinish(6);
        const std::vector<int> shown = level.ShownIndices();
        const std::vector<bool> fixed = level.Fixed();
        const int follow = level.board->CurrentFollowIndex();
        engine::SceneObject* watched = level.Watched();
        level.log.Clear();

        c.call(*level.board);

        EXPECT_EQ(level.log.Lines(), std::vector<std::string>{c.logLine});
        EXPECT_EQ(level.ShownIndices(), shown);
        EXPECT_EQ(level.Fixed(), fixed);
        EXPECT_EQ(level.board->CurrentFollowIndex(), follow);
        EXPECT_EQ(level.Watched(), watched);
        EXPECT_EQ(level.board->Records()[0].checkPointValue, 0.0f);
        // This holds for ball 6 too: BallReachedFinish marks the board's record and not the ball's
        // own data, which BallHitLava does set.
        for (const auto& ball : *race) EXPECT_FALSE(ball->isFinished);
    }
}

}  // namespace
