#pragma once

#include <glm/vec3.hpp>

#include "platform/physics/Collider.h"

namespace physics {

// A static box centred on its object: a track piece, a rail, a blocker, a finish line, or,
// as a trigger, a checkpoint or a lava volume.
class BoxCollider final : public Collider {
public:
    explicit BoxCollider(const glm::vec3& halfExtents, bool isTrigger = false);

    [[nodiscard]] const glm::vec3& HalfExtents() const { return halfExtents_; }

private:
    glm::vec3 halfExtents_;
};

}  // namespace physics
