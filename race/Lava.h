#pragma once

#include "platform/core/Behaviour.h"

// A trigger volume along the course: a ball that falls in is hidden, reported lost to the
// standings and deactivated, and stays in the scene until the next race's balls are readied.
class Lava : public engine::Behaviour {
public:
    void BallCollided(engine::SceneObject& ballObject);

protected:
    void OnTriggerEntry(engine::SceneObject& other) override;
};
