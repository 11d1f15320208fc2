#pragma once

#include "platform/core/Behaviour.h"
#include "platform/core/Ref.h"

class LevelData;

// Opens the level scene that the level counters name. The newest level manager of a scene
// replaces the older one.
class LevelManager : public engine::Behaviour {
public:
    static inline engine::Ref<LevelManager> Instance;

    explicit LevelManager(LevelData& levelData) : levelData(levelData) {}

    // The level counters, a data asset that lives for the whole run.
    LevelData& levelData;

    // Counts one level up and opens its scene; the next button calls this.
    void LoadNextLevel();
    // Opens the scene of the current index again, without touching the counters.
    void RestartLevel();

protected:
    void OnCreate() override;
    void OnStart() override;

private:
    void LoadLevel();
};
