#include "race/Ball.h"

#include <glm/geometric.hpp>

#include "platform/core/Engine.h"
#include "platform/core/Wiring.h"
#include "race/RaceEvents.h"

void Ball::OnCreate() {
    engine::Wiring(*this).Needs(meshRenderer, "meshRenderer").Needs(_rb, "_rb");
}

void Ball::Init(const BallData& ballData) {
    meshRenderer->material = ballData.ballMaterial;
    _index = ballData.ballIndex;
}

void Ball::EnableMeshRenderer() { meshRenderer->SetEnabled(true); }

void Ball::DisableMeshRenderer() { meshRenderer->SetEnabled(false); }

void Ball::DestroyBall() { GetEngine().Destroy(GetObject()); }

void Ball::CheckStuck() {
    const float speed = glm::length(_rb->Velocity());
    if (speed < _minVelocity) {
        // A float sum of step times, as it always was: after 150 steps of 0.02 s it is still a
        // hair below 3, so the kick comes at the 151st slow step.
        _stuckCheckTimer += Time().FixedDeltaTime();
        if (_stuckCheckTimer >= _stuckCheckTime) BallStuck();
    } else {
        _stuckCheckTimer = 0.0f;
    }
}

void Ball::BallStuck() {
    Write("ball stuck");
    RaceEvents::Of(GetEngine()).BallKicked(_index);
    _rb->SetVelocity(glm::vec3(0.0f));
    _rb->SetAngularVelocity(glm::vec3(0.0f));
    _rb->AddImpulse(glm::vec3(0.0f, _unstuckForce, 0.0f));
}
