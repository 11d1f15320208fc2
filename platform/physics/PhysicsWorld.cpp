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

std::optional<PhysicsWorld::RayHit> PhysicsWorld::CastRay(const glm::vec3& from,
                                                          const glm::vec3& to) const {
    struct SolidInWorld final : btCollisionWorld::ClosestRayResultCallback {
        using ClosestRayResultCallback::ClosestRayResultCallback;
        bool needsCollision(btBroadphaseProxy* proxy) const override {
            const auto* object = static_cast<const btCollisionObject*>(proxy->m_clientObject);
            const auto* collider = static_cast<const Collider*>(object->getUserPointer());
            return collider && collider->InWorld() && !collider->IsTrigger() &&
                   ClosestRayResultCallback::needsCollision(proxy);
        }
    };
    const btVector3 start = bullet::ToBullet(from), end = bullet::ToBullet(to);
    SolidInWorld closest(start, end);
    bullet_->world.rayTest(start, end, closest);
    if (!closest.hasHit()) return std::nullopt;
    return RayHit{static_cast<Collider*>(closest.m_collisionObject->getUserPointer()),
                  bullet::ToGlm(closest.m_hitPointWorld)};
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
    if (!impactListeners_.empty()) ReportImpacts();
    contacts_.AfterStep(bullet_->dispatcher);
}

}  // namespace physics

namespace physics {

namespace {

// How long a hit takes to settle: 0.1 s of steps.
constexpr int kSettlingSteps = 5;
// A ball that rolls fast rides a hair above the floor in some steps; within this it still
// rolls on it.
constexpr float kRestingGap = 0.01f;

}  // namespace

bool PhysicsWorld::TouchesSolid(const Collider& collider) const {
    if (!collider.InWorld()) return false;
    const btCollisionObject* self = &collider.BulletObject();
    btDispatcher& dispatcher = bullet_->dispatcher;
    for (int i = 0; i < dispatcher.getNumManifolds(); ++i) {
        const btPersistentManifold* manifold = dispatcher.getManifoldByIndexInternal(i);
        const btCollisionObject* other = manifold->getBody0() == self   ? manifold->getBody1()
                                         : manifold->getBody1() == self ? manifold->getBody0()
                                                                        : nullptr;
        if (!other || !other->hasContactResponse()) continue;
        for (int p = 0; p < manifold->getNumContacts(); ++p)
            if (manifold->getContactPoint(p).getDistance() <= kRestingGap) return true;
    }
    return false;
}

void PhysicsWorld::AddImpactListener(ImpactListener& listener, float minImpulse) {
    impactListeners_.push_back({&listener, minImpulse});
}

void PhysicsWorld::RemoveImpactListener(ImpactListener& listener) {
    std::erase_if(impactListeners_, [&](const Listening& l) { return l.listener == &listener; });
}

void PhysicsWorld::ReportImpacts() {
    float floor = impactListeners_.front().minImpulse;
    for (const Listening& l : impactListeners_) floor = std::min(floor, l.minImpulse);

    // This step's push between each pair of colliders: the most the solver spent on one of their
    // contact points. (A point that Bullet keeps for a while after a newer one took over still
    // holds what it last had, so a sum would count a rolling ball's weight twice.)
    pushes_.clear();
    btDispatcher& dispatcher = bullet_->dispatcher;
    for (int i = 0; i < dispatcher.getNumManifolds(); ++i) {
        const btPersistentManifold* manifold = dispatcher.getManifoldByIndexInternal(i);
        float impulse = 0.0f;
        for (int p = 0; p < manifold->getNumContacts(); ++p)
            impulse = std::max(impulse, manifold->getContactPoint(p).getAppliedImpulse());
        if (!(impulse > 0.0f)) continue;
        auto* a = static_cast<Collider*>(manifold->getBody0()->getUserPointer());
        auto* b = static_cast<Collider*>(manifold->getBody1()->getUserPointer());
        if (!a || !b || a == b) continue;
        if (b->BuildSerial() < a->BuildSerial()) std::swap(a, b);
        pushes_.push_back({a->BuildSerial(), b->BuildSerial(), a, b, impulse, 0});
    }
    const auto before = [](const Push& x, const Push& y) {
        return x.first != y.first ? x.first < y.first : x.second < y.second;
    };
    std::sort(pushes_.begin(), pushes_.end(), before);

    // A hit is a push that rose by a step: a ball that rolls on, or rests, pushes about as hard
    // at every step, however often Bullet renews its points. For a few steps after a hit, while
    // the solver works the ball back out of the surface it sank into, the same pair pushing on
    // is still that hit; once they part, their next meeting is a new one. Both lists are sorted
    // by serials, so a merge finds each pair's push at the last step.
    hits_.clear();
    auto last = lastPushes_.begin();
    for (Push& push : pushes_) {
        while (last != lastPushes_.end() && before(*last, push)) ++last;
        const bool pushedBefore =
            last != lastPushes_.end() && last->first == push.first && last->second == push.second;
        const float rise = push.impulse - (pushedBefore ? last->impulse : 0.0f);
        if (pushedBefore && last->settlingSteps > 0) {
            push.settlingSteps = last->settlingSteps - 1;
        } else if (rise >= floor) {
            hits_.push_back({push.a, push.b, rise});
            push.settlingSteps = kSettlingSteps;
        }
    }
    lastPushes_.swap(pushes_);

    for (const Hit& hit : hits_)
        for (const Listening& l : impactListeners_)
            if (hit.impulse >= l.minImpulse)
                l.listener->OnImpact(Impact{*hit.first, *hit.second, hit.impulse});
}

}  // namespace physics
