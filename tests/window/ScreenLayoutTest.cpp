#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "betting/BetManager.h"
#include "betting/BetPart.h"
#include "economy/LevelEndPanel.h"
#include "platform/core/SceneObject.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/DrawOrder.h"
#include "platform/ui/PointerClicks.h"
#include "platform/ui/Text.h"
#include "ranking/LeaderBoard.h"
#include "window/ShippedGame.h"

namespace {

// A finger needs this much, and a label this many pixels of type, on the phone-sized window.
constexpr float kTouchPixels = 44.0f;
constexpr float kLegiblePixels = 16.0f;

// The shipped level scene as a returning player with every ball racing meets it, walked screen
// by screen through a round; on each, every button the player sees is a comfortable touch
// target inside the screen and every label reads.
class ScreenLayoutTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(game.Opened());
        storage::PreferenceStore& preferences = game.Get().Saves().preferences;
        preferences.SetInt("BallCount", 8);
        preferences.SetInt("TrackDataSave", 4);
        preferences.SetInt(UIManager::kFirstStartKey, 1);
        ASSERT_TRUE(game.LaunchIntoLevel());
        game.Seconds(1.0);  // the panels' pop-ins
    }

    // Plays frames until `done` holds, at most `seconds` of game time.
    bool Until(const std::function<bool()>& done, double seconds) {
        for (int i = 0; i < static_cast<int>(seconds * 60.0) && !done(); ++i) game.Frames(1);
        return done();
    }

    // Returns how many buttons were seen.
    int ExpectTouchableAndLegible(const std::string& screen) {
        SCOPED_TRACE(screen);
        int buttons = 0;
        const ui::Rect window{{0.0f, 0.0f}, ShippedGame::kScreen};
        const auto inside = [&](const ui::Rect& rect) {
            return rect.min.x >= window.min.x - 0.5f && rect.min.y >= window.min.y - 0.5f &&
                   rect.Max().x <= window.Max().x + 0.5f && rect.Max().y <= window.Max().y + 0.5f;
        };
        ui::ForEachDrawn(game.Engine(), [&](const ui::DrawnObject& drawn) {
            const std::string name = drawn.object.Name();
            if (drawn.button) {
                ++buttons;
                EXPECT_GE(drawn.screenRect.Height(), kTouchPixels) << name;
                EXPECT_GE(drawn.screenRect.size.x, kTouchPixels) << name;
                EXPECT_TRUE(inside(drawn.screenRect)) << name << " lies off the screen";
            }
            if (drawn.text && !drawn.text->GetText().empty()) {
                // (A label may lie off the screen: the ranking board's column of tiles does.)
                EXPECT_GE(drawn.text->FontSize() * drawn.canvas.Scaling().scale, kLegiblePixels)
                    << name << " \"" << drawn.text->GetText() << "\"";
            }
        });
        return buttons;
    }

    SaveFolder saves;
    ShippedGame game{saves};
};

TEST_F(ScreenLayoutTest, EveryScreenOfARoundHasTouchableButtonsAndLegibleLabels) {
    UIManager& ui = game.Ui();
    // Start, bets and the three upgrades.
    EXPECT_GE(ExpectTouchableAndLegible("start screen"), 5);

    BetManager& bets = *BetManager::Instance;
    ui::Click(*bets.panelOpenButton);
    game.Seconds(0.5);
    ASSERT_EQ(bets.BetParts().size(), 8u);
    // Two stakes a row and the close button.
    EXPECT_GE(ExpectTouchableAndLegible("bet board"), 17);
    ui::Click(*bets.BetParts()[0]->betButton10);
    game.Frames(2);
    ui::Click(*bets.panelCloseButton);
    game.Seconds(0.5);

    ui::Click(*ui.uIPanels.startButton);
    game.Seconds(6.0);
    // The standings rows are follow buttons.
    EXPECT_GE(ExpectTouchableAndLegible("race"), 4);

    LevelEndPanel& levelEnd = *ui.uIPanels.levelEndPanel;
    ASSERT_TRUE(Until([&] { return levelEnd.GetObject().ActiveSelf(); }, 120.0))
        << "the race ended";
    game.Seconds(1.0);
    EXPECT_GE(ExpectTouchableAndLegible("level end"), 1);

    ui::Click(*levelEnd.claimButton);
    LeaderBoard& board = *LeaderBoard::Instance;
    ASSERT_TRUE(Until([&] { return board.nextButton->GetObject().ActiveInHierarchy(); }, 30.0))
        << "the climb ended";
    game.Seconds(0.5);
    EXPECT_GE(ExpectTouchableAndLegible("ranking board"), 1);
}

}  // namespace
