#pragma once

#include <btBulletDynamicsCommon.h>

// How the game runs Bullet where it differs from Bullet's defaults: the physics world and the
// benchmark that drives Bullet directly share it, so that both step the same simulation.
namespace physics::bullet {

// The solver stops once a pass changes no contact's speed by more than a millimetre a second,
// instead of always making all ten passes: balls rolling down a course settle in a few. (Bullet
// measures a pass by the largest square of a speed change it made.)
inline void TuneWorld(btDiscreteDynamicsWorld& world) {
    world.getSolverInfo().m_leastSquaresResidualThreshold = 1e-6f;
}

// A ball turns the same about every axis, so spinning never tips its axis: the gyroscopic term
// is nothing but the cost of working it out.
inline void TuneBall(btRigidBody& body) {
    body.setFlags(body.getFlags() & ~BT_ENABLE_GYROSCOPIC_FORCE_IMPLICIT_BODY);
}

}  // namespace physics::bullet
