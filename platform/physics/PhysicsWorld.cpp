#include "platform/physics/PhysicsWorld.h"

#include <btBulletDynamicsCommon.h>

#include <algorithm>

#include "platform/physics/BulletMath.h"
#include "platform/physics/Collider.h"
#include "platform/physics/RigidBody.h"

namespace physics {

struct PhysicsWorld::Bullet {
    btDefaultCollisionConfiguration configuration;
    btCollisionDispatcher dispatcher{&configuration};
    btDbvtBroadphase broadphase;
    btSequentialImpulseConstraintSolver solver;
    btDiscreteDynamicsWorld world{&dispatcher, &broadphase, &solver, &configuration};
};

PhysicsWorld::PhysicsWorld() : bullet_(std::make_unique<Bullet>()) {
    bullet_->world.setGravity(btVector3(0, -9.81f, 0));
}

PhysicsWorld::~PhysicsWorld() {
    // Colliders leave before the world goes; any still in it are taken out so Bullet's
    // teardown finds no objects it does not own.
    btCollisionObjectArray& objects = bullet_->world.getCollisionObjectArray();
    while (objects.size() > 0) bullet_->world.removeCollisionObject(objects[objects.size() - 1]);
}

PhysicsWorld& PhysicsWorld::Install(engine::Engine& engine) {
    PhysicsWorld& world = engine.AddService(std::make_unique<PhysicsWorld>());
    engine.SetPhysics(&world);
    return world;
}

glm::vec3 PhysicsWorld::Gravity() const { return bullet::ToGlm(bullet_->world.getGravity()); }

void PhysicsWorld::SetGravity(const glm::vec3& gravity) {
    bullet_->world.setGravity(bullet::ToBullet(gravity));
}

size_t PhysicsWorld::ColliderCount() const {
    return static_cast<size_t>(bullet_->world.getNumCollisionObjects());
}

void PhysicsWorld::Add(Collider& collider) {
    btCollisionObject& object = collider.BulletObject();
    if (btRigidBody* bulletBody = btRigidBody::upcast(&object)) {
        bullet_->world.addRigidBody(bulletBody);
        auto* body = static_cast<RigidBody*>(&collider);
        auto at = std::lower_bound(bodies_.begin(), bodies_.end(), body,
                                   [](const RigidBody* x, const RigidBody* y) {
                                       return x->BuildSerial() < y->BuildSerial();
                                   });
        bodies_.insert(at, body);
    } else {
        bullet_->world.addCollisionObject(
            &object, btBroadphaseProxy::StaticFilter,
            btBroadphaseProxy::AllFilter ^ btBroadphaseProxy::StaticFilter);
    }
}

void PhysicsWorld::Remove(Collider& collider) {
    btCollisionObject& object = collider.BulletObject();
    const uint64_t serial = collider.BuildSerial();
    if (btRigidBody* bulletBody = btRigidBody::upcast(&object)) {
        bullet_->world.removeRigidBody(bulletBody);
        // By serial, not by type: a collider that leaves from its destructor is no longer a body.
        std::erase_if(bodies_, [serial](const RigidBody* b) { return b->BuildSerial() == serial; });
    } else {
        bullet_->world.removeCollisionObject(&object);
    }
    contacts_.Forget(serial);
}

void PhysicsWorld::Step(float seconds) {
    // No sub-steps: one Bullet step of exactly the frame's fixed step.
    bullet_->world.stepSimulation(seconds, 0);
    ++stepCount_;
    for (RigidBody* body : bodies_) body->WriteBackPose();
    contacts_.AfterStep(bullet_->dispatcher);
}

}  // namespace physics
