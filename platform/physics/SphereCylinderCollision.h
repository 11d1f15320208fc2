#pragma once

#include <BulletCollision/CollisionDispatch/btActivatingCollisionAlgorithm.h>
#include <BulletCollision/CollisionDispatch/btCollisionCreateFunc.h>
#include <LinearMath/btVector3.h>

class btPersistentManifold;

namespace physics::bullet {

// A sphere against a cylinder, worked out in closed form: the point of the cylinder nearest
// the sphere's centre, found by clamping the centre to the cylinder's radius and height. Bullet
// has no such test and sends the pair through its general convex one (GJK), which finds the
// same contact by iterating towards it. Like Bullet's own sphere-against-box test, it measures
// from the cylinder's core and adds the margin back, so edges are rounded by the margin just
// as the general test rounds them.
class SphereCylinderCollision final : public btActivatingCollisionAlgorithm {
public:
    SphereCylinderCollision(const btCollisionAlgorithmConstructionInfo& info,
                            const btCollisionObjectWrapper* body0,
                            const btCollisionObjectWrapper* body1, bool swapped);
    ~SphereCylinderCollision() override;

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

// The nearest point of an upright cylinder's surface to `centre`, in the cylinder's own frame
// (its axis along `upAxis`): the cylinder is the core of `coreHalfExtents` grown by `margin`.
// `normal` points from the surface towards the centre, and the result is the centre's distance
// from the surface: negative inside.
btScalar NearestOnCylinder(const btVector3& coreHalfExtents, int upAxis, btScalar margin,
                           const btVector3& centre, btVector3& point, btVector3& normal);

}  // namespace physics::bullet
