#pragma once

#include "platform/core/Behaviour.h"
#include "platform/core/Ref.h"
#include "platform/physics/RigidBody.h"
#include "platform/render/MeshRenderer.h"
#include "race/BallData.h"

// One racing ball: carries its record's index, wears its record's material, and frees itself
// when it has hardly moved for a while. Gravity and the course do the racing.
class Ball : public engine::Behaviour {
public:
    // Set by the ball template.
    engine::Ref<engine::MeshRenderer> meshRenderer;
    engine::Ref<physics::RigidBody> _rb;

    void Init(const BallData& ballData);
    // The race this ball was spawned for (TrackManager::RaceNumber).
    void JoinRace(int raceNumber) { _raceNumber = raceNumber; }
    [[nodiscard]] int RaceNumber() const { return _raceNumber; }
    void EnableMeshRenderer();
    void DisableMeshRenderer();
    void DestroyBall();
    [[nodiscard]] int Index() const { return _index; }

    void CheckStuck();
    void BallStuck();

protected:
    void OnCreate() override;
    // Also while the ball waits, undrawn, behind the blocker.
    void OnPhysicsStep() override { CheckStuck(); }

private:
    int _index = 0;
    int _raceNumber = 0;
    const float _stuckCheckTime = 3.0f;
    const float _minVelocity = 0.4f;
    const float _unstuckForce = 150.0f;
    float _stuckCheckTimer = 0.0f;
};
