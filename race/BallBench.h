#pragma once

#include <glm/vec3.hpp>
#include <memory>
#include <vector>

#include "platform/core/Behaviour.h"
#include "platform/core/Engine.h"
#include "platform/core/Ref.h"
#include "race/BallData.h"

class Ball;

// The start area: spawns each race's balls on randomly drawn spawn points behind the blocker,
// shows them, and releases them by taking the blocker away.
class BallBench : public engine::Behaviour {
public:
    // Set by the scene. At least one spawn point per roster record.
    engine::Template ballTemplate;
    std::vector<engine::Ref<engine::SceneObject>> spawnPoints;
    engine::Ref<engine::SceneObject> blocker;

    void ReadyBalls();
    void SpawnBall(const glm::vec3& position, const std::shared_ptr<BallData>& ballData);
    void ShowBalls();
    void ReleaseBalls();
    void EnableBlocker();
    // Kept for the bench's scene events: nothing in the race hides the bench, so nothing here
    // shows it again.
    void ReadyBench();

protected:
    void OnCreate() override;

private:
    std::vector<engine::Ref<Ball>> _activeBalls;
};
