/*
 * Tests the upgrade buttons of the level panel against a real money holder, from click to price,
 * level, text and haptics. The fixture builds the panel, loads the holder and steps one frame, so
 * each of its tests begins with buttons that have started. Money is set straight on the holder,
 * and a frame is stepped so that the buttons pick up the change. The squash tests follow the
 * button's scale over the frames after a click. The last test builds a single button by hand,
 * because it has to act before that button starts.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "economy/IncrementalButton.h"
#include "economy/MoneyFixture.h"
#include "platform/ui/Button.h"
#include "platform/ui/PointerClicks.h"
#include "platform/ui/Text.h"
#include "scenes/LevelUiRecipes.h"
#include "scenes/UiPieces.h"
#include "support/TweenProbe.h"

namespace {

using State = IncrementalButton::ButtonState;

// The upgrades panel of a level over a loaded money holder.
class IncrementalButtonTest : public ::testing::Test {
protected:
    IncrementalButtonTest() {
        engine::SceneObject& canvas = UiCanvas(session.engine, "Canvas");
        UiEventSystem(session.engine);
        BuildUpgradesPanel(session.engine, canvas, holder);
        // Collected once the panel is built; the tests rely on position i here being the button of
        // incrementalDatas[i].
        buttons = session.engine.FindObjectsOfType<IncrementalButton>();
        holder.Load();
        session.runner.StepFrame();
    }

    // at() throws on a wrong index, so a panel with too few buttons fails clearly.
    IncrementalButton& Upgrade(int index) { return *buttons.at(static_cast<size_t>(index)); }
    ui::Button& ClickTarget(int index) {
        return *Upgrade(index).GetObject().GetComponent<ui::Button>();
    }
    // Steps a frame after the click. Tests that need two clicks in one frame call ui::Click
    // directly for the first.
    void Click(int index) {
        ui::Click(ClickTarget(index));
        session.runner.StepFrame();
    }
    void SetMoney(int32_t money) {
        holder.money = money;
        // Writing the field alone tells nobody, so the holder's check is run by hand before the
        // frame.
        holder.CheckIncrementable();
        session.runner.StepFrame();
    }

    SaveFolder saves;
    // Members are built in this order: the session needs the save folder, and the holder reference
    // needs the session.
    MoneySession session{saves};
    IncrementalHolder& holder = session.Holder();
    std::vector<IncrementalButton*> buttons;
};

TEST_F(IncrementalButtonTest, TheButtonIsClickableExactlyWhileThePriceIsPaid) {
    // The first level of this upgrade costs 40, so 40 is just enough and 39 is one short.
    SetMoney(40);
    EXPECT_EQ(Upgrade(0).State(), State::Normal);
    EXPECT_TRUE(ClickTarget(0).IsClickable());

    SetMoney(39);
    EXPECT_EQ(Upgrade(0).State(), State::Disabled);
    EXPECT_FALSE(ClickTarget(0).IsClickable());

    // A click on a disabled button has to leave money, level and haptics untouched.
    Click(0);
    EXPECT_EQ(holder.Money(), 39);
    EXPECT_EQ(holder.incrementalDatas[0].currentLevel, 1);
    EXPECT_TRUE(session.haptics.Played().empty());
}

TEST_F(IncrementalButtonTest, OnlyALimitedUpgradeTurnsOffWhenNothingIsLeftToBuy) {
    // Three saved tracks leave none to unlock, so money is not what turns the button off.
    session.preferences.SetInt("TrackDataSave", 3);
    session.assets.tracks.JustLoad();
    SetMoney(1000);

    EXPECT_TRUE(holder.incrementalDatas[0].noSpaceLeft);
    EXPECT_EQ(Upgrade(0).State(), State::Disabled);
    // The earnings upgrade never runs out, though nothing reports space for it.
    EXPECT_TRUE(holder.incrementalDatas[2].noSpaceLeft);
    EXPECT_EQ(Upgrade(2).State(), State::Normal);
}

TEST_F(IncrementalButtonTest, AClickBuysOneLevelWithTwoSoftTapsAndShowsItAtOnce) {
    EXPECT_EQ(Upgrade(2).incrementalLevelText->GetText(), "1");
    EXPECT_EQ(Upgrade(2).incrementalNextLevelText->GetText(), "2");
    EXPECT_EQ(Upgrade(2).incrementalCostText->GetText(), "50$");

    Click(2);

    // The 50 paid comes out of a starting 100, and the next level then costs 60.
    EXPECT_EQ(holder.Money(), 50);
    EXPECT_EQ(Upgrade(2).incrementalLevelText->GetText(), "2");
    EXPECT_EQ(Upgrade(2).incrementalNextLevelText->GetText(), "3");
    EXPECT_EQ(Upgrade(2).incrementalCostText->GetText(), "60$");
    EXPECT_EQ(session.haptics.Played(), (std::vector<int>{8, 8}));
}

TEST_F(IncrementalButtonTest, TwoTapsInOneFrameBuyOnlyWhatIsStillThereToBuy) {
    struct Case {
        const char* name;
        int button;
        int32_t money;
        int lockedTracks;
        int32_t moneyLeft;
    };
    // The first tap leaves too little money for the next level, or no track left to unlock.
    for (const Case& c :
         {Case{"money runs out", 2, 50, 3, 0}, Case{"last track", 0, 1000, 1, 960}}) {
        SCOPED_TRACE(c.name);
        session.preferences.SetInt("TrackDataSave", 3 - c.lockedTracks);
        session.assets.tracks.JustLoad();
        SetMoney(c.money);
        // Read anew for each case, since both run on the same holder.
        const int32_t level = holder.incrementalDatas[static_cast<size_t>(c.button)].currentLevel;
        ASSERT_EQ(Upgrade(c.button).State(), State::Normal);

        // No frame passes between the two taps, so the second arrives before the button has had a
        // frame to update its state.
        ui::Click(ClickTarget(c.button));
        Click(c.button);

        EXPECT_EQ(holder.Money(), c.moneyLeft);
        EXPECT_EQ(holder.incrementalDatas[static_cast<size_t>(c.button)].currentLevel, level + 1);
        EXPECT_EQ(Upgrade(c.button).State(), State::Disabled);
    }
}

TEST_F(IncrementalButtonTest, TheSquashSwellsShrinksAndSettlesAtExactlyOne) {
    engine::SceneObject& object = Upgrade(2).GetObject();
    Click(2);

    float largest = 1.0f;
    float smallest = 1.0f;
    // Thirty frames go well past the squash. Its legs last 3, 6 and 3 frames, whole numbers, so
    // the samples land right on both peaks.
    for (int frame = 0; frame < 30; ++frame) {
        session.runner.StepFrame();
        largest = std::max(largest, object.GetTransform().LocalScale().x);
        smallest = std::min(smallest, object.GetTransform().LocalScale().x);
    }
    EXPECT_FLOAT_EQ(largest, 1.2f);
    EXPECT_FLOAT_EQ(smallest, 0.8f);
    EXPECT_EQ(object.GetTransform().LocalScale(), glm::vec3(1.0f));
}

TEST_F(IncrementalButtonTest, TheSquashSwellsShrinksAndSettlesInThreeLinearSteps) {
    // To 1.2 over 0.05 s, to 0.8 over 0.1 s, back to 1 over 0.05 s, each at an even pace.
    auto squashAt = [](int64_t elapsed) {
        struct Step {
            float to;
            double seconds;
        };
        // Walks the legs, using up elapsed time. At 0.1 s the first leg takes 0.05 s, and the
        // other 0.05 s is half of the second, so the scale is midway from 1.2 to 0.8, which is
        // 1.0.
        float from = 1.0f;
        for (const Step step : {Step{1.2f, 0.05}, Step{0.8f, 0.1}, Step{1.0f, 0.05}}) {
            const int64_t length = engine::SecondsToTicks(step.seconds);
            if (elapsed < length)
                return TweenedValue(tween::Ease::Linear, from, step.to, elapsed, step.seconds);
            elapsed -= length;
            from = step.to;
        }
        return 1.0f;
    };
    engine::SceneObject& object = Upgrade(2).GetObject();
    Click(2);
    // Taken after the frame that Click steps, so elapsed time counts from there.
    const int64_t clicked = session.engine.Time().Ticks();

    // Fifteen frames cover the whole squash and a little rest after it; the loop stops at the
    // first failure to keep the output short.
    for (int frame = 0; frame < 15 && !HasFailure(); ++frame) {
        session.runner.StepFrame();
        const int64_t elapsed = session.engine.Time().Ticks() - clicked;
        EXPECT_NEAR(object.GetTransform().LocalScale().x, squashAt(elapsed), 1e-5f)
            << elapsed << " ticks after the click";
    }
}

TEST_F(IncrementalButtonTest, AClickDuringTheSquashBuysButDoesNotRestartIt) {
    SetMoney(1000);
    engine::SceneObject& object = Upgrade(2).GetObject();
    tween::TweenSystem& tweens = tween::Tweens(session.engine);
    Click(2);
    session.runner.StepFrames(4);
    ASSERT_TRUE(tweens.IsTweening(object));

    Click(2);
    EXPECT_EQ(holder.incrementalDatas[2].currentLevel, 3);

    // The squash lasts 0.2 s (12 frames) from the first click, not from the second.
    session.runner.StepFrames(8);
    EXPECT_FALSE(tweens.IsTweening(object));
    EXPECT_EQ(object.GetTransform().LocalScale(), glm::vec3(1.0f));
}

TEST_F(IncrementalButtonTest, DisableFreezesTheStateAndEnableLetsTheNextFrameCorrectIt) {
    SetMoney(100);
    Upgrade(0).Disable();
    SetMoney(0);
    // The price can no longer be paid, yet the state stays as it was when Disable was called.
    EXPECT_EQ(Upgrade(0).State(), State::Normal);

    Upgrade(0).Enable();
    session.runner.StepFrame();
    EXPECT_EQ(Upgrade(0).State(), State::Disabled);
}

TEST(IncrementalButtonBinding, AListenerTheButtonCarriedBeforeItStartedIsDropped) {
    SaveFolder saves;
    MoneySession session{saves};
    IncrementalHolder& holder = session.Holder();
    engine::SceneObject& canvas = UiCanvas(session.engine, "Canvas");
    UiEventSystem(session.engine);
    IncrementalButton& upgrade =
        BuildUpgradeButton(session.engine, canvas, holder, 2, "Income", {0.0f, 0.0f});
    ui::Button& button = *upgrade.GetObject().GetComponent<ui::Button>();
    int earlierClicks = 0;
    // Has to come before the first frame: the button's start replaces the listeners it finds with
    // its own.
    button.AddListener([&earlierClicks] { ++earlierClicks; });
    holder.Load();
    session.runner.StepFrame();

    ui::Click(button);
    session.runner.StepFrame();

    EXPECT_EQ(earlierClicks, 0);
    // The purchase still goes through, so only the earlier listener was dropped.
    EXPECT_EQ(holder.incrementalDatas[2].currentLevel, 2);
    EXPECT_EQ(session.haptics.Played(), (std::vector<int>{8, 8}));
}

}  // namespace
