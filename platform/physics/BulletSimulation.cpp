/*
 * Steps a Bullet world, deciding afresh at each step whether to look ahead for fast bodies. The
 * step override sets lookAhead_ before handing over to Bullet, which calls
 * createPredictiveContacts within that same step, so swept bounds and predictive contacts are on
 * or off together.
 */
#include "platform/physics/BulletSimulation.h"

#include "platform/physics/BulletTuning.h"

namespace physics::bullet {

TunedDynamicsWorld::TunedDynamicsWorld(btDispatcher* dispatcher, btBroadphaseInterface* broadphase,
                                       btConstraintSolver* solver,
                                       btCollisionConfiguration* configuration, ContactPath path)
    : btDiscreteDynamicsWorld(dispatcher, broadphase, solver, configuration), path_(path) {}

bool TunedDynamicsWorld::AnyBodySweeps() const {
    // One body with a positive threshold turns the look-ahead on for the whole step; Bullet's
    // default is 0.
    for (int i = 0; i < m_nonStaticRigidBodies.size(); ++i)
        if (m_nonStaticRigidBodies[i]->getCcdSquareMotionThreshold() > 0.0f) return true;
    return false;
}

void TunedDynamicsWorld::internalSingleStepSimulation(btScalar timeStep) {
    lookAhead_ = path_ == ContactPath::General || AnyBodySweeps();
    // Without it each body's bounds cover only where it is, not also where it is heading.
    getDispatchInfo().m_useContinuous = lookAhead_;
    btDiscreteDynamicsWorld::internalSingleStepSimulation(timeStep);
}

void TunedDynamicsWorld::createPredictiveContacts(btScalar timeStep) {
    if (lookAhead_) {
        btDiscreteDynamicsWorld::createPredictiveContacts(timeStep);
    } else {
        // Bullet's own version releases the last step's predictive contacts first; skipping that
        // too would leave stale ones.
        releasePredictiveContacts();
    }
}

// The world keeps pointers to the other members, so it is declared last: built after them,
// destroyed before them.
Simulation::Simulation(ContactPath path)
    : world(&dispatcher, &broadphase, &solver, &configuration, path) {
    if (path == ContactPath::Analytic) {
        // Bullet looks tests up by ordered shape types, so each pair is registered both ways;
        // m_swapped marks the sphere as second.
        boxSphere.m_swapped = true;
        cylinderSphere.m_swapped = true;
        meshSphere.m_swapped = true;
        dispatcher.registerCollisionCreateFunc(SPHERE_SHAPE_PROXYTYPE, BOX_SHAPE_PROXYTYPE,
                                               &sphereBox);
        dispatcher.registerCollisionCreateFunc(BOX_SHAPE_PROXYTYPE, SPHERE_SHAPE_PROXYTYPE,
                                               &boxSphere);
        dispatcher.registerCollisionCreateFunc(SPHERE_SHAPE_PROXYTYPE, CYLINDER_SHAPE_PROXYTYPE,
                                               &sphereCylinder);
        dispatcher.registerCollisionCreateFunc(CYLINDER_SHAPE_PROXYTYPE, SPHERE_SHAPE_PROXYTYPE,
                                               &cylinderSphere);
        dispatcher.registerCollisionCreateFunc(SPHERE_SHAPE_PROXYTYPE,
                                               TRIANGLE_MESH_SHAPE_PROXYTYPE, &sphereMesh);
        dispatcher.registerCollisionCreateFunc(TRIANGLE_MESH_SHAPE_PROXYTYPE,
                                               SPHERE_SHAPE_PROXYTYPE, &meshSphere);
    }
    TuneWorld(world);
}

}  // namespace physics::bullet
