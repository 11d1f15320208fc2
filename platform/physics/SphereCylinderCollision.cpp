/*
 * Finds the contact between a sphere and a cylinder without iterating. processCollision brings the
 * sphere's centre into the cylinder's frame, and NearestOnCylinder returns the nearest surface
 * point, the normal there and the signed distance. These go back to world space as at most one
 * contact a call, added to the pair's manifold. The sphere counts as a bare point until its radius
 * is taken off at the end.
 */
#include "platform/physics/SphereCylinderCollision.h"

#include <BulletCollision/CollisionDispatch/btCollisionObjectWrapper.h>
#include <btBulletCollisionCommon.h>

#include <algorithm>

namespace physics::bullet {

btScalar NearestOnCylinder(const btVector3& core, int upAxis, btScalar margin,
                           const btVector3& centre, btVector3& point, btVector3& normal) {
    const int across = (upAxis + 1) % 3;
    const btScalar radius = core[across];
    const btScalar halfHeight = core[upAxis];
    const btScalar height = centre[upAxis];
    btVector3 radial = centre;
    radial[upAxis] = 0.0f;
    const btScalar out = radial.length();

    // The nearest point of the core, the centre clamped into it.
    point = out > radius ? radial * (radius / out) : radial;
    // With core radius 1, half height 2 and the centre 4 out and 6 up, the point is 1 out and 2
    // up; the gap is (3, 4), so the distance is 5 before the margin.
    point[upAxis] = std::clamp(height, -halfHeight, halfHeight);
    normal = centre - point;
    const btScalar gap2 = normal.length2();
    btScalar distance;
    if (gap2 > SIMD_EPSILON) {
        distance = btSqrt(gap2);
        normal /= distance;
    } else {
        // The centre lies in the core: out through the nearest of the side and the two caps.
        const btScalar throughSide = radius - out;
        const btScalar throughTop = halfHeight - height;
        const btScalar throughBottom = halfHeight + height;
        // The shallowest way out wins, and a tie stays with the side. With radius 1, half height 2
        // and the centre 0.5 out and 1.8 up, the side is 0.5 away and the top 0.2, so the top is
        // taken and the distance is -0.2.
        btScalar least = throughSide;
        normal.setZero();
        if (out > SIMD_EPSILON) {
            normal = radial / out;
        } else {
            // On the axis the radial direction has no length to divide by, and every side is
            // equally near, so one is picked.
            normal[across] = 1.0f;
        }
        point = normal * radius;
        point[upAxis] = height;
        if (throughTop < least) {
            least = throughTop;
            point = centre;
            point[upAxis] = halfHeight;
            normal.setZero();
            normal[upAxis] = 1.0f;
        }
        if (throughBottom < least) {
            least = throughBottom;
            point = centre;
            point[upAxis] = -halfHeight;
            normal.setZero();
            normal[upAxis] = -1.0f;
        }
        distance = -least;
    }
    // Moving out along the normal, not along an axis, is what rounds the rims.
    point += normal * margin;
    return distance - margin;
}

void SphereCylinderCollision::processCollision(const btCollisionObjectWrapper* body0,
                                               const btCollisionObjectWrapper* body1,
                                               const btDispatcherInfo&, btManifoldResult* result) {
    if (!manifold_) return;
    const btCollisionObjectWrapper* sphereWrap = Sphere(body0, body1);
    const btCollisionObjectWrapper* cylinderWrap = Other(body0, body1);
    const auto* sphere = static_cast<const btSphereShape*>(sphereWrap->getCollisionShape());
    const auto* cylinder = static_cast<const btCylinderShape*>(cylinderWrap->getCollisionShape());
    const btTransform& pose = cylinderWrap->getWorldTransform();
    const btVector3 centre = pose.invXform(sphereWrap->getWorldTransform().getOrigin());
    const btScalar radius = sphere->getRadius();

    // Must come before addContactPoint, which writes into the manifold set here.
    result->setPersistentManifold(manifold_);
    btVector3 point, normal;
    const btScalar distance =
        NearestOnCylinder(cylinder->getHalfExtentsWithoutMargin(), cylinder->getUpAxis(),
                          cylinder->getMargin(), centre, point, normal);
    // Contacts a little apart are kept too, as Bullet keeps them, so that the solver sees the
    // ball coming.
    if (distance - radius <= manifold_->getContactBreakingThreshold())
        result->addContactPoint(pose.getBasis() * normal, pose(point), distance - radius);
    if (manifold_->getNumContacts()) result->refreshContactPoints();
}

}  // namespace physics::bullet
