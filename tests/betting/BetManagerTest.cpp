/*
 * Drives the betting panel through its buttons and checks the rows, the stakes and the payout to
 * the money holder. Init must come first: it builds or reuses one row per ball and wires the
 * buttons. Clicks then place stakes, and FirstBallReached settles the race by paying the win into
 * the guess earnings. Rows and listeners live on from one Init to the next, so several tests call
 * it twice and look for anything left over.
 */
#include <gtest/gtest.h>

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <vector>

#include "betting/BetScene.h"
#include "platform/tween/TweenSystem.h"

namespace {

// Asks about the whole hierarchy, so a button under a hidden parent counts as not shown.
bool Shown(const ui::Button& button) { return button.GetObject().ActiveInHierarchy(); }

TEST(BetManager, InitBuildsOneRowPerBallAndFitsTheLayoutParent) {
    BetScene scene;
    auto* parentRect = scene.rowsParent->GetComponent<ui::RectTransform>();
    // A start size unlike the expected result in both directions, so the checks prove that Init
    // sets the width as well as the height.
    parentRect->SetSizeDelta({640.0f, 7.0f});
    scene.panel->SetActive(true);

    scene.bets->Init(BetScene::Balls({5, 2, 9}));

    ASSERT_EQ(scene.bets->BetParts().size(), 3u);
    const std::vector<int> expected{5, 2, 9};
    for (size_t i = 0; i < 3; ++i) {
        const BetPart& row = scene.Row(i);
        EXPECT_EQ(row.BallIndex(), expected[i]);
        EXPECT_EQ(row.GetObject().Parent(), scene.rowsParent);
        EXPECT_TRUE(row.GetObject().ActiveSelf());
    }
    EXPECT_EQ(parentRect->SizeDelta(), glm::vec2(0.0f, 3.0f * BetScene::kRowHeight));
    EXPECT_FALSE(scene.panel->ActiveSelf());
}

TEST(BetManager, InitWithNoBallsBuildsNothingAndFoldsTheParent) {
    BetScene scene;
    auto* parentRect = scene.rowsParent->GetComponent<ui::RectTransform>();
    parentRect->SetSizeDelta({640.0f, 7.0f});
    scene.bets->Init({});
    EXPECT_TRUE(scene.bets->BetParts().empty());
    EXPECT_EQ(parentRect->SizeDelta(), glm::vec2(0.0f));
}

TEST(BetManager, InitAgainReplacesTheRowsAndKeepsOneListenerPerButton) {
    BetScene scene(1.5f, 100);
    scene.bets->Init(BetScene::Balls({0, 1}));
    scene.Click(*scene.openButton);
    scene.Click(*scene.Row(0).betButton10);
    const engine::Ref<BetPart> oldRow = scene.bets->BetParts()[0];
    // A pop under way, half done.
    oldRow->Shrink(1.0f);
    // Stops halfway through the one-second shrink, so its tween is still running when Init is
    // called again.
    scene.runner.StepSeconds(0.5);

    scene.bets->Init(BetScene::Balls({0, 1}));
    scene.runner.StepFrame();

    // The row serves again, as a fresh one would: no stake, full size, the pop stopped.
    EXPECT_EQ(scene.bets->BetParts()[0], oldRow);
    ASSERT_EQ(scene.bets->BetParts().size(), 2u);
    EXPECT_EQ(scene.rowsParent->Children().size(), 2u);
    EXPECT_EQ(scene.bets->GetWinAmount(0), 0.0f);
    EXPECT_EQ(oldRow->betText->GetText(), "Your Bet: 0");
    EXPECT_EQ(oldRow->winText->GetText(), "Your Win: 0");
    EXPECT_EQ(oldRow->GetTransform().LocalScale(), glm::vec3(1.0f));
    // Long enough for the old tween to finish if it had survived; the scale would then move away
    // from 1.
    scene.runner.StepSeconds(1.0);
    EXPECT_EQ(oldRow->GetTransform().LocalScale(), glm::vec3(1.0f));
    EXPECT_EQ(scene.openButton->ListenerCount(), 1);
    EXPECT_EQ(scene.closeButton->ListenerCount(), 1);
    for (const engine::Ref<BetPart>& row : scene.bets->BetParts()) {
        EXPECT_EQ(row->betButton10->ListenerCount(), 1);
        EXPECT_EQ(row->betButton20->ListenerCount(), 1);
    }

    // The panel closes, but the two buttons stay as the player left them.
    EXPECT_FALSE(scene.panel->ActiveSelf());
    EXPECT_FALSE(Shown(*scene.openButton));
    // Looks at the button's own flag, which keeps its value while a parent is hidden.
    EXPECT_TRUE(scene.closeButton->GetObject().ActiveSelf());

    // Each click still acts once.
    scene.Click(*scene.closeButton);
    EXPECT_TRUE(Shown(*scene.openButton));
    scene.Click(*scene.openButton);
    EXPECT_TRUE(scene.panel->ActiveSelf());
    scene.Click(*scene.Row(1).betButton20);
    // 100 less the 10 staked before the second Init and the 20 staked now. Init does not hand the
    // first stake back, and a doubled listener would have taken 40 here.
    EXPECT_EQ(scene.holder.Money(), 70);
}

// One more ball keeps the rows there and builds one for it, at the end; one ball fewer lets
// the last row go. Every row shows the ball of its place in the list.
TEST(BetManager, InitForMoreOrFewerBallsBuildsOrRemovesOnlyTheDifference) {
    BetScene scene(1.5f, 100);
    scene.bets->Init(BetScene::Balls({0, 1}));
    // A copy, so the row handles from the first Init can be compared after the list changes.
    const std::vector<engine::Ref<BetPart>> first = scene.bets->BetParts();

    scene.bets->Init(BetScene::Balls({0, 1, 2}));
    scene.runner.StepFrame();
    ASSERT_EQ(scene.bets->BetParts().size(), 3u);
    EXPECT_EQ(scene.bets->BetParts()[0], first[0]);
    EXPECT_EQ(scene.bets->BetParts()[1], first[1]);
    ASSERT_EQ(scene.rowsParent->Children().size(), 3u);
    for (size_t i = 0; i < 3; ++i) {
        // Compares addresses, so the children must be the very row objects, in list order.
        EXPECT_EQ(scene.rowsParent->Children()[i], &scene.Row(i).GetObject()) << "in order";
        EXPECT_EQ(scene.Row(i).BallIndex(), static_cast<int>(i));
    }

    scene.bets->Init(BetScene::Balls({7}));
    scene.runner.StepFrame();
    ASSERT_EQ(scene.bets->BetParts().size(), 1u);
    EXPECT_EQ(scene.bets->BetParts()[0], first[0]);
    EXPECT_EQ(scene.Row(0).BallIndex(), 7);
    EXPECT_EQ(scene.Row(0).nameText->GetText(), "Ball 7");
    EXPECT_EQ(scene.rowsParent->Children().size(), 1u) << "the others are gone";
    // Ball 0 no longer has a row, and asking for its win gives 0 rather than failing.
    EXPECT_EQ(scene.bets->GetWinAmount(0), 0.0f) << "no row for a ball of the last race";
    EXPECT_EQ(scene.rowsParent->GetComponent<ui::RectTransform>()->SizeDelta(),
              glm::vec2(0.0f, BetScene::kRowHeight));
}

TEST(BetManager, OpenAndCloseButtonsSwapThePanel) {
    BetScene scene;
    // A listener that the scene's recipe left on a button does not survive Init.
    int strayClicks = 0;
    scene.openButton->AddListener([&strayClicks] { ++strayClicks; });
    // Hidden beforehand, so the later check that it is shown proves that opening the panel turns
    // it on.
    scene.closeButton->GetObject().SetActive(false);
    scene.bets->Init(BetScene::Balls({0}));
    EXPECT_TRUE(Shown(*scene.openButton));

    scene.Click(*scene.openButton);
    EXPECT_TRUE(scene.panel->ActiveSelf());
    EXPECT_FALSE(Shown(*scene.openButton));
    EXPECT_TRUE(Shown(*scene.closeButton));
    // The stray listener was added before Init and the button has been clicked since, so a count
    // of 0 means Init removed it.
    EXPECT_EQ(strayClicks, 0);

    scene.Click(*scene.closeButton);
    EXPECT_FALSE(scene.panel->ActiveSelf());
    EXPECT_TRUE(Shown(*scene.openButton));
    EXPECT_FALSE(scene.closeButton->GetObject().ActiveSelf());
}

// What the first finisher of a race brings in, by what the player staked on it.
struct FirstFinisherCase {
    const char* name;
    float odd;
    // Clicks on the 10 button of the first row, which is ball 1; the finisher may be another ball.
    int stakeClicks10;
    int finisher;
    bool won;
    // The stake times the odd, cut to a whole number: 10 at 1.5 gives 15, and 10 at 1.25 gives
    // 12.5, paid as 12.
    int32_t guessEarnings;
    // True when the finisher has a row, even with nothing staked on it; only a ball without a row
    // skips the relay.
    bool paidThroughTheRelay;
};

TEST(BetManager, FirstFinisherPaysItsWinIntoTheGuessEarnings) {
    const FirstFinisherCase cases[] = {
        {"staked", 1.5f, 1, 1, true, 15, true},
        {"payout cut to a whole number", 1.25f, 1, 1, true, 12, true},
        {"nothing staked on the finisher", 1.5f, 1, 2, false, 0, true},
        {"finisher without a row", 1.5f, 1, 8, false, 0, false},
    };
    for (const FirstFinisherCase& c : cases) {
        SCOPED_TRACE(c.name);
        BetScene scene(c.odd, 100);
        scene.bets->Init(BetScene::Balls({1, 2}));
        scene.Click(*scene.openButton);
        for (int i = 0; i < c.stakeClicks10; ++i) scene.Click(*scene.Row(0).betButton10);
        // The money icon's punch: the relay settles it at its end value before paying.
        float punch = 0.0f;
        // The tween lasts 5 s and no frame runs after it starts, so punch can reach 1 only if the
        // payout completes the tween by its id.
        tween::Tweens(scene.engine)
            .Start(tween::FloatTo([&punch] { return punch; }, [&punch](float v) { punch = v; },
                                  1.0f, 5.0f)
                       .SetId("PunchMoneyIcon"));
        // Drops what the setup and the clicks logged, since the whole log is compared below.
        scene.log.Clear();

        EXPECT_EQ(scene.bets->FirstBallReached(c.finisher), c.won);

        EXPECT_EQ(scene.holder.GuessEarnings(), c.guessEarnings);
        // The win does not go into the money, which only shows the stake taken: 90 after one
        // click, won or not.
        EXPECT_EQ(scene.holder.Money(), 100 - 10 * c.stakeClicks10);
        EXPECT_EQ(punch, c.paidThroughTheRelay ? 1.0f : 0.0f);
        // The first line is expected in every case and the second only when the relay runs;
        // comparing whole lists also rules out extra lines and a swapped order.
        std::vector<std::string> lines{"1111111111"};
        if (c.paidThroughTheRelay) lines.push_back("2222222222");
        EXPECT_EQ(scene.log.Lines(), lines);
    }
}

}  // namespace
