/*
 * Drives the level-end panel through button clicks and stepped frames: the texts Show() sets, the
 * pop-in and the claim. A claim hides the panel, then runs the callback given to Show(), and last
 * brings up the ranking board, which starts hidden. Game time moves when a test steps it, so the
 * state right after Show() can be checked before the first animated frame.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "economy/LevelEndPanel.h"
#include "economy/MoneyFixture.h"
#include "platform/ui/Button.h"
#include "platform/ui/PointerClicks.h"
#include "platform/ui/Text.h"
#include "ranking/LeaderBoard.h"
#include "ranking/LeaderBoardData.h"
#include "scenes/LevelUiRecipes.h"
#include "scenes/UiPieces.h"
#include "support/TweenProbe.h"

namespace {

// The level-end panel over a hidden ranking board.
class LevelEndPanelTest : public ::testing::Test {
protected:
    // saves, session and rank are declared further down but are built before this body runs. Their
    // order there matters, because session needs saves and rank needs the session's storage.
    LevelEndPanelTest() {
        engine::SceneObject& canvas = UiCanvas(session.engine, "Canvas");
        UiEventSystem(session.engine);
        panel = &BuildLevelEndPanel(session.engine, canvas);
        board = &BuildRankingBoard(session.engine, canvas, rank, 10);
        session.runner.StepFrame();
    }

    [[nodiscard]] bool BoardShown() const { return board->holders.front()->ActiveSelf(); }
    void Claim() {
        ui::Click(*panel->claimButton);
        session.runner.StepFrame();
    }

    SaveFolder saves;
    GameSession session{saves};
    LeaderBoardData rank{session.storage};
    LevelEndPanel* panel = nullptr;
    LeaderBoard* board = nullptr;
};

TEST_F(LevelEndPanelTest, ShowsEachEarningInFullDigitsAndTheirSumOnTheButton) {
    struct Case {
        int track;
        int guess;
        bool guessLine;
        std::string trackText, guessText, claimText;
    };
    // The guess line and plus sign show only for a guess above zero, yet a hidden guess still
    // counts in the sum: 0 + -5 gives "Claim -5$". The rows share one panel and go from hidden to
    // shown and back, so an earlier row's setting must not linger.
    for (const Case& c :
         {Case{120, 0, false, "Track Earnings: 120$", "", "Claim 120$"},
          Case{120, 20, true, "Track Earnings: 120$", "Guess Earnings: 20$", "Claim 140$"},
          Case{12345, 1000, true, "Track Earnings: 12345$", "Guess Earnings: 1000$",
               "Claim 13345$"},
          Case{0, -5, false, "Track Earnings: 0$", "", "Claim -5$"}}) {
        SCOPED_TRACE(c.claimText);
        panel->Show(c.track, c.guess, nullptr);

        EXPECT_TRUE(panel->GetObject().ActiveSelf());
        EXPECT_EQ(panel->trackEarningsText->GetText(), c.trackText);
        EXPECT_EQ(panel->guessEarningsText->GetObject().ActiveSelf(), c.guessLine);
        EXPECT_EQ(panel->plusText->GetObject().ActiveSelf(), c.guessLine);
        if (c.guessLine) {
            EXPECT_EQ(panel->guessEarningsText->GetText(), c.guessText);
        }
        EXPECT_EQ(panel->buttonText->GetText(), c.claimText);
    }
}

TEST_F(LevelEndPanelTest, PopsInFromNothing) {
    panel->Show(1, 0, nullptr);
    EXPECT_EQ(panel->GetTransform().LocalScale(), glm::vec3(0.0f));

    // 0.25 seconds is past the 0.2 second tween, so the scale must rest on exactly 1.
    session.runner.StepSeconds(0.25);
    EXPECT_EQ(panel->GetTransform().LocalScale(), glm::vec3(1.0f));
}

TEST_F(LevelEndPanelTest, ThePopInOvershootsOnAnOutBackCurveForAFifthOfASecond) {
    panel->Show(1, 0, nullptr);
    const int64_t shown = session.engine.Time().Ticks();
    bool overshot = false;
    for (int frame = 0; frame < 13 && !HasFailure(); ++frame) {
        session.runner.StepFrame();
        const int64_t elapsed = session.engine.Time().Ticks() - shown;
        const float scale = panel->GetTransform().LocalScale().x;
        // Each frame is compared with the curve at the ticks that really passed since Show(), so
        // the check does not assume a frame length.
        EXPECT_NEAR(scale, TweenedValue(tween::Ease::OutBack, 0.0f, 1.0f, elapsed, 0.2), 1e-5f)
            << elapsed << " ticks after the show";
        EXPECT_EQ(panel->GetTransform().LocalScale(), glm::vec3(scale));
        overshot = overshot || scale > 1.0f;
    }
    // An out-back curve passes its target before it settles, so a frame above 1 must turn up.
    EXPECT_TRUE(overshot);
}

TEST_F(LevelEndPanelTest, TheClaimHidesThePanelThenPaysThenStartsTheClimb) {
    std::vector<std::string> seen;
    // The callback notes what is visible at the moment of paying, which checks made after the
    // click could not show.
    panel->Show(120, 20, [&] {
        seen.push_back(std::string("panel ") +
                       (panel->GetObject().ActiveSelf() ? "shown" : "hidden") + ", board " +
                       (BoardShown() ? "shown" : "hidden"));
    });
    session.runner.StepSeconds(0.25);

    Claim();

    EXPECT_EQ(seen, (std::vector<std::string>{"panel hidden, board hidden"}));
    EXPECT_TRUE(BoardShown());
    EXPECT_EQ(panel->claimButton->ListenerCount(), 0);
    EXPECT_EQ(session.haptics.Played(), (std::vector<int>{8}));
}

TEST_F(LevelEndPanelTest, EachShowIsClaimedOnceHoweverOftenItWasShown) {
    int claims = 0;
    panel->Show(10, 0, [&] { ++claims; });
    // The second Show() replaces the first listener; with both in place, one click would pay
    // twice.
    panel->Show(10, 0, [&] { ++claims; });
    EXPECT_EQ(panel->claimButton->ListenerCount(), 1);
    session.runner.StepSeconds(0.25);

    Claim();
    EXPECT_EQ(claims, 1);

    // The next race's panel starts from a button with no listener and adds exactly one.
    board->Hide();
    panel->Show(10, 0, [&] { ++claims; });
    EXPECT_EQ(panel->claimButton->ListenerCount(), 1);
    session.runner.StepSeconds(0.25);
    Claim();
    EXPECT_EQ(claims, 2);
}

}  // namespace
