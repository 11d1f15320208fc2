#pragma once

#include "platform/core/Behaviour.h"
#include "platform/core/Ref.h"
#include "platform/render/ParticleEffect.h"

// The finish line: a solid collider that takes every ball touching it out of the race and
// reports it. Its confetti celebrates a first finisher that won a bet.
class Finish : public engine::Behaviour {
public:
    // Set by the scene.
    engine::Ref<engine::ParticleEffect> confetti;

    void BallCollided(engine::SceneObject& ballObject);
    void ConfettiBlaster();

protected:
    void OnCreate() override;
    void OnCollisionBegin(engine::SceneObject& other) override;
};
