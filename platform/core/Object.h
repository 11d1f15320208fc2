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

    [[nodiscard]] bool IsAlive() const { return liveness_->alive; }
    [[nodiscard]] const std::shared_ptr<Liveness>& LivenessBlock() const { return liveness_; }

private:
    friend class Engine;
    void MarkDead() { liveness_->alive = false; }

    std::shared_ptr<Liveness> liveness_;
};

}  // namespace engine
