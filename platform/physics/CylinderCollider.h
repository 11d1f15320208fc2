#pragma once

#include "platform/physics/Collider.h"

namespace physics {

// A static upright cylinder centred on its object, its axis along the object's local y: a peg
// or a bumper standing on a track piece.
class CylinderCollider final : public Collider {
public:
    CylinderCollider(float radius, float halfHeight, bool isTrigger = false);

    [[nodiscard]] float Radius() const { return radius_; }
    [[nodiscard]] float HalfHeight() const { return halfHeight_; }

private:
    float radius_;
    float halfHeight_;
};

}  // namespace physics
