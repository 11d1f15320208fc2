#pragma once

#include <glm/vec3.hpp>

#include "platform/physics/Collider.h"

class btRigidBody;

namespace physics {

// A moving sphere: the ball's body. It never falls asleep, so a ball resting against the start
// bench's blocker rolls off the moment the blocker goes. After each world step it writes its
// pose back to its scene object; when it rejoins the world after a deactivation it starts from
// its object's pose with the velocity it had when it left.
class RigidBody final : public Collider {
public:
    struct Settings {
        float radius = 0.5f;
        float mass = 1.0f;
        float linearDamping = 0.0f;
        float angularDamping = 0.0f;
        float friction = 0.5f;
        float restitution = 0.0f;
    };

    RigidBody();
    explicit RigidBody(const Settings& settings);

    [[nodiscard]] const Settings& GetSettings() const { return settings_; }
    [[nodiscard]] glm::vec3 Velocity() const;
    void SetVelocity(const glm::vec3& velocity);
    [[nodiscard]] glm::vec3 AngularVelocity() const;
    void SetAngularVelocity(const glm::vec3& angularVelocity);
    // Changes the velocity at once by impulse / mass.
    void AddImpulse(const glm::vec3& impulse);

    // For the world, after each step.
    void WriteBackPose();

private:
    struct Parts;
    RigidBody(Parts parts, const Settings& settings);
    [[nodiscard]] btRigidBody& Body() const;

    Settings settings_;
};

}  // namespace physics
