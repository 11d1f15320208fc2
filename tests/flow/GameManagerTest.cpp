/*
 * Checks what becomes of the accessor and of the older object when a second manager of the same
 * kind turns up, through a scene load or a component added by hand. A second GameManager replaces
 * the first, which is gone a frame later, while BetManager, TrackManager and SDKManager leave both
 * alive and only move Instance to the newer one. The tests keep the earlier manager in an
 * engine::Ref, which turns false once its object is destroyed, so survival can be asked after
 * frames and scene loads.
 */
#include <gtest/gtest.h>

#include <functional>

#include "flow/GameManager.h"
#include "flow/SDKManager.h"
#include "flow/TestGame.h"
#include "scenes/BetBoardRecipes.h"
#include "scenes/UiPieces.h"

namespace {

TEST(GameManagerTest, ANewerGameManagerReplacesTheOlderAndRelaysWinAndLoss) {
    SaveFolder saves;
    TestGame game(saves);
    game.engine.OpenScene("Level1");
    const engine::Ref<GameManager> older = GameManager::Instance;
    ASSERT_TRUE(older);
    // A rate other than 60 goes in first, so the 60 read below can only come from the new manager
    // starting up inside AddComponent, before a frame is stepped.
    game.engine.Time().SetTargetFrameRate(30);

    engine::SceneObject& newer = game.engine.CreateObject("GameManager2");
    newer.AddComponent<GameManager>();
    EXPECT_EQ(game.engine.Time().TargetFrameRate(), 60);
    EXPECT_EQ(GameManager::Instance.Get(), newer.GetComponent<GameManager>());
    game.runner.StepFrame();
    EXPECT_FALSE(older);

    GameManager::Instance->WinGame();
    EXPECT_TRUE(game.Panels().winPanel->ActiveSelf());
    // The reward of level 2, where the tests' content starts.
    EXPECT_EQ(game.Holder().GuessEarnings(), 70);
    GameManager::Instance->LoseGame();
    EXPECT_TRUE(game.Panels().losePanel->ActiveSelf());
}

TEST(SDKManagerTest, EverySDKManagerSurvivesSceneLoadsAndTheNewestTakesTheAccessor) {
    SaveFolder saves;
    TestGame game(saves);
    // The scene holds nothing but an SDKManager, so loading it twice makes two of them, and the
    // first has to outlive both later loads.
    game.engine.RegisterScene(
        "WithSdk", [](engine::Engine& e) { e.CreateObject("SDK").AddComponent<SDKManager>(); });
    game.engine.OpenScene("WithSdk");
    const engine::Ref<SDKManager> first = SDKManager::Instance;

    game.engine.OpenScene("WithSdk");
    const engine::Ref<SDKManager> second = SDKManager::Instance;
    game.engine.OpenScene("Level1");

    EXPECT_TRUE(first);
    EXPECT_TRUE(second);
    EXPECT_NE(first, second);
    EXPECT_EQ(SDKManager::Instance, second);
}

TEST(PlainStoreManagersTest, ASecondOneInTheSceneLeavesTheFirstAliveAndTakesTheAccessor) {
    struct Case {
        const char* name;
        std::function<engine::Behaviour&(MoneySession&)> build;
        // Asked anew after both builds, since Instance moves with each one.
        std::function<engine::Behaviour*()> accessor;
    };
    const Case cases[] = {
        {"BetManager",
         [](MoneySession& s) -> engine::Behaviour& {
             return BuildBetBoard(s.engine, UiCanvas(s.engine, "Canvas"), 2.0f);
         },
         [] { return static_cast<engine::Behaviour*>(BetManager::Instance.Get()); }},
        {"TrackManager",
         [](MoneySession& s) -> engine::Behaviour& {
             return BuildIdleTrackManager(s.engine, s.assets);
         },
         [] { return static_cast<engine::Behaviour*>(TrackManager::Instance.Get()); }},
        {"SDKManager",
         [](MoneySession& s) -> engine::Behaviour& {
             return s.engine.CreateObject("SDK").AddComponent<SDKManager>();
         },
         [] { return static_cast<engine::Behaviour*>(SDKManager::Instance.Get()); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SaveFolder saves;
        MoneySession session(saves);
        const engine::Ref<engine::Behaviour> first(&c.build(session));
        const engine::Ref<engine::Behaviour> second(&c.build(session));
        // Two frames give a delayed destruction the time to happen, so a first manager that is
        // still there has really been left alone.
        session.runner.StepFrames(2);

        EXPECT_TRUE(first);
        EXPECT_TRUE(second);
        EXPECT_EQ(c.accessor(), second.Get());
    }
}

}  // namespace
