/*
 * Ties a Bullet collision object to a scene behaviour. OnCreate finds the physics world, OnEnable
 * places and adds the object, OnDisable takes it out, and the destructor completes the leaving.
 * inWorld_ keeps adding and removing paired, and without a physics world world_ stays null and
 * those later steps do nothing.
 */
#include "platform/physics/Collider.h"

#include <btBulletCollisionCommon.h>

#include "platform/core/Engine.h"
#include "platform/physics/BulletMath.h"
#include "platform/physics/PhysicsWorld.h"

namespace physics {

Collider::Collider(std::unique_ptr<btCollisionShape> shape, std::unique_ptr<btCollisionObject> body,
                   bool isTrigger, std::shared_ptr<const void> shapeData)
    : shapeData_(std::move(shapeData)),
      shape_(std::move(shape)),
      body_(std::move(body)),
      isTrigger_(isTrigger) {
    body_->setCollisionShape(shape_.get());
    // Leads from the Bullet object back to this collider. It is stored as a Collider pointer, so
    // it must be cast back to that type.
    body_->setUserPointer(this);
    if (isTrigger_)
        body_->setCollisionFlags(body_->getCollisionFlags() |
                                 btCollisionObject::CF_NO_CONTACT_RESPONSE);
}

Collider::~Collider() {
    if (!world_) return;
    // Needed only when the collider is deleted without OnDisable having taken it out.
    if (inWorld_) world_->Remove(*this);
    // Bullet must let this object go before it is deleted.
    world_->FinishLeaving();
}

void Collider::SetSurface(const Surface& surface) {
    body_->setFriction(surface.friction);
    body_->setRestitution(surface.restitution);
}

Collider::Surface Collider::GetSurface() const {
    return Surface{.friction = body_->getFriction(), .restitution = body_->getRestitution()};
}

void Collider::OnCreate() {
    world_ = GetEngine().FindService<PhysicsWorld>();
    if (!world_) {
        Write("[physics] no physics world: " + GetObject().Name() + " takes no part in physics");
        return;
    }
    serial_ = world_->NextSerial();
}

void Collider::OnEnable() {
    if (!world_ || inWorld_) return;
    // The pose is set before joining, so the world never receives the object at an outdated place.
    PlaceAtObjectPose();
    world_->Add(*this);
    inWorld_ = true;
}

void Collider::OnDisable() {
    if (!world_ || !inWorld_) return;
    inWorld_ = false;
    world_->Remove(*this);
}

void Collider::PlaceAtObjectPose() {
    const engine::Transform& transform = GetTransform();
    const btTransform pose = bullet::ToBullet(transform.WorldPosition(), transform.WorldRotation());
    body_->setWorldTransform(pose);
    // Bullet keeps a second pose for interpolation; setting both leaves none from an earlier stay
    // in the world.
    body_->setInterpolationWorldTransform(pose);
}

}  // namespace physics
