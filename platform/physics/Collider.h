#pragma once

#include <cstdint>
#include <memory>

#include "platform/core/Behaviour.h"

class btCollisionObject;
class btCollisionShape;

namespace physics {

class PhysicsWorld;

// A shape of a scene object in the physics world: a base for the rigid body and the static
// colliders. It joins the world when the behaviour becomes active and enabled, taking the
// object's world position and rotation at that moment (the object's scale does not size it),
// and leaves it when the behaviour stops being active. A deactivated object therefore has no
// physics presence, and a destroyed one leaves the world at once, not at the end of the frame.
//
// A trigger takes part in contacts but not in the response: bodies pass through it and its
// object's behaviours get trigger-entry calls instead of collision-begin calls.
class Collider : public engine::Behaviour {
public:
    // How the surface meets a body. Bullet multiplies the frictions of the two and their
    // restitutions: against a ball of restitution 0.1, a surface of 0 takes the bounce and a
    // bumper of 8 sends the ball back at about two thirds of the speed it came in with.
    struct Surface {
        float friction = 0.5f;
        float restitution = 0.0f;
    };

    ~Collider() override;

    void SetSurface(const Surface& surface);
    [[nodiscard]] Surface GetSurface() const;

    [[nodiscard]] bool IsTrigger() const { return isTrigger_; }
    [[nodiscard]] bool InWorld() const { return inWorld_; }
    // The collider's place in the order of creation among the world's colliders. The contact
    // calls of a step go out in this order, so the same scene settles the same way every time.
    [[nodiscard]] uint64_t BuildSerial() const { return serial_; }

    // For the world: the Bullet object this collider adds to it.
    [[nodiscard]] btCollisionObject& BulletObject() const { return *body_; }

protected:
    // `shapeData` keeps alive what the shape points into (a triangle mesh's vertices).
    Collider(std::unique_ptr<btCollisionShape> shape, std::unique_ptr<btCollisionObject> body,
             bool isTrigger, std::shared_ptr<const void> shapeData = nullptr);

    void OnCreate() override;
    void OnEnable() override;
    void OnDisable() override;

    [[nodiscard]] btCollisionShape& Shape() const { return *shape_; }
    // Puts the Bullet object where the scene object stands, just before it joins the world.
    void PlaceAtObjectPose();

private:
    // Declared in this order so that the object goes before its shape, and the shape before
    // the data it points into.
    std::shared_ptr<const void> shapeData_;
    std::unique_ptr<btCollisionShape> shape_;
    std::unique_ptr<btCollisionObject> body_;
    PhysicsWorld* world_ = nullptr;
    uint64_t serial_ = 0;
    bool isTrigger_;
    bool inWorld_ = false;
};

}  // namespace physics
