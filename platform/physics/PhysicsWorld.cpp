#include "platform/physics/PhysicsWorld.h"

#include <btBulletDynamicsCommon.h>

#include <algorithm>
#include <unordered_set>

#include "platform/physics/BulletMath.h"
#include "platform/physics/BulletSimulation.h"
#include "platform/physics/Collider.h"
#include "platform/physics/RigidBody.h"

namespace physics {

struct PhysicsWorld::Bullet : bullet::Simulation {
    using Simulation::Simulation;
};

PhysicsWorld::PhysicsWorld(ContactPath path) : bullet_(std::make_unique<Bullet>(path)) {
    bullet_->world.setGravity(btVector3(0, -9.81f, 0));
    // Static colliders never move while they are in the world: their bounds are worked out when
    // they join, and only the bodies' are brought up to date at each step.
    bullet_->world.setForceUpdateAllAabbs(false);
}

PhysicsWorld::~PhysicsWorld() {
    // Colliders leave before the world goes; any still in it are taken out so Bullet's
    // teardown finds no objects it does not own.
    FinishLeaving();
    btCollisionObjectArray& objects = bullet_->world.getCollisionObjectArray();
    while (objects.size() > 0) bullet_->world.removeCollisionObject(objects[objects.size() - 1]);
}

PhysicsWorld& PhysicsWorld::Install(engine::Engine& engine, ContactPath path) {
    PhysicsWorld& world = engine.AddService(std::make_unique<PhysicsWorld>(path));
    engine.SetPhysics(&world);
    return world;
}

glm::vec3 PhysicsWorld::Gravity() const { return bullet::ToGlm(bullet_->world.getGravity()); }

void PhysicsWorld::SetGravity(const glm::vec3& gravity) {
    bullet_->world.setGravity(bullet::ToBullet(gravity));
}

size_t PhysicsWorld::ColliderCount() const {
    return static_cast<size_t>(bullet_->world.getNumCollisionObjects()) - leaving_.size();
}

std::vector<PhysicsWorld::BodySlot>::iterator PhysicsWorld::SlotAtOrAfter(uint64_t serial) {
    return std::lower_bound(bodies_.begin(), bodies_.end(), serial,
                            [](const BodySlot& slot, uint64_t s) { return slot.serial < s; });
}

void PhysicsWorld::Add(Collider& collider) {
    // One that comes back before Bullet let it go joins afresh, as it would have after a step.
    FinishLeaving();
    btCollisionObject& object = collider.BulletObject();
    if (btRigidBody* bulletBody = btRigidBody::upcast(&object)) {
        bullet_->world.addRigidBody(bulletBody);
        auto* body = static_cast<RigidBody*>(&collider);
        const uint64_t serial = collider.BuildSerial();
        auto at = SlotAtOrAfter(serial);
        // A body back in the world before its old slot closed takes that slot again.
        if (at != bodies_.end() && at->serial == serial) {
            at->body = body;
        } else {
            bodies_.insert(at, {serial, body});
        }
    } else {
        // Asleep, a static collider's bounds are left as they were when it joined.
        object.setActivationState(ISLAND_SLEEPING);
        bullet_->world.addCollisionObject(
            &object, btBroadphaseProxy::StaticFilter,
            btBroadphaseProxy::AllFilter ^ btBroadphaseProxy::StaticFilter);
    }
    if (watcher_) watcher_->Joined(object);
}

void PhysicsWorld::Remove(Collider& collider) {
    const uint64_t serial = collider.BuildSerial();
    // By serial, not by type: a collider that leaves from its destructor is no longer a body.
    if (auto at = SlotAtOrAfter(serial); at != bodies_.end() && at->serial == serial) {
        at->body = nullptr;
        bodiesHaveGaps_ = true;
    }
    leaving_.push_back(&collider);
    contacts_.Forget(serial);
}

void PhysicsWorld::FinishLeaving() {
    if (leaving_.empty()) return;
    if (watcher_) {
        std::vector<const btCollisionObject*> objects;
        for (const Collider* collider : leaving_) objects.push_back(&collider->BulletObject());
        watcher_->Leaving(objects);
    }
    if (leaving_.size() > 1) {
        struct DropPairsOfLeaving final : btOverlapCallback {
            std::unordered_set<const btBroadphaseProxy*> leaving;
            bool processOverlap(btBroadphasePair& pair) override {
                return leaving.contains(pair.m_pProxy0) || leaving.contains(pair.m_pProxy1);
            }
        } drop;
        for (Collider* collider : leaving_)
            if (const btBroadphaseProxy* proxy = collider->BulletObject().getBroadphaseHandle())
                drop.leaving.insert(proxy);
        // The pairs go with their contact points, as Bullet's own removal takes them.
        bullet_->broadphase.getOverlappingPairCache()->processAllOverlappingPairs(
            &drop, &bullet_->dispatcher);
    }
    for (Collider* collider : leaving_) {
        btCollisionObject& object = collider->BulletObject();
        if (btRigidBody* bulletBody = btRigidBody::upcast(&object)) {
            bullet_->world.removeRigidBody(bulletBody);
        } else {
            bullet_->world.removeCollisionObject(&object);
        }
    }
    leaving_.clear();
}

void PhysicsWorld::Step(float seconds) {
    FinishLeaving();
    // No sub-steps: one Bullet step of exactly the frame's fixed step.
    if (watcher_) watcher_->Stepping(bullet_->world, seconds);
    bullet_->world.stepSimulation(seconds, 0);
    if (watcher_) watcher_->Stepped(bullet_->world);
    ++stepCount_;
    if (bodiesHaveGaps_) {
        std::erase_if(bodies_, [](const BodySlot& slot) { return slot.body == nullptr; });
        bodiesHaveGaps_ = false;
    }
    for (const BodySlot& slot : bodies_) slot.body->WriteBackPose();
    contacts_.AfterStep(bullet_->dispatcher);
}

}  // namespace physics
