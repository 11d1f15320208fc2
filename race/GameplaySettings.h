#pragma once

#include "platform/core/Behaviour.h"

namespace physics {
class PhysicsWorld;
}

// The level's gravity: straight down at 20 when the level starts, then a fresh pull between
// 15 and 20 at every physics step, which keeps the balls' race from being a foregone result.
class GameplaySettings : public engine::Behaviour {
protected:
    void OnCreate() override;
    void OnStart() override;
    void OnPhysicsStep() override;

private:
    physics::PhysicsWorld* _world = nullptr;
};
