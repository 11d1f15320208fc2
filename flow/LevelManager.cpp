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

void LevelManager::OnStart() { levelData.Load(); }

// A second tap on a next or retry button in the frame that already asked for a scene would
// count a level twice: the scene on its way is the one the player asked for.
void LevelManager::LoadNextLevel() {
    if (GetEngine().SceneLoadPending()) return;
    levelData.IncreaseCurrentLevel();
    LoadLevel();
}

void LevelManager::RestartLevel() {
    if (GetEngine().SceneLoadPending()) return;
    LoadLevel();
}

void LevelManager::LoadLevel() {
    std::string scene = "Level" + std::to_string(levelData.CurrentLevelIndex());
    // A saved index can name a scene this build lacks (0, or one past a shorter level list);
    // the loop start always exists, and waiting on a scene that never comes would hang the game.
    if (!GetEngine().HasScene(scene)) {
        const std::string fallback = "Level" + std::to_string(levelData.loopStartLevel);
        Write("[flow] no level scene " + scene + "; opening " + fallback);
        scene = fallback;
    }
    GetEngine().LoadScene(scene);
}
