/*
 * Checks the controller of the game's panels inside real headless scenes: what the loading scene
 * loads and when it moves on, what a level shows as it opens, and how purchases, earnings, wins,
 * losses and the next and retry buttons reach the money, the levels, the sounds and the haptics. A
 * test sets settings, levels or saved preferences first, then opens a scene and steps frames,
 * because start-up acts on those values in the first stepped frame. Several checks sit right at a
 * time limit, so the number of stepped frames is part of what they test.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "flow/TestGame.h"
#include "platform/ui/InputDispatcher.h"
#include "platform/ui/Text.h"
#include "scenes/UiPieces.h"
#include "support/TweenProbe.h"

namespace {

// The save folder is a member, so it outlives the games built in a test's body. Two games built
// one after the other on it act as a launch and a relaunch of the same installation.
class UIManagerTest : public ::testing::Test {
protected:
    // Opens a level scene straight away, as the loading scene would, and runs its start-up.
    void OpenLevel(TestGame& game) {
        game.engine.OpenScene("Level1");
        game.runner.StepFrame();
    }

    SaveFolder saves;
};

// Loading scene -----------------------------------------------------------------------------

TEST_F(UIManagerTest, TheLoadingSceneLoadsTheSavesShowsItsPanelAndOpensTheLevelOnTime) {
    TestGame game(saves);
    // Written before the scene opens, so that the order 42 found below can only have come from the
    // saves.
    game.preferences.SetString("LeaderBoardData", R"({"playerOrder":42})");
    game.engine.OpenScene("Loading");
    game.runner.StepFrame();

    UIManager& ui = game.Ui();
    // The shown level, 2 in the tests' content, not the scene's number.
    EXPECT_EQ(ui.levelText->GetText(), "Level 2");
    EXPECT_TRUE(ui.uIPanels.loadingPanel->ActiveSelf());
    EXPECT_FALSE(ui.uIPanels.inGamePanel->ActiveSelf());
    EXPECT_TRUE(game.folder.Exists("GameData.txt"));
    EXPECT_EQ(game.assets.rank.playerOrder, 42);
    // Only a level scene counts as a first start or touches the money.
    EXPECT_FALSE(game.preferences.HasKey("FirstStart"));
    EXPECT_FALSE(game.preferences.HasKey("IncrementalSave"));

    // Counted from the start-up frame, the level must still be closed at 0.95 s and open at 1.0 s,
    // which catches a wait that is too short as well as one that is too long.
    game.runner.StepSeconds(0.95);
    EXPECT_EQ(game.engine.ActiveSceneName(), "Loading");
    game.runner.StepSeconds(0.05);
    EXPECT_EQ(game.engine.ActiveSceneName(), "Level1");
}

TEST_F(UIManagerTest, ALoadingTimeOfZeroOpensTheLevelOnTheNextFrame) {
    TestGame game(saves);
    game.assets.settings.loadingTime = 0.0f;
    game.engine.OpenScene("Loading");

    // This frame runs the start-up, and even a wait of zero must not open the level within it.
    game.runner.StepFrame();
    EXPECT_EQ(game.engine.ActiveSceneName(), "Loading");
    game.runner.StepFrame();
    EXPECT_EQ(game.engine.ActiveSceneName(), "Level1");
}

TEST_F(UIManagerTest, OnlyTheFirstOfTwoInputDispatchersIsDestroyed) {
    for (bool keptOne : {false, true}) {
        SCOPED_TRACE(keptOne ? "one kept from before" : "the scene's own only");
        TestGame game(saves);
        // Built and kept before the scene opens, so that the scene's own dispatcher becomes the
        // second one.
        if (keptOne) game.engine.KeepAcrossLoads(UiEventSystem(game.engine));
        game.engine.OpenScene("Loading");
        const std::vector<ui::InputDispatcher*> before =
            game.engine.FindObjectsOfType<ui::InputDispatcher>();
        // Taken before start-up destroys anything. When there is only one dispatcher it is both
        // first and last, and it must survive; when there are two, the later one must.
        const engine::Ref<ui::InputDispatcher> last(before.back());

        game.runner.StepFrame();

        const std::vector<ui::InputDispatcher*> after =
            game.engine.FindObjectsOfType<ui::InputDispatcher>();
        ASSERT_EQ(after.size(), 1u);
        EXPECT_EQ(after.front(), last.Get());
    }
}

// Level opening -----------------------------------------------------------------------------

TEST_F(UIManagerTest, TheTutorialShowsUpToItsLastLevelAndOnlyWhenSwitchedOn) {
    struct Case {
        bool active;
        int level;
        bool shown;
    };
    // Level 3 is the last with a tutorial and level 4 the first without. The third case uses level
    // 1, well within the range, so that only the switch can be what hides it.
    for (const Case& c : {Case{true, 3, true}, Case{true, 4, false}, Case{false, 1, false}}) {
        SCOPED_TRACE(std::to_string(c.level) + (c.active ? " on" : " off"));
        TestGame game(saves);
        game.assets.settings.tutorialActive = c.active;
        game.assets.levels.currentLevel = c.level;
        // The rounds share one save folder; without this, a level saved by the round before could
        // take the place of the one just set.
        game.preferences.DeleteKey("LevelData");

        OpenLevel(game);

        EXPECT_EQ(game.Panels().tutorialPanel->ActiveSelf(), c.shown);
        EXPECT_TRUE(game.Panels().inGamePanel->ActiveSelf());
        EXPECT_EQ(game.Ui().levelText->GetText(), "Level " + std::to_string(c.level));
    }
}

TEST_F(UIManagerTest, EveryTutorialPanelOfTheSetTypeShowsAndOnlyTheParentClosesOnTime) {
    TestGame game(saves);
    // Opened without the fixture's helper, because the panels must be changed before the first
    // frame runs the start-up that chooses among them.
    game.engine.OpenScene("Level1");
    UIManager::UIPanels& panels = game.Panels();
    engine::SceneObject& secondSwerve =
        game.engine.CreateObject("SecondSwerve", panels.tutorialPanel.Get());
    secondSwerve.SetActive(false);
    // A second entry of the same type, switched off, shows whether start-up goes through the whole
    // list or stops at the first match.
    panels.tutorialPanels.push_back({TutorialTypes::Swerve, secondSwerve});
    engine::SceneObject& joystick = *panels.tutorialPanels.at(1).tutorialPanel;
    ASSERT_EQ(panels.tutorialPanels.at(1).tutorialType, TutorialTypes::Joystick);
    // Switched on by hand, so that a start-up that turned off the panels of other types would be
    // noticed.
    joystick.SetActive(true);

    game.runner.StepFrame();
    EXPECT_TRUE(panels.tutorialPanels.at(0).tutorialPanel->ActiveSelf());
    EXPECT_TRUE(secondSwerve.ActiveSelf());
    // The other type is left as the scene had it.
    EXPECT_TRUE(joystick.ActiveSelf());

    // The parent closes at 2 s: it is still open after 1.95 s and closed 0.05 s later.
    game.runner.StepSeconds(1.95);
    EXPECT_TRUE(panels.tutorialPanel->ActiveSelf());
    game.runner.StepSeconds(0.05);
    EXPECT_FALSE(panels.tutorialPanel->ActiveSelf());
    // ActiveSelf reads the object's own switch, which stays on although the closed parent now
    // hides it.
    EXPECT_TRUE(secondSwerve.ActiveSelf());
}

TEST_F(UIManagerTest, TheTutorialOfTheSetKindShowsForTheSetTime) {
    struct Case {
        TutorialTypes type;
        float seconds;
    };
    for (const Case& c : {Case{TutorialTypes::Swerve, 2.0f}, Case{TutorialTypes::Joystick, 0.5f}}) {
        SCOPED_TRACE(c.type == TutorialTypes::Swerve ? "swerve" : "joystick");
        TestGame game(saves);
        game.assets.settings.tutorialTypes = c.type;
        game.assets.settings.maxTutorialTime = c.seconds;
        OpenLevel(game);

        const UIManager::UIPanels& panels = game.Panels();
        for (const UIManager::TutorialPanels& entry : panels.tutorialPanels)
            EXPECT_EQ(entry.tutorialPanel->ActiveSelf(), entry.tutorialType == c.type)
                << entry.tutorialPanel->Name();
        // The division of whole ticks gives the number of frames n that the tutorial lasts. It
        // must still show after n - 1 frames and be gone after the nth.
        const auto frames =
            static_cast<int>(engine::SecondsToTicks(c.seconds) / game.runner.FrameTicks());
        game.runner.StepFrames(frames - 1);
        EXPECT_TRUE(panels.tutorialPanel->ActiveSelf());
        game.runner.StepFrame();
        EXPECT_FALSE(panels.tutorialPanel->ActiveSelf());
    }
}

TEST_F(UIManagerTest, TheFirstLevelStartAfterInstallationHidesTheBetsAndUpgrades) {
    {
        // The inner block ends this game before the next one is built, so the second launch finds
        // the first one's saves.
        TestGame game(saves);
        OpenLevel(game);
        EXPECT_EQ(game.preferences.GetInt("FirstStart", 0), 1);
        EXPECT_TRUE(game.Panels().startButton->GetObject().ActiveSelf());
        EXPECT_FALSE(game.Panels().betManager->GetObject().ActiveSelf());
        EXPECT_FALSE(game.Panels().incrementalPanel->ActiveSelf());
    }
    // The saved FirstStart of 1 makes this an ordinary start, so the bets and upgrades show, along
    // with the starting money of 200.
    TestGame relaunched(saves);
    OpenLevel(relaunched);
    EXPECT_TRUE(relaunched.Panels().betManager->GetObject().ActiveSelf());
    EXPECT_TRUE(relaunched.Panels().incrementalPanel->ActiveSelf());
    EXPECT_EQ(relaunched.Ui().moneyText->GetText(), "200$");
}

TEST_F(UIManagerTest, TheStartButtonStartsExactlyOneRaceAndHidesItselfTheBetsAndUpgrades) {
    TestGame game(saves);
    OpenLevel(game);
    // Repeated shows must not each add a listener, or a single click would start several races.
    // They also bring up the bets and upgrades, which the first start had hidden, so that the
    // click has something to hide.
    for (int i = 0; i < 3; ++i) game.Ui().ShowStartButton();
    game.Settle();
    EXPECT_EQ(game.Panels().startButton->ListenerCount(), 1);

    game.Click(*game.Panels().startButton);

    EXPECT_EQ(game.log.CountStartingWith("TrackIndexes: "), 1);
    EXPECT_FALSE(game.Panels().startButton->GetObject().ActiveSelf());
    EXPECT_FALSE(game.Panels().betManager->GetObject().ActiveSelf());
    EXPECT_FALSE(game.Panels().incrementalPanel->ActiveSelf());
}

TEST_F(UIManagerTest, TheStartButtonBetBoardAndUpgradesPopInOnAnOutBackCurveForHalfASecond) {
    TestGame game(saves);
    OpenLevel(game);
    game.Settle();

    // The first start has already been counted, so this second show pops in the bets and upgrades
    // together with the button.
    game.Ui().ShowStartButton();
    const int64_t shown = game.engine.Time().Ticks();
    const UIManager::UIPanels& panels = game.Panels();
    const std::vector<engine::SceneObject*> popped{&panels.startButton->GetObject(),
                                                   &panels.betManager->GetObject(),
                                                   panels.incrementalPanel.Get()};
    // HasFailure ends the loop after the first bad frame, so that one wrong curve is not reported
    // again for each frame that follows.
    for (int frame = 0; frame < 31 && !HasFailure(); ++frame) {
        game.runner.StepFrame();
        // Measured on the engine's clock and not by counting frames, so that the expected value is
        // worked out for the very time the tween has reached.
        const int64_t elapsed = game.engine.Time().Ticks() - shown;
        // An out-back curve overshoots its target before it settles, so the expected scale goes
        // above 1 on the way.
        const float expected = TweenedValue(tween::Ease::OutBack, 0.0f, 1.0f, elapsed, 0.5);
        for (engine::SceneObject* object : popped) {
            EXPECT_TRUE(object->ActiveSelf()) << object->Name();
            EXPECT_NEAR(object->GetTransform().LocalScale().x, expected, 1e-5f)
                << object->Name() << ", " << elapsed << " ticks after the show";
        }
    }
}

// Relays ------------------------------------------------------------------------------------

TEST_F(UIManagerTest, APurchaseIsPaidOnlyWhenThePlayerHasTheMoney) {
    // The first two cases sit on either side of the limit: 20 pays a price of 20 and leaves 0,
    // while 19 is refused and stays whole. In the third the price 10.9 is cut to 10 before it is
    // taken, so 15 leaves 5; rounding it up to 11 would leave 4.
    struct Case {
        float price;
        int32_t money;
        bool paid;
        int32_t left;
    };
    TestGame game(saves);
    OpenLevel(game);
    for (const Case& c :
         {Case{20.0f, 20, true, 0}, Case{20.0f, 19, false, 19}, Case{10.9f, 15, true, 5}}) {
        SCOPED_TRACE(c.price);
        game.Holder().money = c.money;

        EXPECT_EQ(game.Ui().Purchase(c.price), c.paid);
        EXPECT_EQ(game.Holder().Money(), c.left);
        EXPECT_EQ(game.Holder().GuessEarnings(), 0);
    }
}

TEST_F(UIManagerTest, EarningsGoToTheHolderAndEndTheMoneyIconsPunchWithoutItsCall) {
    TestGame game(saves);
    OpenLevel(game);
    float punch = 1.0f;
    int punchesEnded = 0;
    // A tween from 1 to 2 over one second, under the id of the icon's punch, with a counter that
    // tells whether its completion call ran.
    tween::Tweens(game.engine)
        .Start(
            tween::FloatTo([&] { return punch; }, [&](float value) { punch = value; }, 2.0f, 1.0f)
                .SetId("PunchMoneyIcon")
                .OnComplete([&] { ++punchesEnded; }));

    // The 25.7 is cut to 25 and goes to the guess earnings, so the money stays at 200.
    game.Ui().EarnMoney(25.7f, 1.0f, 0.5f, 1.0f);

    EXPECT_EQ(game.Holder().GuessEarnings(), 25);
    EXPECT_EQ(game.Holder().Money(), 200);
    // No frame has been stepped since the tween started, so a value of 2 means that it was moved
    // straight to its end; the counter below shows that this happened without the completion call.
    EXPECT_EQ(punch, 2.0f);
    EXPECT_EQ(punchesEnded, 0);
    // The form without an amount writes the log line and the form with one does not, so the count
    // is 1 after both calls.
    game.Ui().EarnMoney();
    EXPECT_EQ(game.log.Count("increase money"), 1);
}

TEST_F(UIManagerTest, ABallsTrackEarningsEndTheMoneyIconsPunchWithoutItsCall) {
    TestGame game(saves);
    OpenLevel(game);
    float punch = 1.0f;
    int punchesEnded = 0;
    tween::Tweens(game.engine)
        .Start(
            tween::FloatTo([&] { return punch; }, [&](float value) { punch = value; }, 2.0f, 1.0f)
                .SetId("PunchMoneyIcon")
                .OnComplete([&] { ++punchesEnded; }));

    // The form without an amount must end the punch as well, again before any frame is stepped.
    game.Ui().EarnMoney();

    EXPECT_EQ(punch, 2.0f);
    EXPECT_EQ(punchesEnded, 0);
    EXPECT_EQ(game.log.Count("increase money"), 1);
}

TEST_F(UIManagerTest, TheWinRewardGrowsByTenALevel) {
    struct Case {
        int32_t level;
        int32_t reward;
    };
    // The reward is 50 plus 10 for each level: 50 + 10 for level 1, 50 + 30 for level 3 and 50 +
    // 120 for level 12.
    for (const Case& c : {Case{1, 60}, Case{3, 80}, Case{12, 170}}) {
        SCOPED_TRACE(c.level);
        // A fresh folder for each round, so that no saved level or earnings carry over.
        SaveFolder folder;
        TestGame game(folder);
        game.assets.levels.currentLevel = c.level;
        OpenLevel(game);
        ASSERT_EQ(game.assets.levels.CurrentLevel(), c.level);
        // The index is 1 in each case while the level differs, so the reward can only follow the
        // level.
        ASSERT_EQ(game.assets.levels.CurrentLevelIndex(), 1);

        game.Ui().WinGame();
        EXPECT_EQ(game.Holder().GuessEarnings(), c.reward);
    }
}

TEST_F(UIManagerTest, WinningPaysTheLevelRewardIntoTheGuessEarningsAndShowsOnlyTheWinPanel) {
    TestGame game(saves);
    OpenLevel(game);
    // Drops whatever the opening of the level played, leaving only the win's own haptics to
    // compare.
    game.haptics.Clear();

    game.Ui().WinGame();

    EXPECT_EQ(game.Holder().GuessEarnings(), 70) << "the reward of level 2";
    EXPECT_TRUE(game.Panels().winPanel->ActiveSelf());
    for (const auto& closed : {game.Panels().inGamePanel, game.Panels().tutorialPanel,
                               game.Panels().losePanel, game.Panels().loadingPanel})
        EXPECT_FALSE(closed->ActiveSelf()) << closed->Name();
    EXPECT_EQ(game.haptics.Played(), (std::vector<int>{8}));
    ASSERT_EQ(game.audio.Plays().size(), 1u);
    EXPECT_EQ(game.audio.Plays().front().clip, "Win");

    // Called with the win panel still open, to show that losing closes it and does not merely add
    // its own panel.
    game.Ui().LoseGame();
    EXPECT_TRUE(game.Panels().losePanel->ActiveSelf());
    EXPECT_FALSE(game.Panels().winPanel->ActiveSelf());
    EXPECT_EQ(game.audio.Plays().back().clip, "Lose");
}

TEST_F(UIManagerTest, TheNextButtonCountsALevelUpAndRetryOpensTheSameLevelAgain) {
    TestGame game(saves);
    OpenLevel(game);
    game.Ui().WinGame();
    game.runner.StepFrame();

    game.Click(*game.engine.FindFirstObjectOfType<UIManager>()
                    ->uIPanels.winPanel->GetComponentInChildren<ui::Button>());
    // The click was handled in the frame that Click stepped; the scene it asked for opens in this
    // one.
    game.runner.StepFrame();
    EXPECT_EQ(game.engine.ActiveSceneName(), "Level2");
    EXPECT_EQ(game.assets.levels.CurrentLevel(), 3);
    EXPECT_EQ(game.Ui().levelText->GetText(), "Level 3");
    EXPECT_EQ(game.haptics.Played().back(), 4);
    EXPECT_EQ(game.audio.Plays().back().clip, "Clicked");

    // Ui() is asked again after the load, since the new scene has its own controller. Retry must
    // leave both the level, 3, and its index, 2, as they were, in memory and in the saves.
    game.Ui().RetryButtonClicked();
    game.runner.StepFrame();
    EXPECT_EQ(game.engine.ActiveSceneName(), "Level2");
    EXPECT_EQ(game.assets.levels.CurrentLevel(), 3);
    EXPECT_EQ(game.preferences.GetString("LevelData", ""),
              R"({"currentLevel":3,"currentLevelIndex":2})");
}

TEST_F(UIManagerTest, AClickOnNextOrRetryGivesALightTapAndTheClickSoundThenOpensItsLevel) {
    struct Case {
        const char* button;
        bool won;
        const char* scene;
        int32_t level;
    };
    // From level 2, next counts up to level 3 and opens its scene, while retry stays at level 2
    // and opens Level1 anew.
    for (const Case& c : {Case{"next", true, "Level2", 3}, Case{"retry", false, "Level1", 2}}) {
        SCOPED_TRACE(c.button);
        SaveFolder folder;
        TestGame game(folder);
        OpenLevel(game);
        if (c.won) {
            game.Ui().WinGame();
        } else {
            game.Ui().LoseGame();
        }
        // A Ref and not a plain reference, because it is tested again after the load, when the old
        // panel is gone and it must read as empty.
        const engine::Ref<engine::SceneObject> panel =
            c.won ? game.Panels().winPanel : game.Panels().losePanel;
        game.runner.StepFrame();
        // Winning and losing play a sound and haptics of their own; clearing them here leaves
        // exactly one of each for the click.
        game.haptics.Clear();
        game.audio.Clear();

        game.Click(*panel->GetComponentInChildren<ui::Button>());
        game.runner.StepFrame();

        EXPECT_EQ(game.haptics.Played(), (std::vector<int>{4}));
        ASSERT_EQ(game.audio.Plays().size(), 1u);
        EXPECT_EQ(game.audio.Plays().front().clip, "Clicked");
        EXPECT_EQ(game.engine.ActiveSceneName(), c.scene);
        EXPECT_EQ(game.assets.levels.CurrentLevel(), c.level);
        // A fresh scene of that level, with its own flow controller.
        EXPECT_FALSE(panel);
        EXPECT_EQ(game.Ui().levelText->GetText(), "Level " + std::to_string(c.level));
    }
}

}  // namespace
