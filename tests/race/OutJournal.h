#pragma once

#include <memory>
#include <vector>

#include "platform/core/Behaviour.h"
#include "platform/core/SceneObject.h"
#include "platform/physics/PhysicsWorld.h"
#include "race/Ball.h"

// The moments balls leave the race: every time a ball's object stops being active (a finish,
// a fall into lava, the race's end), with the physics step it happened in.
struct BallOut {
    int ballIndex;
    int64_t step;
    bool destroyed;
    bool operator==(const BallOut&) const = default;
};

class OutJournal : public engine::Behaviour {
public:
    OutJournal(std::shared_ptr<std::vector<BallOut>> journal, const physics::PhysicsWorld& world)
        : journal_(std::move(journal)), world_(world) {}

protected:
    void OnDisable() override {
        if (const Ball* ball = GetObject().GetComponent<Ball>())
            journal_->push_back({ball->Index(), world_.StepCount(), GetObject().DestroyQueued()});
    }

private:
    std::shared_ptr<std::vector<BallOut>> journal_;
    const physics::PhysicsWorld& world_;
};
