/*
 * Checks one bet row: its labels, the effect of its stake buttons on money and win, and its scale
 * animations. Rows come from BetManager's Init and the BetScene template, and the panel around
 * them has to be opened before a stake click can land. An accepted stake lowers the holder's
 * money, raises the row's bet and refreshes the labels, and the "UpdateTexts" entries in the log
 * count those refreshes. The scale tests step frames to let the tweens run.
 */
#include <gtest/gtest.h>

#include <glm/vec3.hpp>

#include "betting/BetScene.h"

namespace {

std::string BetLabel(const BetPart& row) { return row.betText->GetText(); }
std::string WinLabel(const BetPart& row) { return row.winText->GetText(); }

TEST(BetPart, NewRowShowsItsBallWithoutStake) {
    BetScene scene;
    BallDataList balls = BetScene::Balls({4});
    scene.bets->Init(balls);

    const BetPart& row = scene.Row(0);
    EXPECT_EQ(row.nameText->GetText(), "Ball 4");
    EXPECT_EQ(row.previewImage->GetPicture(), balls[0]->ballPreview);
    EXPECT_EQ(row.BallIndex(), 4);
    EXPECT_EQ(BetLabel(row), "Your Bet: 0");
    EXPECT_EQ(WinLabel(row), "Your Win: 0");
    EXPECT_EQ(row.WinAmount(), 0.0f);
    EXPECT_EQ(scene.log.Count("UpdateTexts"), 1);
}

TEST(BetPart, InitReplacesTheListenersTheTemplatesButtonsCarried) {
    BetScene scene(1.5f, 100);
    int strayClicks = 0;
    // Wraps the scene's own row builder so that both buttons already carry a foreign listener when
    // the row is initialised. It has to be set before Init, which calls it to build the rows.
    scene.bets->betPartTemplate = [&](engine::Engine&) -> engine::SceneObject& {
        engine::SceneObject& row = scene.BuildRow();
        BetPart& part = *row.GetComponent<BetPart>();
        for (ui::Button* button : {part.betButton10.Get(), part.betButton20.Get()})
            button->AddListener([&strayClicks] { ++strayClicks; });
        return row;
    };
    scene.bets->Init(BetScene::Balls({2}));
    scene.Click(*scene.openButton);

    BetPart& row = scene.Row(0);
    EXPECT_EQ(row.betButton10->ListenerCount(), 1);
    EXPECT_EQ(row.betButton20->ListenerCount(), 1);
    scene.Click(*row.betButton10);
    scene.Click(*row.betButton20);
    EXPECT_EQ(strayClicks, 0);
    EXPECT_EQ(BetLabel(row), "Your Bet: 30");
    EXPECT_EQ(scene.holder.Money(), 70);
}

TEST(BetPart, StakesClickedAddUpAndPayStakeTimesOdd) {
    BetScene scene(1.5f, 100);
    scene.bets->Init(BetScene::Balls({3, 7}));
    scene.Click(*scene.openButton);

    // Rows follow the order of the ball list, so position 1 is ball 7, while GetWinAmount below
    // takes the ball's own index.
    BetPart& row = scene.Row(1);
    scene.Click(*row.betButton10);
    scene.Click(*row.betButton20);

    EXPECT_EQ(BetLabel(row), "Your Bet: 30");
    EXPECT_EQ(WinLabel(row), "Your Win: 45");
    // 30 * 1.5 is exact in a float, so plain equality holds.
    EXPECT_EQ(row.WinAmount(), 45.0f);
    EXPECT_EQ(scene.holder.Money(), 70);
    // Each successful stake refreshes the labels once, on top of the two new rows.
    EXPECT_EQ(scene.log.Count("UpdateTexts"), 4);
    // The other ball's row is untouched.
    EXPECT_EQ(BetLabel(scene.Row(0)), "Your Bet: 0");
    EXPECT_EQ(scene.bets->GetWinAmount(3), 0.0f);
    EXPECT_EQ(scene.bets->GetWinAmount(7), 45.0f);
}

TEST(BetPart, StakeBeyondTheMoneyLeavesNoTrace) {
    // One short of the larger stake, so the 20 button must be refused as a whole.
    BetScene scene(2.0f, 19);
    scene.bets->Init(BetScene::Balls({0}));
    scene.Click(*scene.openButton);
    BetPart& row = scene.Row(0);
    // Init has already refreshed the labels once; clearing leaves only what the clicks cause.
    scene.log.Clear();

    scene.Click(*row.betButton20);
    EXPECT_EQ(scene.holder.Money(), 19);
    EXPECT_EQ(BetLabel(row), "Your Bet: 0");
    EXPECT_EQ(row.WinAmount(), 0.0f);
    EXPECT_FALSE(scene.log.Contains("UpdateTexts"));

    // 10 of 19 is affordable; then 10 of the 9 left is not, and exactly 9 is never taken.
    scene.Click(*row.betButton10);
    scene.Click(*row.betButton10);
    EXPECT_EQ(scene.holder.Money(), 9);
    EXPECT_EQ(BetLabel(row), "Your Bet: 10");
    EXPECT_EQ(WinLabel(row), "Your Win: 20");
    // Of the two clicks on 10 only the first was accepted, so only that one refreshed the labels.
    EXPECT_EQ(scene.log.Count("UpdateTexts"), 1);
}

TEST(BetPart, StakeOfAllTheMoneyIsTaken) {
    BetScene scene(1.5f, 10);
    scene.bets->Init(BetScene::Balls({0}));
    scene.Click(*scene.openButton);
    // The limit includes equality: 10 out of 10 is accepted and leaves 0.
    scene.Click(*scene.Row(0).betButton10);
    EXPECT_EQ(scene.holder.Money(), 0);
    EXPECT_EQ(scene.Row(0).WinAmount(), 15.0f);
}

// The row's scale, frame by frame, while it pops.
struct ScaleTrace {
    // Each starts at the far end of the other's range, so the first Note sets both.
    float lowest = 1e9f, highest = -1e9f;
    void Note(const BetPart& row) {
        const float x = row.GetTransform().LocalScale().x;
        lowest = std::min(lowest, x);
        highest = std::max(highest, x);
    }
};

TEST(BetPart, ShrinkAndExpandPopTheRowWithBackEase) {
    BetScene scene;
    scene.bets->Init(BetScene::Balls({0}));
    BetPart& row = scene.Row(0);

    // The in-out back ease swings out past the start before it heads for the end.
    row.Shrink(0.5f);
    ScaleTrace shrink;
    // 40 frames at 60 a second are about 0.67 s, enough for the 0.5 s tween to end.
    for (int frame = 0; frame < 40; ++frame) {
        scene.runner.StepFrame();
        shrink.Note(row);
    }
    EXPECT_GT(shrink.highest, 1.0f);
    // The ease also swings past its target, so the scale is briefly negative before it settles at
    // exactly 0.
    EXPECT_LT(shrink.lowest, 0.0f);
    EXPECT_EQ(row.GetTransform().LocalScale(), glm::vec3(0.0f));

    row.Expand(0.5f);
    scene.runner.StepSeconds(0.6);
    EXPECT_EQ(row.GetTransform().LocalScale(), glm::vec3(1.0f));
}

TEST(BetPart, ExpandRightAfterALongerShrinkEndsAtFullScale) {
    BetScene scene;
    scene.bets->Init(BetScene::Balls({0}));
    BetPart& row = scene.Row(0);
    // Would still be running when the 0.5 s expansion ends, and would pull the scale back to 0 if
    // Expand did not put an end to it.
    row.Shrink(2.0f);
    scene.runner.StepFrame();
    row.Expand(0.5f);
    // Runs past the end of both durations, so a surviving shrink would have had its last word.
    scene.runner.StepSeconds(3.0);
    EXPECT_EQ(row.GetTransform().LocalScale(), glm::vec3(1.0f));
}

TEST(BetPart, InstantScalesLeaveRunningPopsAlone) {
    BetScene scene;
    scene.bets->Init(BetScene::Balls({0}));
    BetPart& row = scene.Row(0);

    row.ShrinkInstant();
    EXPECT_EQ(row.GetTransform().LocalScale(), glm::vec3(0.0f));
    row.ExpandInstant();
    EXPECT_EQ(row.GetTransform().LocalScale(), glm::vec3(1.0f));

    row.Shrink(0.5f);
    // Sets the scale for the moment only. The running shrink writes it again on later frames and
    // ends at 0, unlike with Expand, which takes over from it.
    row.ExpandInstant();
    scene.runner.StepSeconds(1.0);
    EXPECT_EQ(row.GetTransform().LocalScale(), glm::vec3(0.0f));
}

}  // namespace
