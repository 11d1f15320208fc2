#pragma once

#include <cstdint>
#include <vector>

#include "flow/TutorialTypes.h"
#include "platform/core/Ref.h"
#include "platform/core/Routine.h"
#include "platform/core/SceneObject.h"
#include "platform/storage/Storage.h"
#include "services/SceneSingleton.h"

class BetManager;
class GameData;
class GameSettings;
class IncrementalHolder;
class LeaderBoardData;
class LevelData;
class LevelEndPanel;
class WarningFlash;
namespace ui {
class Button;
class Text;
}  // namespace ui

// The screen flow of the loading and level scenes, and the doors through which the race and
// the bets reach the money. The loading scene shows its panel for a while and opens the level
// scene; a level scene shows the in-game panel, the tutorial on early levels, and the start
// button with the bet board and the upgrades panel between races.
class UIManager : public SceneSingleton<UIManager> {
public:
    enum class SceneTypes : int32_t { Loading = 0, Level = 1 };

    struct SharedAssets {
        GameData& gameData;
        GameSettings& gameSettings;
        // The player's rank, read back once when the game starts, before any ranking board
        // lays out its tiles, so that a launch goes on from the rank the last one reached.
        LeaderBoardData& leaderBoardData;
    };

    struct TutorialPanels {
        TutorialTypes tutorialType = TutorialTypes::Swerve;
        engine::Ref<engine::SceneObject> tutorialPanel;
    };

    struct UIPanels {
        engine::Ref<engine::SceneObject> loadingPanel;
        engine::Ref<engine::SceneObject> inGamePanel;
        engine::Ref<engine::SceneObject> winPanel;
        engine::Ref<engine::SceneObject> losePanel;
        engine::Ref<engine::SceneObject> tutorialPanel;
        std::vector<TutorialPanels> tutorialPanels;
        engine::Ref<ui::Button> startButton;
        engine::Ref<BetManager> betManager;
        engine::Ref<engine::SceneObject> incrementalPanel;
        engine::Ref<LevelEndPanel> levelEndPanel;
    };

    // "FirstStart": 0 or absent until the first level scene has started, then 1.
    static constexpr const char* kFirstStartKey = "FirstStart";

    // The data assets live for the whole run, and every scene's controller reads them: the
    // recipe hands them over when it builds the controller.
    UIManager(const storage::Storage& storage, SharedAssets sharedAssets, LevelData& levelData,
              IncrementalHolder& incrementalHolder)
        : sharedAssets(sharedAssets),
          levelData(levelData),
          incrementalHolder(incrementalHolder),
          _storage(storage) {}

    SceneTypes sceneType = SceneTypes::Level;
    SharedAssets sharedAssets;
    UIPanels uIPanels;
    engine::Ref<ui::Text> levelText;
    engine::Ref<ui::Text> moneyText;
    engine::Ref<engine::SceneObject> moneyImage;
    // Flashes the money label when a purchase is refused.
    engine::Ref<WarningFlash> moneyFlash;
    LevelData& levelData;
    IncrementalHolder& incrementalHolder;

    // Screen flow.
    engine::Routine TutorialClose(float time);
    void ShowStartButton();

    // Money relays.
    void EarnMoney();
    void EarnMoney(float money, float punchPower, float duration, float defaultScale);
    // Pays the amount when the player has that much, and says whether it was paid. A refusal
    // flashes the money label, and changes nothing else.
    bool Purchase(float money);
    void ShowLevelEndPanel();

    // Win and lose screens, and the buttons that open another level scene. Kept for level logic
    // and controls bound on the scene: a race ends on the level-end panel, never on these.
    void WinGame();
    void LoseGame();
    void NextButtonClicked();
    void RetryButtonClicked();

protected:
    void OnStart() override;

private:
    // Checked as it starts, before the first frame of its scene: its screens are its first work,
    // and a controller switched off to lend its money relays alone needs none of them.
    void CheckWiring() const;
    void SceneOpening();
    engine::Routine LoadingSceneCoroutine();
    void LevelOpening();
    void CloseAllPanel();
    void HideUI();
    void OnStartButtonClicked();

    storage::Storage _storage;
};
