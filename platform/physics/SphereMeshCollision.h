#pragma once

#include <BulletCollision/CollisionDispatch/btActivatingCollisionAlgorithm.h>
#include <BulletCollision/CollisionDispatch/btCollisionCreateFunc.h>
#include <LinearMath/btVector3.h>

class btPersistentManifold;

namespace physics::bullet {

// A sphere against a triangle mesh (a curved track piece, a wall): the mesh's tree finds the
// triangles near the sphere, and each one's point nearest the sphere's centre is worked out in
// place, as Bullet's own sphere-against-triangle test finds it. Bullet's general path makes and
// unmakes a fresh collision test for every triangle, which costs several times the test itself.
// Each contact goes through Bullet's contact-added hook as the general path's do, so that a
// smoothed mesh smooths it.
class SphereMeshCollision final : public btActivatingCollisionAlgorithm {
public:
    SphereMeshCollision(const btCollisionAlgorithmConstructionInfo& info,
                        const btCollisionObjectWrapper* body0,
                        const btCollisionObjectWrapper* body1, bool swapped);
    ~SphereMeshCollision() override;

    void processCollision(const btCollisionObjectWrapper* body0,
                          const btCollisionObjectWrapper* body1, const btDispatcherInfo& info,
                          btManifoldResult* result) override;
    btScalar calculateTimeOfImpact(btCollisionObject*, btCollisionObject*, const btDispatcherInfo&,
                                   btManifoldResult*) override {
        return 1.0f;
    }
    void getAllContactManifolds(btManifoldArray& manifolds) override;

    struct CreateFunc final : btCollisionAlgorithmCreateFunc {
        btCollisionAlgorithm* CreateCollisionAlgorithm(
            btCollisionAlgorithmConstructionInfo& info, const btCollisionObjectWrapper* body0,
            const btCollisionObjectWrapper* body1) override;
    };

private:
    btPersistentManifold* manifold_ = nullptr;
    bool swapped_;
};

// The point of the triangle a, b, c nearest to p.
btVector3 NearestOnTriangle(const btVector3& p, const btVector3& a, const btVector3& b,
                            const btVector3& c);

}  // namespace physics::bullet
