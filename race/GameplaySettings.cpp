/*
 * Sets the world's gravity at start and redraws its vertical part at each physics step; without a
 * physics world both do nothing.
 */
#include "race/GameplaySettings.h"

#include "platform/core/Engine.h"
#include "platform/physics/PhysicsWorld.h"

void GameplaySettings::OnCreate() {
    _world = GetEngine().FindService<physics::PhysicsWorld>();
    if (!_world) Write("[race] no physics world: GameplaySettings leaves gravity alone");
}

void GameplaySettings::OnStart() {
    if (_world) _world->SetGravity(glm::vec3(0.0f, -20.0f, 0.0f));
}

void GameplaySettings::OnPhysicsStep() {
    if (!_world) return;
    // Only y is redrawn; x and z stay as the world holds them.
    glm::vec3 gravity = _world->Gravity();
    gravity.y = Rand().Range(-20.0f, -15.0f);
    _world->SetGravity(gravity);
}
