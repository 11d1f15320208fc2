/*
 * Builds a static collider on Bullet's y-axis cylinder, given as half extents: radius 0.5 and half
 * height 1 make (0.5, 1, 0.5), two units tall.
 */
#include "platform/physics/CylinderCollider.h"

#include <btBulletCollisionCommon.h>

namespace physics {

CylinderCollider::CylinderCollider(float radius, float halfHeight, bool isTrigger)
    : Collider(std::make_unique<btCylinderShape>(btVector3(radius, halfHeight, radius)),
               std::make_unique<btCollisionObject>(), isTrigger),
      radius_(radius),
      halfHeight_(halfHeight) {}

}  // namespace physics
