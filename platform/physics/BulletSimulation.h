#pragma once

#include <BulletCollision/CollisionDispatch/btSphereBoxCollisionAlgorithm.h>
#include <btBulletDynamicsCommon.h>

#include "platform/physics/ContactPath.h"
#include "platform/physics/SphereCylinderCollision.h"
#include "platform/physics/SphereMeshCollision.h"

namespace physics::bullet {

// Bullet's dynamics world, which skips the look-ahead for fast bodies (predictive contacts and
// the bounds swept along each body's motion) at the steps where no body has asked for it, on
// the analytic path.
class TunedDynamicsWorld final : public btDiscreteDynamicsWorld {
public:
    TunedDynamicsWorld(btDispatcher* dispatcher, btBroadphaseInterface* broadphase,
                       btConstraintSolver* solver, btCollisionConfiguration* configuration,
                       ContactPath path);

protected:
    void internalSingleStepSimulation(btScalar timeStep) override;
    void createPredictiveContacts(btScalar timeStep) override;

private:
    [[nodiscard]] bool AnyBodySweeps() const;

    ContactPath path_;
    bool lookAhead_ = true;
};

// A Bullet world set up as the game runs it (see BulletTuning.h): what the physics world steps,
// and what the benchmarks that drive Bullet directly step, so that both run one simulation.
struct Simulation {
    explicit Simulation(ContactPath path);
    Simulation(const Simulation&) = delete;
    Simulation& operator=(const Simulation&) = delete;

    btDefaultCollisionConfiguration configuration;
    btCollisionDispatcher dispatcher{&configuration};
    btDbvtBroadphase broadphase;
    btSequentialImpulseConstraintSolver solver;
    btSphereBoxCollisionAlgorithm::CreateFunc sphereBox, boxSphere;
    SphereCylinderCollision::CreateFunc sphereCylinder, cylinderSphere;
    SphereMeshCollision::CreateFunc sphereMesh, meshSphere;
    TunedDynamicsWorld world;
};

}  // namespace physics::bullet
