/*
 * Ties one contact manifold to the life of a sphere's pairing with another body: taken from the
 * dispatcher at construction, listed for Bullet on request, given back at destruction.
 */
#include "platform/physics/SphereContact.h"

#include <btBulletCollisionCommon.h>

namespace physics::bullet {

SphereContact::SphereContact(const btCollisionAlgorithmConstructionInfo& info,
                             const btCollisionObjectWrapper* body0,
                             const btCollisionObjectWrapper* body1, bool swapped)
    : btActivatingCollisionAlgorithm(info, body0, body1), swapped_(swapped) {
    const btCollisionObject* sphere = Sphere(body0, body1)->getCollisionObject();
    const btCollisionObject* other = Other(body0, body1)->getCollisionObject();
    // The sphere goes first whichever way Bullet hands the pair over; an unwanted pair leaves the
    // manifold null.
    if (m_dispatcher->needsCollision(sphere, other))
        manifold_ = m_dispatcher->getNewManifold(sphere, other);
}

SphereContact::~SphereContact() {
    if (manifold_) m_dispatcher->releaseManifold(manifold_);
}

void SphereContact::getAllContactManifolds(btManifoldArray& manifolds) {
    if (manifold_) manifolds.push_back(manifold_);
}

}  // namespace physics::bullet
