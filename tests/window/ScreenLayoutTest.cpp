#include <gtest/gtest.h>

#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "betting/BetManager.h"
#include "betting/BetPart.h"
#include "economy/LevelEndPanel.h"
#include "flow/PauseControl.h"
#include "flow/SettingsPanel.h"
#include "platform/core/SceneObject.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/DrawOrder.h"
#include "platform/ui/HitTest.h"
#include "platform/ui/Image.h"
#include "platform/ui/PointerClicks.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "ranking/LeaderBoard.h"
#include "window/ShippedGame.h"

namespace {

// On the phone-sized window a finger needs this much, and a label this many pixels of type.
constexpr float kTouchPixels = 44.0f;
constexpr float kLegiblePixels = 16.0f;
// In any window a mouse pointer needs this much.
constexpr float kPointerPixels = 24.0f;

struct WindowShape {
    const char* name;
    glm::vec2 size;
};
void PrintTo(const WindowShape& shape, std::ostream* out) { *out << shape.name; }

// The phone-sized default, a smaller phone, a short landscape window, a squarish desktop
// window and a maximised landscape one.
const WindowShape kShapes[] = {
    {"540x960", {540.0f, 960.0f}},     {"360x640", {360.0f, 640.0f}},
    {"960x540", {960.0f, 540.0f}},     {"1280x1024", {1280.0f, 1024.0f}},
    {"1920x1080", {1920.0f, 1080.0f}},
};

bool IsUnder(const engine::SceneObject* object, const engine::SceneObject& root) {
    for (const engine::SceneObject* o = object; o; o = o->Parent())
        if (o == &root) return true;
    return false;
}

// The shipped level scene as a returning player with every ball racing meets it, walked screen
// by screen through a round in a window of each shape. On each screen every button the player
// sees lies inside the window, is what a click at its centre reaches (nothing covers it),
// overlaps no other button and is big enough to hit; on the phone-sized window every label
// reads.
class ScreenLayoutTest : public ::testing::TestWithParam<WindowShape> {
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

    [[nodiscard]] bool PhoneSized() const { return GetParam().size == ShippedGame::kScreen; }

    // Returns how many buttons were seen.
    int ExpectLaidOut(const std::string& screen) {
        SCOPED_TRACE(screen);
        const ui::Rect window{{0.0f, 0.0f}, GetParam().size};
        const auto contains = [](const ui::Rect& outer, const ui::Rect& inner) {
            return inner.min.x >= outer.min.x - 0.5f && inner.min.y >= outer.min.y - 0.5f &&
                   inner.Max().x <= outer.Max().x + 0.5f && inner.Max().y <= outer.Max().y + 0.5f;
        };
        struct Drawn {
            const engine::SceneObject* object;
            ui::Rect rect;
            bool button;
            bool clickTarget;
        };
        std::vector<Drawn> drawnInOrder;
        ui::ForEachDrawn(game.Engine(), [&](const ui::DrawnObject& drawn) {
            const bool image =
                drawn.image && drawn.image->Enabled() && drawn.image->RaycastTarget();
            const bool button = drawn.button && drawn.button->Enabled();
            drawnInOrder.push_back({&drawn.object, drawn.screenRect, button, image || button});
            if (PhoneSized() && drawn.text && !drawn.text->GetText().empty()) {
                // (A label may lie off the screen: the ranking board's column of tiles does.)
                EXPECT_GE(drawn.text->FontSize() * drawn.canvas.Scaling().scale, kLegiblePixels)
                    << drawn.object.Name() << " \"" << drawn.text->GetText() << "\"";
            }
        });

        // A button wholly behind a panel drawn after it is out of sight (the open bet board
        // hides the start button); one that a later target covers only in part is a fault.
        std::vector<const Drawn*> seen;
        for (size_t i = 0; i < drawnInOrder.size(); ++i) {
            const Drawn& button = drawnInOrder[i];
            if (!button.button) continue;
            bool hidden = false;
            for (size_t j = i + 1; j < drawnInOrder.size() && !hidden; ++j) {
                const Drawn& later = drawnInOrder[j];
                hidden = later.clickTarget && !IsUnder(later.object, *button.object) &&
                         contains(later.rect, button.rect);
            }
            if (!hidden) seen.push_back(&button);
        }

        const float smallest = PhoneSized() ? kTouchPixels : kPointerPixels;
        for (const Drawn* button : seen) {
            const std::string name = button->object->Name();
            EXPECT_GE(button->rect.Height(), smallest) << name;
            EXPECT_GE(button->rect.Width(), smallest) << name;
            EXPECT_TRUE(contains(window, button->rect)) << name << " lies off the screen";
            const engine::SceneObject* onTop =
                ui::TopmostClickTargetAt(game.Engine(), button->rect.Centre());
            EXPECT_TRUE(IsUnder(onTop, *button->object))
                << name << " is covered at its centre by " << (onTop ? onTop->Name() : "nothing");
        }
        for (size_t i = 0; i < seen.size(); ++i) {
            for (size_t j = i + 1; j < seen.size(); ++j) {
                const ui::Rect& a = seen[i]->rect;
                const ui::Rect& b = seen[j]->rect;
                const glm::vec2 overlap = glm::min(a.Max(), b.Max()) - glm::max(a.min, b.min);
                EXPECT_FALSE(overlap.x > 0.5f && overlap.y > 0.5f)
                    << seen[i]->object->Name() << " overlaps " << seen[j]->object->Name();
            }
        }
        return static_cast<int>(seen.size());
    }

    SaveFolder saves;
    ShippedGame game{saves, GetParam().size};
};

TEST_P(ScreenLayoutTest, EveryScreenOfARoundKeepsItsButtonsApartOnScreenAndInReach) {
    UIManager& ui = game.Ui();
    // Start, bets, the three upgrades and the gear.
    EXPECT_GE(ExpectLaidOut("start screen"), 6);

    SettingsPanel& settings = *game.Engine().FindFirstObjectOfType<SettingsPanel>();
    ui::Click(*settings.openButton);
    game.Seconds(0.5);
    // Five switches, two volume steps, three speeds and Done.
    EXPECT_GE(ExpectLaidOut("settings"), 11);
    ui::Click(*settings.closeButton);
    game.Seconds(0.5);

    BetManager& bets = *BetManager::Instance;
    ui::Click(*bets.panelOpenButton);
    game.Seconds(0.5);
    ASSERT_EQ(bets.BetParts().size(), 8u);
    // Two stakes a row and the close button.
    EXPECT_GE(ExpectLaidOut("bet board"), 17);
    ui::Click(*bets.BetParts()[0]->betButton10);
    game.Frames(2);
    ui::Click(*bets.panelCloseButton);
    game.Seconds(0.5);

    ui::Click(*ui.uIPanels.startButton);
    game.Seconds(6.0);
    // The standings rows are follow buttons, beside the pause button and the gear.
    EXPECT_GE(ExpectLaidOut("race"), 6);

    PauseControl& pause = *game.Engine().FindFirstObjectOfType<PauseControl>();
    ui::Click(*pause.pauseButton);
    game.Frames(2);
    ASSERT_TRUE(pause.IsPaused());
    // Resume, and the bar's pause button and gear.
    EXPECT_GE(ExpectLaidOut("paused"), 3);
    ui::Click(*pause.resumeButton);
    game.Frames(2);

    LevelEndPanel& levelEnd = *ui.uIPanels.levelEndPanel;
    ASSERT_TRUE(Until([&] { return levelEnd.GetObject().ActiveSelf(); }, 120.0))
        << "the race ended";
    game.Seconds(1.0);
    EXPECT_GE(ExpectLaidOut("level end"), 1);

    ui::Click(*levelEnd.claimButton);
    LeaderBoard& board = *LeaderBoard::Instance;
    ASSERT_TRUE(Until([&] { return board.nextButton->GetObject().ActiveInHierarchy(); }, 30.0))
        << "the climb ended";
    game.Seconds(0.5);
    EXPECT_GE(ExpectLaidOut("ranking board"), 1);
}

// Through a climb from far down and one that ends at the top (where the bots pile up below the
// player), no part of the ranking board that shows covers the money label, which takes the
// claimed money during the climb, or the level label, and no tile shows under the next button.
TEST_P(ScreenLayoutTest, TheRankingBoardKeepsClearOfTheTopBarAndTheNextButton) {
    for (const int32_t rank : {1500, 3}) {
        SCOPED_TRACE("from rank " + std::to_string(rank));
        game.Get().Assets().rank.playerOrder = rank;
        game.Engine().LoadScene(game.Engine().ActiveSceneName());
        game.Seconds(1.0);
        LeaderBoard& board = *LeaderBoard::Instance;
        ASSERT_EQ(board.leaderBoardData.playerOrder, rank);
        UIManager& ui = game.Ui();
        const ui::Rect money =
            ui.moneyText->GetObject().GetComponent<ui::RectTransform>()->ScreenRect();
        const ui::Rect level =
            ui.levelText->GetObject().GetComponent<ui::RectTransform>()->ScreenRect();
        const ui::Rect next =
            board.nextButton->GetObject().GetComponent<ui::RectTransform>()->ScreenRect();
        const auto meets = [](const ui::Rect& a, const ui::Rect& b) {
            const ui::Rect both = a.Intersect(b);
            return both.Width() > 0.5f && both.Height() > 0.5f;
        };

        board.LeaderBoardExecute(true);
        int frames = 0;
        for (; frames < 60 * 6; ++frames) {
            game.Frames(1);
            ui::ForEachDrawn(game.Engine(), [&](const ui::DrawnObject& drawn) {
                if (!drawn.image || !IsUnder(&drawn.object, board.GetObject())) return;
                const ui::Rect shown = drawn.screenRect.Intersect(drawn.clipRect);
                const std::string name = drawn.object.Name();
                EXPECT_FALSE(meets(shown, money)) << name << " covers the money";
                EXPECT_FALSE(meets(shown, level)) << name << " covers the level";
                const bool tile = IsUnder(&drawn.object, *board.playerTile.tile->Parent());
                EXPECT_FALSE(tile && meets(shown, next)) << name << " shows under the next button";
            });
            if (HasFailure()) return;
            if (board.nextButton->GetObject().ActiveInHierarchy()) break;
        }
        EXPECT_LT(frames, 60 * 6) << "the climb ended";
        ui::Click(*board.nextButton);
        game.Frames(2);
    }
}

INSTANTIATE_TEST_SUITE_P(WindowShapes, ScreenLayoutTest, ::testing::ValuesIn(kShapes),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
