#pragma once

#include <LinearMath/btVector3.h>

#include "platform/physics/SphereContact.h"

namespace physics::bullet {

// A sphere against a cylinder, worked out in closed form: the point of the cylinder nearest
// the sphere's centre, found by clamping the centre to the cylinder's radius and height. Bullet
// has no such test and sends the pair through its general convex one (GJK), which finds the
// same contact by iterating towards it. Like Bullet's own sphere-against-box test, it measures
// from the cylinder's core and adds the margin back, so edges are rounded by the margin just
// as the general test rounds them.
class SphereCylinderCollision final : public SphereContact {
public:
    using SphereContact::SphereContact;
    using CreateFunc = Maker<SphereCylinderCollision>;

    void processCollision(const btCollisionObjectWrapper* body0,
                          const btCollisionObjectWrapper* body1, const btDispatcherInfo& info,
                          btManifoldResult* result) override;
};

// The nearest point of an upright cylinder's surface to `centre`, in the cylinder's own frame
// (its axis along `upAxis`): the cylinder is the core of `coreHalfExtents` grown by `margin`.
// `normal` points from the surface towards the centre, and the result is the centre's distance
// from the surface: negative inside.
btScalar NearestOnCylinder(const btVector3& coreHalfExtents, int upAxis, btScalar margin,
                           const btVector3& centre, btVector3& point, btVector3& normal);

}  // namespace physics::bullet
