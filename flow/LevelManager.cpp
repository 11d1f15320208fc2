#include "flow/LevelManager.h"

#include <string>

#include "flow/LevelData.h"
#include "platform/core/Engine.h"
#include "platform/core/SceneObject.h"

void LevelManager::OnCreate() {
    if (LevelManager* older = Instance.Get(); older && older != this) {
        GetEngine().Destroy(older->GetObject());
    }
    Instance = engine::Ref<LevelManager>(this);
}

void LevelManager::OnStart() { levelData->Load(); }

void LevelManager::LoadNextLevel() {
    levelData->IncreaseCurrentLevel();
    LoadLevel();
}

void LevelManager::RestartLevel() { LoadLevel(); }

void LevelManager::LoadLevel() {
    std::string scene = "Level" + std::to_string(levelData->CurrentLevelIndex());
    // A saved index can name a scene this build lacks (0, or one past a shorter level list);
    // the loop start always exists, and waiting on a scene that never comes would hang the game.
    if (!GetEngine().HasScene(scene)) {
        const std::string fallback = "Level" + std::to_string(levelData->loopStartLevel);
        Write("[flow] no level scene " + scene + "; opening " + fallback);
        scene = fallback;
    }
    GetEngine().LoadScene(scene);
}
