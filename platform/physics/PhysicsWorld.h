#pragma once

#include <cstdint>
#include <glm/vec3.hpp>
#include <memory>
#include <optional>
#include <vector>

#include "platform/core/Engine.h"
#include "platform/physics/ContactPath.h"
#include "platform/physics/ContactTracker.h"
#include "platform/physics/Impact.h"

class btCollisionObject;
class btDiscreteDynamicsWorld;

namespace physics {

class Collider;
class RigidBody;

// Told of everything the world asks of Bullet, in order: for a benchmark that replays a game's
// physics on a bare Bullet world, and so measures what Bullet alone costs.
class BulletWatcher {
public:
    virtual ~BulletWatcher() = default;
    // Just after the object joined the Bullet world.
    virtual void Joined(const btCollisionObject& object) = 0;
    // Just before these objects leave it, all together (see FinishLeaving).
    virtual void Leaving(const std::vector<const btCollisionObject*>& objects) = 0;
    // Just before each Bullet step.
    virtual void Stepping(const btDiscreteDynamicsWorld& world, float seconds) = 0;
    // Just after it, before the bodies write their poses back.
    virtual void Stepped(const btDiscreteDynamicsWorld& world) = 0;
};

// The physics world of the open scene, on Bullet: an engine service that the frame steps at
// every fixed physics step of 0.02 s, with exactly one Bullet step each. One step is:
//   1. one Bullet step of the given duration under the current gravity;
//   2. every rigid body in the world writes its pose back to its scene object, in build order;
//   3. the step's impacts go to the impact listeners;
//   4. the step's new contacts become trigger-entry and collision-begin calls (ContactTracker).
// The same scene, seed and inputs give bit-identical results: nothing depends on addresses or
// on the wall clock, and the order of every list is the order in which colliders were built.
// The world must outlive its colliders, which installing it as the engine's service ensures.
class PhysicsWorld final : public engine::PhysicsStepper {
public:
    explicit PhysicsWorld(ContactPath path = ContactPath::Analytic);
    ~PhysicsWorld() override;
    PhysicsWorld(const PhysicsWorld&) = delete;
    PhysicsWorld& operator=(const PhysicsWorld&) = delete;

    // Adds a new world to the engine as a service and as the frame's physics stepper.
    static PhysicsWorld& Install(engine::Engine& engine, ContactPath path = ContactPath::Analytic);

    [[nodiscard]] glm::vec3 Gravity() const;
    void SetGravity(const glm::vec3& gravity);

    void Step(float seconds) override;
    [[nodiscard]] int64_t StepCount() const { return stepCount_; }
    [[nodiscard]] size_t ColliderCount() const;
    // The touching pairs followed: those with an object that hears of contacts.
    [[nodiscard]] size_t TouchingPairCount() const { return contacts_.TouchingPairCount(); }
    // Whether the collider touched something solid at the last step, or all but (a hundredth
    // of a unit); a trigger does not count: a ball on the track, not one in the air. It looks
    // through every contact of the world: for a few colliders a frame, not for all.
    [[nodiscard]] bool TouchesSolid(const Collider& collider) const;

    // The first solid collider in the world that the ray from `from` to `to` meets, with where
    // it meets it: triggers and colliders that have left are passed through. Changes nothing
    // in the world, so a look between steps leaves the race as it was.
    struct RayHit {
        Collider* collider = nullptr;
        glm::vec3 point{0.0f};
    };
    [[nodiscard]] std::optional<RayHit> CastRay(const glm::vec3& from, const glm::vec3& to) const;

    // The listener hears every impact of at least `minImpulse` from the next step on, until it
    // is removed; it must be removed before it goes. Without listeners a step looks for none.
    void AddImpactListener(ImpactListener& listener, float minImpulse);
    void RemoveImpactListener(ImpactListener& listener);
    // One watcher at a time, or none; it outlives its watch.
    void Watch(BulletWatcher* watcher) { watcher_ = watcher; }

    // For colliders: a serial at creation, and joining and leaving the world. A collider that
    // leaves touches nothing from then on; Bullet lets it go before the next step, or before a
    // collider joins or goes away (see FinishLeaving).
    [[nodiscard]] uint64_t NextSerial() { return ++lastSerial_; }
    void Add(Collider& collider);
    void Remove(Collider& collider);
    // Takes the colliders that left out of Bullet, all together: Bullet walks every touching
    // pair of the world for each object it removes, so a race's end, which takes out a thousand
    // balls at once, first drops all their pairs in one walk.
    void FinishLeaving();

private:
    struct Bullet;
    struct BodySlot {
        uint64_t serial;
        // Null once the body has left: the slot closes up at the next step, so that a race's
        // end, which takes every ball out, costs one pass over the list and not one per ball.
        RigidBody* body;
    };

    // The first slot of `bodies_` whose serial is not below `serial`.
    [[nodiscard]] std::vector<BodySlot>::iterator SlotAtOrAfter(uint64_t serial);
    void ReportImpacts();

    struct Listening {
        ImpactListener* listener;
        float minImpulse;
    };
    struct Push {
        uint64_t first;
        uint64_t second;
        Collider* a;
        Collider* b;
        float impulse;
        int settlingSteps;  // after a hit, the steps in which a rise is still that hit
    };
    struct Hit {
        Collider* first;
        Collider* second;
        float impulse;
    };

    std::unique_ptr<Bullet> bullet_;
    ContactTracker contacts_;
    // Left since Bullet last let colliders go, in the order they left.
    std::vector<Collider*> leaving_;
    // The rigid bodies in the world, by build serial.
    std::vector<BodySlot> bodies_;
    bool bodiesHaveGaps_ = false;
    std::vector<Listening> impactListeners_;
    // The pushes between colliders at the last step, by serials; only the serials and the
    // impulse are read, since a collider may have gone since. Both lists are reused every step.
    std::vector<Push> lastPushes_;
    std::vector<Push> pushes_;
    std::vector<Hit> hits_;
    BulletWatcher* watcher_ = nullptr;
    uint64_t lastSerial_ = 0;
    int64_t stepCount_ = 0;
};

}  // namespace physics
