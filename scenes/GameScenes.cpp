#include "scenes/GameScenes.h"

#include <memory>
#include <utility>

#include "betting/BetManager.h"
#include "careers/CareerKeeper.h"
#include "contentreader/GameContent.h"
#include "economy/LevelEndPanel.h"
#include "flow/GAInitialize.h"
#include "flow/GameManager.h"
#include "flow/LevelManager.h"
#include "flow/SDKManager.h"
#include "flow/UIManager.h"
#include "platform/core/Engine.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/render/ParticleEffect.h"
#include "platform/tween/TweenSystem.h"
#include "platform/ui/Text.h"
#include "race/TrackManager.h"
#include "ranking/LeaderBoard.h"
#include "scenes/CourseRecipes.h"
#include "scenes/GameAssets.h"
#include "scenes/LevelUiRecipes.h"
#include "scenes/PlayerRecipes.h"
#include "scenes/RaceRecipes.h"
#include "scenes/ReplayRecipes.h"
#include "scenes/SoundRecipes.h"
#include "scenes/StandingsRecipes.h"
#include "scenes/UiPieces.h"
#include "services/AudioManager.h"
#include "services/FpsTracker.h"
#include "services/ObjectPool.h"
#include "standings/CameraManager.h"

namespace {

// Enough rows for the top of the field; the rest of the balls race unlisted.
constexpr int kStandingsRows = 4;

// What every scene of the game is built from.
struct GameWorld {
    const GameContent& content;
    GameAssets& assets;
    storage::Storage storage;
    DeveloperTools tools;
    RaceKeeping keeping;

    [[nodiscard]] FlowAssets Flow() const {
        // Filled by position, so the order must follow FlowAssets: rank becomes its
        // leaderBoardData and money its incrementalHolder.
        return FlowAssets{storage,     assets.gameData, assets.settings,
                          assets.rank, assets.levels,   assets.money};
    }
};

void BuildLevelManager(engine::Engine& engine, const GameWorld& game) {
    engine.CreateObject("LevelManager").AddComponent<LevelManager>(game.assets.levels);
}

void BuildSounds(engine::Engine& engine, const GameWorld& game) {
    engine.CreateObject("AudioManager").AddComponent<AudioManager>().sounds = game.assets.sounds;
}

// Spare confetti bursts for whatever wants one beside the finish lines.
void BuildObjectPool(engine::Engine& engine) {
    PoolableObject confetti;
    confetti.key = "Confetti";
    confetti.templateObject = [](engine::Engine& e) -> engine::SceneObject& {
        engine::SceneObject& burst = e.CreateObject("Confetti");
        burst.AddComponent<engine::ParticleEffect>(2.0f);
        // Switched off before it is handed over, so a new burst starts out inactive.
        burst.SetActive(false);
        return burst;
    };
    engine.CreateObject("ObjectPool")
        .AddComponent<ObjectPool>()
        .poolableObjects.push_back(std::move(confetti));
}

// The frame rate, small in the top corner, for a developer.
void BuildFrameRateLabel(engine::Engine& engine, engine::SceneObject& canvas) {
    // Between the top bar and the standings.
    ui::RectPlacement corner = Centred({100.0f, -146.0f}, {160.0f, 44.0f});
    corner.anchorMin = corner.anchorMax = {0.0f, 1.0f};
    ui::Text& label = UiLabel(engine, canvas, "FpsText", "", corner, 32.0f);
    label.SetAlignment(ui::TextAlignment::MiddleLeft);
    label.SetColor(glm::vec4(1.0f, 1.0f, 1.0f, 0.6f));
    engine.CreateObject("FpsCounter").AddComponent<FpsTracker>().trackerText = label;
}

void BuildLoadingScene(engine::Engine& engine, const GameWorld& game) {
    // The screens pop in and out by tweens: an engine without them stops the game here.
    (void)engine.Service<tween::TweenSystem>();
    BuildLevelManager(engine, game);
    // The publisher's hooks outlive every scene from here on.
    engine.CreateObject("SDKManager").AddComponent<SDKManager>();
    engine.CreateObject("GAInitialize").AddComponent<GAInitialize>();
    engine::SceneObject& canvas = UiCanvas(engine, "Canvas");
    UiEventSystem(engine);
    BuildLoadingUi(engine, canvas, game.Flow());
}

void BuildLevelScene(engine::Engine& engine, const GameWorld& game, int number) {
    const LevelCourse& course = game.content.courses[static_cast<size_t>(number - 1)];
    // A race needs the physics world, and the screens their tweens: an engine without either
    // stops the game here, as the level is built, rather than at its first race.
    (void)engine.Service<physics::PhysicsWorld>();
    (void)engine.Service<tween::TweenSystem>();

    // The level's managers.
    BuildLevelManager(engine, game);
    engine.CreateObject("GameManager").AddComponent<GameManager>();
    BuildGameplaySettings(engine);
    BuildSounds(engine, game);
    BuildObjectPool(engine);

    // The course and the race on it.
    const BuiltCourse built =
        BuildCourse(engine, course.layout, course.pieces, BallTemplate(), game.tools.colliders);
    BuildTrackManager(engine, built.bench, game.assets.tracks, game.assets.roster, built.tracks);
    const CameraManager& director = BuildCameraDirector(engine, game.content.cameras);
    BallCareers* careers = game.keeping.careers ? &game.assets.careers : nullptr;
    if (careers) engine.CreateObject("BallCareers").AddComponent<CareerKeeper>(*careers);

    // The screen, drawn in build order: standings, the level's panels, the replay's controls,
    // the ranking.
    engine::SceneObject& canvas = UiCanvas(engine, "Canvas");
    UiEventSystem(engine);
    BuildStandings(engine, canvas, kStandingsRows);
    UIManager& flow = BuildLevelUi(engine, canvas, game.Flow(), game.content.bets.odd,
                                   game.content.settings.tutorialHints, careers);
    if (game.keeping.replays)
        BuildReplay(engine, canvas, director, flow, &game.assets.recordings,
                    game.assets.roster.ballDataCollection);
    if (game.tools.debugKeys) BuildFrameRateLabel(engine, canvas);
    LeaderBoard& ranking =
        BuildRankingBoard(engine, canvas, game.assets.rank, game.content.ranking.botTiles);
    ranking.debugKeys = game.tools.debugKeys;

    // Last, so that nothing the game built before moves in the build order.
    const engine::Ref<LevelEndPanel>& levelEnd = flow.uIPanels.levelEndPanel;
    BuildGameSounds(engine, game.assets.soundDesign,
                    levelEnd ? levelEnd->claimButton : engine::Ref<ui::Button>(), game.assets.rank);
    if (!game.tools.withoutPlayerControls)
        BuildPlayerControls(engine, canvas, flow, game.assets.player, game.storage);
}

}  // namespace

std::string LevelSceneName(int number) { return "Level" + std::to_string(number); }

void RegisterGameScenes(engine::Engine& engine, const GameContent& content, GameAssets& assets,
                        const storage::Storage& storage, DeveloperTools tools,
                        RaceKeeping keeping) {
    assets.money.SaveOncePerFrame(engine);
    auto game =
        std::make_shared<const GameWorld>(GameWorld{content, assets, storage, tools, keeping});
    engine.RegisterScene(kLoadingSceneName,
                         [game](engine::Engine& e) { BuildLoadingScene(e, *game); });
    for (int number = 1; number <= content.levels.levelCount; ++number) {
        engine.RegisterScene(LevelSceneName(number), [game, number](engine::Engine& e) {
            BuildLevelScene(e, *game, number);
        });
    }
}
