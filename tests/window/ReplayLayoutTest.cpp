/*
 * Plays a round of the shipped game headless, from the start button through the race, level end
 * panel and ranking board back to the start screen, then opens the replay, measuring what is drawn
 * at three points. Look checks the buttons and labels drawn at that moment and appends them to the
 * caller's lists, which the test then searches for what must be there and ExpectClearOfTheRows
 * compares with each other. The clicks depend on their order, each waiting until its button's
 * screen has come up.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "betting/BetManager.h"
#include "economy/LevelEndPanel.h"
#include "platform/core/SceneObject.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/DrawOrder.h"
#include "platform/ui/PointerClicks.h"
#include "platform/ui/Text.h"
#include "ranking/LeaderBoard.h"
#include "replay/RacePlayback.h"
#include "replay/ReplayScreen.h"
#include "window/ShippedGame.h"

namespace {

constexpr float kTouchPixels = 44.0f;
constexpr float kLegiblePixels = 16.0f;

// Shared edges and rounding don't count: the common area must exceed half a pixel both ways. A
// button spanning x 0 to 44 and one starting at 43.7 share 0.3, so they pass; rects wholly apart
// give a negative difference.
bool Overlap(const ui::Rect& a, const ui::Rect& b) {
    const glm::vec2 lo = glm::max(a.min, b.min);
    const glm::vec2 hi = glm::min(a.Max(), b.Max());
    return hi.x - lo.x > 0.5f && hi.y - lo.y > 0.5f;
}

bool Within(const engine::SceneObject& object, const engine::SceneObject& ancestor) {
    for (const engine::SceneObject* at = &object; at; at = at->Parent())
        if (at == &ancestor) return true;
    return false;
}

// The name is a copy but the object is borrowed from the scene, so use an entry before more frames
// are played.
struct Drawn {
    std::string name;
    ui::Rect rect;
    const engine::SceneObject* object;
};

// The shipped game's screens around a replay, for a returning player with eight balls: the
// start screen after a race with its Replay button, and the replay with its own controls over
// the standings rows. On each, every button is a touch target inside the window that overlaps
// no other, and every label reads.
class ReplayLayoutTest : public ::testing::Test {
protected:
    void SetUp() override {
        // A fatal failure here keeps the test body from running; without it, Get would dereference
        // a null game.
        ASSERT_TRUE(game.Opened());
        storage::PreferenceStore& preferences = game.Get().Saves().preferences;
        preferences.SetInt("BallCount", 8);
        preferences.SetInt(UIManager::kFirstStartKey, 1);
        ASSERT_TRUE(game.LaunchIntoLevel());
        game.Seconds(1.0);
    }

    bool Until(const std::function<bool()>& done, double seconds) {
        // The condition is tested before each frame, so one that already holds costs no game time;
        // 30 seconds allow at most 1800 frames.
        for (int i = 0; i < static_cast<int>(seconds * 60.0) && !done(); ++i) game.Frames(1);
        return done();
    }

    // The buttons and labels drawn now, checked one by one.
    void Look(const std::string& screen, std::vector<Drawn>& buttons, std::vector<Drawn>& labels) {
        SCOPED_TRACE(screen);
        const ui::Rect window{{0.0f, 0.0f}, ShippedGame::kScreen};
        ui::ForEachDrawn(game.Engine(), [&](const ui::DrawnObject& drawn) {
            const std::string name = drawn.object.Name();
            if (drawn.button) {
                EXPECT_GE(drawn.screenRect.Height(), kTouchPixels) << name;
                EXPECT_GE(drawn.screenRect.Width(), kTouchPixels) << name;
                EXPECT_TRUE(drawn.screenRect.min.x >= -0.5f && drawn.screenRect.min.y >= -0.5f &&
                            drawn.screenRect.Max().x <= window.Max().x + 0.5f &&
                            drawn.screenRect.Max().y <= window.Max().y + 0.5f)
                    << name << " lies off the screen";
                buttons.push_back({name, drawn.screenRect, &drawn.object});
            }
            if (drawn.text && !drawn.text->GetText().empty()) {
                // Font sizes are in canvas units, so the canvas scale turns them into screen
                // pixels: size 32 at scale 0.5 gives 16 and just passes.
                EXPECT_GE(drawn.text->FontSize() * drawn.canvas.Scaling().scale, kLegiblePixels)
                    << name;
                labels.push_back({name, drawn.screenRect, &drawn.object});
            }
        });
        for (size_t i = 0; i < buttons.size(); ++i)
            for (size_t j = i + 1; j < buttons.size(); ++j)
                EXPECT_FALSE(Overlap(buttons[i].rect, buttons[j].rect))
                    << buttons[i].name << " overlaps " << buttons[j].name;
    }

    // The replay's words lie clear of the standings rows.
    void ExpectClearOfTheRows(const std::vector<Drawn>& labels, const std::vector<Drawn>& buttons) {
        for (const Drawn& label : labels) {
            // Labels outside the replay screen's own object are passed over, whatever they lie on.
            if (!Within(*label.object, Screen().GetObject())) continue;
            for (const Drawn& row : buttons) {
                // Rows are told by their object's name; were they renamed, nothing would be
                // compared here.
                if (!row.name.starts_with("Row")) continue;
                EXPECT_FALSE(Overlap(label.rect, row.rect)) << label.name << " on " << row.name;
            }
        }
    }

    ReplayScreen& Screen() { return *game.Engine().FindFirstObjectOfType<ReplayScreen>(); }

    // Declared before the game, which opens on this folder, so it is also destroyed after it.
    SaveFolder saves;
    ShippedGame game{saves};
};

}  // namespace

TEST_F(ReplayLayoutTest, TheReplayButtonAndTheReplaysControlsFitTheScreen) {
    // This local doesn't hide the namespace: a name before :: is looked up among namespaces and
    // types, so ui::Click still resolves.
    UIManager& ui = game.Ui();
    ui::Click(*ui.uIPanels.startButton);
    LevelEndPanel& levelEnd = *ui.uIPanels.levelEndPanel;
    ASSERT_TRUE(Until([&] { return levelEnd.GetObject().ActiveSelf(); }, 200.0));
    game.Seconds(1.0);
    ui::Click(*levelEnd.claimButton);
    LeaderBoard& board = *LeaderBoard::Instance;
    ASSERT_TRUE(Until([&] { return board.nextButton->GetObject().ActiveInHierarchy(); }, 30.0));
    game.Seconds(0.5);
    ui::Click(*board.nextButton);
    game.Seconds(1.0);

    {
        // Fresh lists for each look, since Look appends without clearing.
        std::vector<Drawn> buttons, labels;
        Look("start screen after a race", buttons, labels);
        EXPECT_TRUE(std::any_of(buttons.begin(), buttons.end(),
                                [](const Drawn& b) { return b.name == "ReplayButton"; }));
        // Start, bets, replay and the three upgrades.
        EXPECT_GE(buttons.size(), 6u);
    }

    ui::Click(*Screen().replayButton);
    game.Seconds(1.0);
    RacePlayback& playback = *Screen().playback;
    ASSERT_TRUE(playback.Playing());
    {
        std::vector<Drawn> buttons, labels;
        Look("replay", buttons, labels);
        // The speed, the close button, the four standings rows and the settings' gear.
        EXPECT_EQ(buttons.size(), 7u);
        ExpectClearOfTheRows(labels, buttons);
    }
    ASSERT_TRUE(Until([&] { return playback.InSlowMotion(); }, 200.0));
    game.Seconds(1.0);
    {
        std::vector<Drawn> buttons, labels;
        Look("photo finish", buttons, labels);
        // Look leaves out empty texts, so finding the label here also proves that it has words.
        EXPECT_TRUE(std::any_of(labels.begin(), labels.end(),
                                [](const Drawn& l) { return l.name == "SlowMotion"; }));
        ExpectClearOfTheRows(labels, buttons);
    }
}
