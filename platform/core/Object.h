#pragma once

#include <memory>

namespace engine {

// Shared by an engine object and every reference to it. The engine clears it when the object
// is destroyed, which is what makes every reference to that object compare as empty.
struct Liveness {
    bool alive = true;
};

// Base of everything a reference can point at: scene objects and their behaviours.
class Object {
public:
    Object() : liveness_(std::make_shared<Liveness>()) {}
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;
    virtual ~Object() { liveness_->alive = false; }

    // Answered from the object itself: the engine asks it of every object at each frame end that
    // destroys some, and the shared block is one more place in memory to fetch.
    [[nodiscard]] bool IsAlive() const { return alive_; }
    [[nodiscard]] const std::shared_ptr<Liveness>& LivenessBlock() const { return liveness_; }

private:
    friend class Engine;
    void MarkDead() {
        alive_ = false;
        liveness_->alive = false;
    }

    std::shared_ptr<Liveness> liveness_;
    bool alive_ = true;
};

}  // namespace engine
