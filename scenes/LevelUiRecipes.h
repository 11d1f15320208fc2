#pragma once

#include <glm/vec2.hpp>
#include <string>

#include "contentreader/TutorialHintsContent.h"
#include "platform/core/Ref.h"
#include "platform/core/SceneObject.h"
#include "platform/storage/Storage.h"

namespace engine {
class Engine;
}
class BallCareers;
class BetManager;
class GameData;
class GameSettings;
class IncrementalButton;
class IncrementalHolder;
class LeaderBoard;
class LeaderBoardData;
class LevelData;
class LevelEndPanel;
class UIManager;

// The height of the bar across the top of a level's screen, with the level and the money, in
// canvas units.
inline constexpr float kTopBarHeight = 120.0f;

// The data assets that the screen flow of every scene reads and writes.
struct FlowAssets {
    storage::Storage storage;
    GameData& gameData;
    GameSettings& gameSettings;
    LeaderBoardData& leaderBoardData;
    LevelData& levelData;
    IncrementalHolder& incrementalHolder;
};

// The screens of the loading scene under `canvas`, and its flow controller.
UIManager& BuildLoadingUi(engine::Engine& engine, engine::SceneObject& canvas,
                          const FlowAssets& assets);

// The screens of a level scene under `canvas`, and its flow controller, each drawn over the one
// before: the in-game bar with the level and money labels, the tutorials saying `hints`, the
// upgrades panel, the start button, the bet board whose rows pay at `odd` (and tell the balls'
// `careers`, when given), the level-end earnings panel, and the win and lose panels; and the
// Escape key, which closes the bet board or, on the start screen, ends the game.
UIManager& BuildLevelUi(engine::Engine& engine, engine::SceneObject& canvas,
                        const FlowAssets& assets, float odd, const TutorialHintsContent& hints = {},
                        const BallCareers* careers = nullptr);

// One button of the upgrades panel, showing record `index` of the holder.
IncrementalButton& BuildUpgradeButton(engine::Engine& engine, engine::SceneObject& parent,
                                      IncrementalHolder& holder, int index,
                                      const std::string& title, glm::vec2 centre);
// The strip of the three upgrade buttons along the bottom of the screen.
engine::SceneObject& BuildUpgradesPanel(engine::Engine& engine, engine::SceneObject& canvas,
                                        IncrementalHolder& holder);
// Hidden until a race is over.
LevelEndPanel& BuildLevelEndPanel(engine::Engine& engine, engine::SceneObject& canvas);
// The level-end ranking board with `botTiles` bot tiles, hidden until the first claim.
LeaderBoard& BuildRankingBoard(engine::Engine& engine, engine::SceneObject& canvas,
                               LeaderBoardData& leaderBoardData, int botTiles = 20);
