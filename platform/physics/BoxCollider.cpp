/*
 * Builds the Bullet box from half extents, so (1, 2, 3) gives a box 2 by 4 by 6.
 */
#include "platform/physics/BoxCollider.h"

#include <btBulletCollisionCommon.h>

#include "platform/physics/BulletMath.h"

namespace physics {

BoxCollider::BoxCollider(const glm::vec3& halfExtents, bool isTrigger)
    : Collider(std::make_unique<btBoxShape>(bullet::ToBullet(halfExtents)),
               std::make_unique<btCollisionObject>(), isTrigger),
      halfExtents_(halfExtents) {}

}  // namespace physics
