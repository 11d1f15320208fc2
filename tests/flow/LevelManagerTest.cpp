/*
 * Checks that LevelManager turns the counters of LevelData into the scene that opens. A manager
 * reads the saved counters when it starts. RestartLevel then opens the scene of the current index,
 * and LoadNextLevel counts up first. The scene changes at the next frame, so the tests make a
 * call, step a frame and look at the active scene. The scenes share one LevelData, which outlives
 * their managers.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>

#include "TempStorage.h"
#include "TestEngine.h"
#include "flow/LevelData.h"
#include "flow/LevelManager.h"
#include "platform/core/SceneObject.h"

namespace {

using ::testing::HasSubstr;

// A loading scene and three level scenes, each with its level manager, as the game builds them.
class LevelManagerTest : public ::testing::Test {
protected:
    LevelManagerTest() {
        levelData.levelCount = 3;
        levelData.loopStartLevel = 2;
        for (const char* scene : {"Loading", "Level1", "Level2", "Level3"}) {
            // Opening a scene builds a new manager on the same levelData, so the counters carry
            // over from scene to scene.
            t.engine.RegisterScene(scene, [this](engine::Engine& e) { AddManager(e); });
        }
    }

    LevelManager& AddManager(engine::Engine& e) {
        return e.CreateObject("LevelManager").AddComponent<LevelManager>(levelData);
    }

    // Opens the loading scene and lets its manager start.
    void Launch() {
        t.engine.OpenScene("Loading");
        t.runner.StepFrame();
    }

    // Instance is looked up anew at each call, because the manager used before went away with its
    // scene.
    std::string OpenedAfter(void (LevelManager::*call)()) {
        (LevelManager::Instance.Get()->*call)();
        t.runner.StepFrame();
        return t.engine.ActiveSceneName();
    }

    TempStorage temp;
    LevelData levelData{temp.Storage()};
    TestEngine t;
};

TEST_F(LevelManagerTest, StartingReadsTheSavedCounters) {
    temp.Preferences().SetString("LevelData", R"({"currentLevel":8,"currentLevelIndex":3})");
    Launch();
    EXPECT_EQ(levelData.CurrentLevel(), 8);
    EXPECT_EQ(levelData.CurrentLevelIndex(), 3);
    EXPECT_EQ(OpenedAfter(&LevelManager::RestartLevel), "Level3");
}

TEST_F(LevelManagerTest, NextLevelCountsUpAndLoopsWhileRestartKeepsTheCounters) {
    Launch();
    EXPECT_EQ(OpenedAfter(&LevelManager::RestartLevel), "Level1");
    EXPECT_EQ(OpenedAfter(&LevelManager::RestartLevel), "Level1");
    EXPECT_EQ(levelData.CurrentLevel(), 1);
    EXPECT_EQ(OpenedAfter(&LevelManager::LoadNextLevel), "Level2");
    EXPECT_EQ(OpenedAfter(&LevelManager::LoadNextLevel), "Level3");
    // Index 3 is the last of three scenes, so the next one is the loop start, 2, while the level
    // goes on to 4.
    EXPECT_EQ(OpenedAfter(&LevelManager::LoadNextLevel), "Level2");
    EXPECT_EQ(levelData.CurrentLevel(), 4);
    EXPECT_EQ(temp.Preferences().GetString("LevelData"),
              R"({"currentLevel":4,"currentLevelIndex":2})");
}

TEST_F(LevelManagerTest, TwoCallsInOneFrameCountOneLevel) {
    Launch();
    // Nothing opens until the frame is stepped. The first call decides: the second adds no level,
    // and the restart does not replace the pending Level2.
    LevelManager::Instance->LoadNextLevel();
    LevelManager::Instance->LoadNextLevel();
    LevelManager::Instance->RestartLevel();
    t.runner.StepFrame();
    EXPECT_EQ(t.engine.ActiveSceneName(), "Level2");
    EXPECT_EQ(levelData.CurrentLevel(), 2);
}

TEST_F(LevelManagerTest, AnIndexWithoutASceneOpensTheLoopStart) {
    // The scenes run from 1 to 3, so 0 falls below the range and 9 above it; both open Level2, the
    // loop start.
    for (const char* saved : {R"({"currentLevel":5,"currentLevelIndex":0})",
                              R"({"currentLevel":5,"currentLevelIndex":9})"}) {
        temp.Preferences().SetString("LevelData", saved);
        // Drops the lines of the previous pass, so that one warning is counted for each saved
        // text.
        t.log.Clear();
        Launch();
        EXPECT_EQ(OpenedAfter(&LevelManager::RestartLevel), "Level2") << saved;
        EXPECT_EQ(t.log.CountStartingWith("[flow] no level scene Level"), 1) << saved;
        EXPECT_EQ(levelData.CurrentLevel(), 5);
    }
}

TEST_F(LevelManagerTest, TheNewestManagerReplacesTheOlder) {
    Launch();
    LevelManager* first = LevelManager::Instance.Get();
    ASSERT_NE(first, nullptr);
    // Watches the whole object, since replacing a manager removes its object and not just the
    // component.
    engine::Ref<engine::SceneObject> firstObject(&first->GetObject());

    LevelManager& second = AddManager(t.engine);
    EXPECT_EQ(LevelManager::Instance.Get(), &second);
    t.runner.StepFrame();
    EXPECT_TRUE(firstObject == nullptr);
    EXPECT_EQ(LevelManager::Instance.Get(), &second);
}

}  // namespace
