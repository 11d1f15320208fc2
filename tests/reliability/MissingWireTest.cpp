#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "TempStorage.h"
#include "betting/BetManager.h"
#include "betting/BetPart.h"
#include "economy/IncrementalButton.h"
#include "economy/IncrementalHolder.h"
#include "economy/LevelEndPanel.h"
#include "flow/EscapeKey.h"
#include "flow/GameData.h"
#include "flow/GameSettings.h"
#include "flow/LevelData.h"
#include "flow/UIManager.h"
#include "platform/core/Engine.h"
#include "platform/tween/TweenSystem.h"
#include "race/Ball.h"
#include "race/BallBench.h"
#include "race/BallDataHolder.h"
#include "race/Finish.h"
#include "race/Track.h"
#include "race/TrackDataHolder.h"
#include "race/TrackManager.h"
#include "ranking/LeaderBoard.h"
#include "ranking/LeaderBoardData.h"
#include "scenes/GameAssets.h"
#include "scenes/GameScenes.h"
#include "services/AnimationRandomizer.h"
#include "services/FpsTracker.h"
#include "services/ObjectPool.h"
#include "standings/BallLeaderBoard.h"
#include "standings/BallLeaderBoardButton.h"
#include "standings/CameraManager.h"
#include "support/TestContent.h"
#include "support/TestEngine.h"

namespace {

// The data assets the behaviours below take, made before any of them is built.
struct Assets {
    TempStorage storage;
    TrackDataHolder tracks{storage.Storage()};
    BallDataHolder roster{storage.Storage()};
    IncrementalHolder money{storage.Storage(), tracks};
    LeaderBoardData rank{storage.Storage()};
    GameData gameData{storage.Storage()};
    GameSettings settings;
    LevelData levels{storage.Storage()};
    TestEngine t;

    engine::SceneObject& Bare() { return t.engine.CreateObject("Bare"); }
};

// A behaviour its recipe left a wire out of, built as a scene's recipe builds it, and the line
// that stops the game.
struct MissingWire {
    const char* name;
    std::function<void(Assets&)> build;
    const char* line;
};

class WireLeftOut : public ::testing::TestWithParam<MissingWire> {};

TEST_P(WireLeftOut, StopsTheGameAsItIsBuiltNamingTheWire) {
    Assets assets;
    // No frame runs after the build (but where a row says so): a check made later, when the
    // wire is first used, would let the game run on.
    EXPECT_DEATH(GetParam().build(assets),
                 std::string("\\[core\\] ") + GetParam().line + ": the scene's recipe must lay it");
}

INSTANTIATE_TEST_SUITE_P(
    EachBehaviour, WireLeftOut,
    ::testing::Values(
        MissingWire{"BetManager", [](Assets& a) { a.Bare().AddComponent<BetManager>(); },
                    "BetManager on \"Bare\" has no betPartTemplate"},
        MissingWire{"BetPart", [](Assets& a) { a.Bare().AddComponent<BetPart>(); },
                    "BetPart on \"Bare\" has no nameText"},
        MissingWire{"IncrementalButton",
                    [](Assets& a) { a.Bare().AddComponent<IncrementalButton>(a.money); },
                    "IncrementalButton on \"Bare\" has no ui::Button on its object"},
        MissingWire{"LevelEndPanel", [](Assets& a) { a.Bare().AddComponent<LevelEndPanel>(); },
                    "LevelEndPanel on \"Bare\" has no trackEarningsText"},
        MissingWire{"EscapeKey", [](Assets& a) { a.Bare().AddComponent<EscapeKey>(); },
                    "EscapeKey on \"Bare\" has no startButton"},
        MissingWire{"Ball", [](Assets& a) { a.Bare().AddComponent<Ball>(); },
                    "Ball on \"Bare\" has no meshRenderer"},
        MissingWire{"BallBench", [](Assets& a) { a.Bare().AddComponent<BallBench>(); },
                    "BallBench on \"Bare\" has no ballTemplate"},
        MissingWire{"Finish", [](Assets& a) { a.Bare().AddComponent<Finish>(); },
                    "Finish on \"Bare\" has no confetti"},
        MissingWire{"Track", [](Assets& a) { a.Bare().AddComponent<Track>(); },
                    "Track on \"Bare\" has no trackEnd"},
        MissingWire{"TrackManager",
                    [](Assets& a) { a.Bare().AddComponent<TrackManager>(a.tracks, a.roster); },
                    "TrackManager on \"Bare\" has no ballBench"},
        MissingWire{"LeaderBoard", [](Assets& a) { a.Bare().AddComponent<LeaderBoard>(a.rank); },
                    "LeaderBoard on \"Bare\" has no animator"},
        MissingWire{"CameraManager", [](Assets& a) { a.Bare().AddComponent<CameraManager>(); },
                    "CameraManager on \"Bare\" has no animator"},
        MissingWire{"FpsTracker", [](Assets& a) { a.Bare().AddComponent<FpsTracker>(); },
                    "FpsTracker on \"Bare\" has no trackerText"},
        MissingWire{"AnimationRandomizer",
                    [](Assets& a) { a.Bare().AddComponent<AnimationRandomizer>(); },
                    "AnimationRandomizer on \"Bare\" has no anim::Animator on its object"},
        MissingWire{"BallLeaderBoardButton",
                    [](Assets& a) { a.Bare().AddComponent<BallLeaderBoardButton>(); },
                    "BallLeaderBoardButton on \"Bare\" has no ui::Button on its object"},
        MissingWire{"ObjectPool",
                    [](Assets& a) {
                        const engine::BuildScope building(a.t.engine);
                        PoolableObject confetti;
                        confetti.key = "Confetti";
                        a.Bare().AddComponent<ObjectPool>().poolableObjects.push_back(confetti);
                    },
                    "ObjectPool on \"Bare\" has no template for its \"Confetti\" entry"},
        MissingWire{"BallLeaderBoard", [](Assets& a) { a.Bare().AddComponent<BallLeaderBoard>(); },
                    "BallLeaderBoard on \"Bare\" has no leaderBoardParts"},
        // Its screens are its first work, as its scene starts.
        MissingWire{"UIManager",
                    [](Assets& a) {
                        a.Bare().AddComponent<UIManager>(
                            a.storage.Storage(),
                            UIManager::SharedAssets{a.gameData, a.settings, a.rank}, a.levels,
                            a.money);
                        a.t.runner.StepFrame();
                    },
                    "UIManager on \"Bare\" has no uIPanels.loadingPanel"}),
    [](const auto& info) { return std::string(info.param.name); });

// A scene's recipe that leaves a wire out stops the game as the scene opens, before its first
// frame: never in the middle of a race.
TEST(WireLeftOut, InASceneStopsTheGameAsTheSceneOpens) {
    TestEngine t;
    t.engine.RegisterScene("Broken", [](engine::Engine& e) {
        e.CreateObject("Course").AddComponent<Track>().trackEnd = e.CreateObject("End");
    });
    EXPECT_DEATH(t.engine.OpenScene("Broken"),
                 "\\[core\\] Track on \"Course\" has no finish: the scene's recipe must lay it");
}

// A level scene opened by an engine without the physics world its races need, or without the
// tweens of its screens, stops the game as the level is built.
TEST(ServiceLeftOut, ALevelSceneStopsTheGameAsItIsBuilt) {
    TempStorage storage;
    const GameContent content = TestContent();
    GameAssets assets(content, storage.Storage());
    TestEngine t;
    RegisterGameScenes(t.engine, content, assets, storage.Storage());
    EXPECT_DEATH(t.engine.OpenScene("Level1"),
                 "\\[core\\] the engine has no physics::PhysicsWorld service, which the game "
                 "cannot play without");
    EXPECT_DEATH(t.engine.OpenScene(kLoadingSceneName),
                 "\\[core\\] the engine has no tween::TweenSystem service");
}

}  // namespace
