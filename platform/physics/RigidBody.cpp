/*
 * Wraps a dynamic Bullet sphere as a collider. Parts::Build makes shape and body from the settings
 * before the base class is constructed, since Collider takes both. From then on Bullet's body
 * holds the velocities, which the accessors read and write directly, and WriteBackPose carries the
 * simulated pose to the scene object.
 */
#include "platform/physics/RigidBody.h"

#include <btBulletDynamicsCommon.h>

#include "platform/core/Transform.h"
#include "platform/physics/BulletMath.h"
#include "platform/physics/BulletTuning.h"

namespace physics {

struct RigidBody::Parts {
    std::unique_ptr<btCollisionShape> shape;
    std::unique_ptr<btCollisionObject> body;

    static Parts Build(const Settings& s) {
        auto shape = std::make_unique<btSphereShape>(s.radius);
        btVector3 inertia(0, 0, 0);
        // A solid sphere's inertia is 0.4 * mass * radius squared: mass 1 and radius 0.5 give 0.1
        // on each axis. Left at zero, it would keep contacts from ever spinning the ball.
        shape->calculateLocalInertia(s.mass, inertia);
        // The body keeps a plain pointer to the shape, so the shape must outlive it. There is no
        // motion state; the pose is read from the body itself.
        btRigidBody::btRigidBodyConstructionInfo info(s.mass, nullptr, shape.get(), inertia);
        info.m_linearDamping = s.linearDamping;
        info.m_angularDamping = s.angularDamping;
        info.m_friction = s.friction;
        info.m_restitution = s.restitution;
        auto body = std::make_unique<btRigidBody>(info);
        body->setActivationState(DISABLE_DEACTIVATION);
        bullet::TuneBall(*body);
        return Parts{std::move(shape), std::move(body)};
    }
};

RigidBody::RigidBody() : RigidBody(Settings{}) {}

RigidBody::RigidBody(const Settings& settings) : RigidBody(Parts::Build(settings), settings) {}

RigidBody::RigidBody(Parts parts, const Settings& settings)
    : Collider(std::move(parts.shape), std::move(parts.body), false), settings_(settings) {}

// The cast holds because Parts::Build puts nothing but a btRigidBody there.
btRigidBody& RigidBody::Body() const { return static_cast<btRigidBody&>(BulletObject()); }

glm::vec3 RigidBody::Velocity() const { return bullet::ToGlm(Body().getLinearVelocity()); }

void RigidBody::SetVelocity(const glm::vec3& velocity) {
    Body().setLinearVelocity(bullet::ToBullet(velocity));
}

glm::vec3 RigidBody::AngularVelocity() const { return bullet::ToGlm(Body().getAngularVelocity()); }

void RigidBody::SetAngularVelocity(const glm::vec3& angularVelocity) {
    Body().setAngularVelocity(bullet::ToBullet(angularVelocity));
}

// Acts through the centre of mass, so the spin is unchanged.
void RigidBody::AddImpulse(const glm::vec3& impulse) {
    Body().applyCentralImpulse(bullet::ToBullet(impulse));
}

// PhysicsWorld::Step calls this on every body before contacts are delivered, so the behaviours
// called then find the new poses.
void RigidBody::WriteBackPose() {
    const btTransform& pose = Body().getWorldTransform();
    engine::Transform& transform = GetTransform();
    transform.SetWorldPosition(bullet::ToGlm(pose.getOrigin()));
    transform.SetWorldRotation(bullet::ToGlm(pose.getRotation()));
}

}  // namespace physics
