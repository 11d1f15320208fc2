#pragma once

#include "platform/core/Behaviour.h"
#include "platform/core/Ref.h"

// Sets the frame rate of a level and passes a win or a loss on to the screen flow, for level
// logic and controls bound in the scene. The newest game manager of a scene replaces the older.
class GameManager : public engine::Behaviour {
public:
    static inline engine::Ref<GameManager> Instance;

    void WinGame();
    void LoseGame();

protected:
    void OnCreate() override;
};
