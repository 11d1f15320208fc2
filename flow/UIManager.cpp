/*
 * Switches the panels of a loading or a level scene and passes money requests on to the
 * IncrementalHolder. OnStart checks the wiring, then branches on sceneType: a loading scene reads
 * the saves, waits and hands over to LevelManager, while a level scene opens its panels and the
 * start button. A click on that button starts the race through TrackManager and hides the bets and
 * upgrades, which ShowStartButton brings back. Later code uses the required panels without testing
 * them, so the wiring check has to come first.
 */
#include "flow/UIManager.h"

#include <glm/vec3.hpp>
#include <string>

#include "betting/BetManager.h"
#include "economy/IncrementalHolder.h"
#include "economy/LevelEndPanel.h"
#include "flow/GameData.h"
#include "flow/GameSettings.h"
#include "flow/LevelData.h"
#include "flow/LevelManager.h"
#include "flow/SaveManager.h"
#include "platform/core/Engine.h"
#include "platform/core/Numbers.h"
#include "platform/core/Wiring.h"
#include "platform/tween/TweenSystem.h"
#include "platform/ui/Button.h"
#include "platform/ui/InputDispatcher.h"
#include "platform/ui/Text.h"
#include "race/TrackManager.h"
#include "ranking/LeaderBoardData.h"
#include "ranking/LeaderBoardSave.h"
#include "services/AudioManager.h"
#include "services/Vibration.h"
#include "services/WarningFlash.h"

namespace {

constexpr int kFrameRate = 60;
constexpr const char* kPunchMoneyIcon = "PunchMoneyIcon";

// Panels pop in from nothing with a small overshoot.
void PopIn(engine::Engine& engine, engine::SceneObject& object, float seconds) {
    // Zeroed before the tween starts: an object already at full size would have nothing to grow
    // from.
    object.GetTransform().SetLocalScale(glm::vec3(0.0f));
    tween::Tweens(engine).Start(
        tween::ScaleTo(object, glm::vec3(1.0f), seconds).SetEase(tween::Ease::OutBack));
}

}  // namespace

// Screen flow ----------------------------------------------------------------------------------

void UIManager::CheckWiring() const {
    const engine::Wiring wiring(*this);
    wiring.Needs(uIPanels.loadingPanel, "uIPanels.loadingPanel")
        .Needs(uIPanels.inGamePanel, "uIPanels.inGamePanel")
        .Needs(uIPanels.winPanel, "uIPanels.winPanel")
        .Needs(uIPanels.losePanel, "uIPanels.losePanel")
        .Needs(uIPanels.tutorialPanel, "uIPanels.tutorialPanel")
        .Needs(levelText, "levelText");
    for (const TutorialPanels& entry : uIPanels.tutorialPanels)
        wiring.Needs(entry.tutorialPanel, "uIPanels.tutorialPanels entry");
    // The loading path never touches the references below, so a loading scene may leave them
    // unset. levelText is required in both, as OnStart writes it before it looks at the scene
    // type.
    if (sceneType != SceneTypes::Level) return;
    // What a level scene's races and their ends show and hide.
    wiring.Needs(uIPanels.startButton, "uIPanels.startButton")
        .Needs(uIPanels.betManager, "uIPanels.betManager")
        .Needs(uIPanels.incrementalPanel, "uIPanels.incrementalPanel")
        .Needs(uIPanels.levelEndPanel, "uIPanels.levelEndPanel");
}

void UIManager::OnStart() {
    CheckWiring();
    GetEngine().Time().SetTargetFrameRate(kFrameRate);
    SceneOpening();
    levelText->SetText("Level " + std::to_string(levelData.CurrentLevel()));
    if (sceneType != SceneTypes::Level) return;

    // Must follow SceneOpening, which has just switched both objects on through ShowStartButton;
    // done earlier, this hiding would be undone.
    if (_storage.preferences.GetInt(kFirstStartKey, 0) == 0) {
        _storage.preferences.SetInt(kFirstStartKey, 1);
        // The very first race after installation runs without bets and upgrades to think of.
        uIPanels.incrementalPanel->SetActive(false);
        uIPanels.betManager->GetObject().SetActive(false);
    }
    incrementalHolder.Load();
    incrementalHolder.SetMoneyText(moneyText);
}

void UIManager::SceneOpening() {
    switch (sceneType) {
        case SceneTypes::Level:
            LevelOpening();
            break;
        case SceneTypes::Loading:
            StartRoutine(LoadingSceneCoroutine());
            break;
    }
}

engine::Routine UIManager::LoadingSceneCoroutine() {
    // One dispatcher per scene: one kept from an earlier scene gives way to the new one.
    if (auto dispatchers = GetEngine().FindObjectsOfType<ui::InputDispatcher>();
        dispatchers.size() >= 2) {
        GetEngine().Destroy(dispatchers.front()->GetObject());
    }
    // Both saves go into the shared assets before the wait, so that they are filled by the time
    // another scene's controller reads them.
    SaveManager::LoadData(sharedAssets.gameData);
    LeaderBoardSave::LoadData(sharedAssets.leaderBoardData);
    CloseAllPanel();
    uIPanels.loadingPanel->SetActive(true);
    co_await engine::Wait(sharedAssets.gameSettings.loadingTime);

    Call(LevelManager::Instance, &LevelManager::RestartLevel);
}

void UIManager::LevelOpening() {
    CloseAllPanel();
    uIPanels.inGamePanel->SetActive(true);

    const GameSettings& settings = sharedAssets.gameSettings;
    // The level count is inclusive: with a count of 2, levels 1 and 2 show the tutorial and level
    // 3 does not.
    if (settings.tutorialActive && levelData.CurrentLevel() <= settings.tutorialLevelCount) {
        uIPanels.tutorialPanel->SetActive(true);
        for (const TutorialPanels& entry : uIPanels.tutorialPanels) {
            // Entries of another type are left as the scene has them, not switched off.
            if (entry.tutorialType == settings.tutorialTypes) entry.tutorialPanel->SetActive(true);
        }
        StartRoutine(TutorialClose(settings.maxTutorialTime));
    }
    ShowStartButton();
}

// Closes the tutorial on time alone, whether or not a race has started by then.
engine::Routine UIManager::TutorialClose(float time) {
    co_await engine::Wait(time);
    uIPanels.tutorialPanel->SetActive(false);
}

// Leaves the start button, bet board, upgrades and level-end panel alone. Callers switch on the
// panel they want afterwards.
void UIManager::CloseAllPanel() {
    uIPanels.inGamePanel->SetActive(false);
    uIPanels.loadingPanel->SetActive(false);
    uIPanels.tutorialPanel->SetActive(false);
    uIPanels.winPanel->SetActive(false);
    uIPanels.losePanel->SetActive(false);
}

void UIManager::ShowStartButton() {
    engine::Engine& engine = GetEngine();
    engine::SceneObject& startButton = uIPanels.startButton->GetObject();
    startButton.SetActive(true);
    PopIn(engine, startButton, 0.5f);

    // Showing the button again must not stack listeners: after three shows without this, one click
    // would restart the game three times. It also drops listeners added elsewhere.
    uIPanels.startButton->RemoveAllListeners();
    uIPanels.startButton->AddListener([self = engine::Ref<UIManager>(this)] {
        if (self) self->OnStartButtonClicked();
    });

    engine::SceneObject& betBoard = uIPanels.betManager->GetObject();
    PopIn(engine, betBoard, 0.5f);
    betBoard.SetActive(true);

    uIPanels.incrementalPanel->SetActive(true);
    PopIn(engine, *uIPanels.incrementalPanel, 0.5f);
}

void UIManager::OnStartButtonClicked() {
    Call(TrackManager::Instance, &TrackManager::RestartGame);
    // Where TutorialHint watches this same button, its going inactive moves the hint on to the
    // wait or race text.
    uIPanels.startButton->GetObject().SetActive(false);
    HideUI();
}

void UIManager::HideUI() {
    uIPanels.betManager->GetObject().SetActive(false);
    uIPanels.incrementalPanel->SetActive(false);
}

// Money relays ---------------------------------------------------------------------------------

void UIManager::EarnMoney() {
    tween::Tweens(GetEngine()).Complete(kPunchMoneyIcon, false);
    incrementalHolder.IncreaseMoney();
}

void UIManager::EarnMoney(float money, float punchPower, float duration, float defaultScale) {
    tween::Tweens(GetEngine()).Complete(kPunchMoneyIcon, false);
    // Clamped rather than cast, since converting a float outside the int32 range is undefined in
    // C++.
    incrementalHolder.IncreaseMoney(engine::SaturateToInt32(money));
}

bool UIManager::Purchase(float money) {
    // An exact match is paid: with 50 in hand, a price of 50 passes and 51 is refused.
    if (money > static_cast<float>(incrementalHolder.Money())) {
        if (moneyFlash) moneyFlash->Flash();
        return false;
    }
    incrementalHolder.DecreaseMoney(engine::SaturateToInt32(money));
    return true;
}

void UIManager::ShowLevelEndPanel() {
    IncrementalHolder& holder = incrementalHolder;
    // The callback refers to the holder itself, not to this controller or the local name, so it
    // stays valid after this method returns for as long as the holder lives.
    uIPanels.levelEndPanel->Show(holder.TrackEarnings(), holder.GuessEarnings(),
                                 [&holder] { holder.GrantMoney(1.0f); });
}

// Win and lose ---------------------------------------------------------------------------------

void UIManager::WinGame() {
    Vibration::Vibrate(GetEngine(), VibrationType::SoftImpact);
    Call(AudioManager::instance, &AudioManager::PlaySound, Audio::Win);
    CloseAllPanel();
    // Level 3 pays 3 * 10 + 50 = 80. The saturating steps stop a huge level number at the int32
    // limit instead of overflowing.
    const int32_t reward =
        engine::SaturatingAdd(engine::SaturatingMul(levelData.CurrentLevel(), 10), 50);
    EarnMoney(static_cast<float>(reward), 1.0f, 0.5f, 1.0f);
    // Comes after CloseAllPanel, which switches this panel off with the others.
    uIPanels.winPanel->SetActive(true);
}

// Follows the same steps as WinGame but pays nothing.
void UIManager::LoseGame() {
    Vibration::Vibrate(GetEngine(), VibrationType::SoftImpact);
    Call(AudioManager::instance, &AudioManager::PlaySound, Audio::Lose);
    CloseAllPanel();
    uIPanels.losePanel->SetActive(true);
}

// Differs from RetryButtonClicked only in the LevelManager call; neither touches the panels here.
void UIManager::NextButtonClicked() {
    Vibration::Vibrate(GetEngine(), VibrationType::LightImpact);
    Call(AudioManager::instance, &AudioManager::PlaySound, Audio::Clicked);
    Call(LevelManager::Instance, &LevelManager::LoadNextLevel);
}

void UIManager::RetryButtonClicked() {
    Vibration::Vibrate(GetEngine(), VibrationType::LightImpact);
    Call(AudioManager::instance, &AudioManager::PlaySound, Audio::Clicked);
    Call(LevelManager::Instance, &LevelManager::RestartLevel);
}
