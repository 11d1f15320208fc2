#pragma once

#include <LinearMath/btVector3.h>

#include "platform/physics/SphereContact.h"

namespace physics::bullet {

// A sphere against a triangle mesh (a curved track piece, a wall): the mesh's tree finds the
// triangles near the sphere, and each one's point nearest the sphere's centre is worked out in
// place, as Bullet's own sphere-against-triangle test finds it. Bullet's general path makes and
// unmakes a fresh collision test for every triangle, which costs several times the test itself.
// Each contact goes through Bullet's contact-added hook as the general path's do, so that a
// smoothed mesh smooths it.
class SphereMeshCollision final : public SphereContact {
public:
    using SphereContact::SphereContact;
    using CreateFunc = Maker<SphereMeshCollision>;

    void processCollision(const btCollisionObjectWrapper* body0,
                          const btCollisionObjectWrapper* body1, const btDispatcherInfo& info,
                          btManifoldResult* result) override;
};

// The point of the triangle a, b, c nearest to p.
btVector3 NearestOnTriangle(const btVector3& p, const btVector3& a, const btVector3& b,
                            const btVector3& c);

}  // namespace physics::bullet
