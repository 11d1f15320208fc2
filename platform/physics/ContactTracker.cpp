#include "platform/physics/ContactTracker.h"

#include <btBulletCollisionCommon.h>

#include <algorithm>

#include "platform/core/Ref.h"
#include "platform/core/SceneObject.h"
#include "platform/physics/Collider.h"

namespace physics {

namespace {

bool Before(uint64_t first1, uint64_t second1, uint64_t first2, uint64_t second2) {
    return first1 != first2 ? first1 < first2 : second1 < second2;
}

bool Touches(const btPersistentManifold& manifold) {
    for (int i = 0; i < manifold.getNumContacts(); ++i)
        if (manifold.getContactPoint(i).getDistance() <= 0) return true;
    return false;
}

Collider* ColliderOf(const btCollisionObject* object) {
    return static_cast<Collider*>(object->getUserPointer());
}

}  // namespace

void ContactTracker::AfterStep(btDispatcher& dispatcher) {
    DropForgottenPairs();
    left_.clear();
    Collect(dispatcher);
    entered_.clear();
    // Both lists are sorted by serials: a merge finds the pairs that did not touch before.
    auto previous = touching_.begin();
    for (const Pair& pair : current_) {
        while (previous != touching_.end() &&
               Before(previous->first, previous->second, pair.first, pair.second))
            ++previous;
        const bool touchedBefore = previous != touching_.end() && previous->first == pair.first &&
                                   previous->second == pair.second;
        if (!touchedBefore) entered_.push_back(pair);
    }
    touching_.swap(current_);
    if (!entered_.empty()) Deliver(entered_);
}

bool ContactTracker::Forgotten(const Pair& pair) const {
    // `left_` is sorted by DropForgottenPairs before it asks.
    return std::binary_search(left_.begin(), left_.end(), pair.first) ||
           std::binary_search(left_.begin(), left_.end(), pair.second);
}

void ContactTracker::DropForgottenPairs() {
    if (left_.empty()) return;
    std::sort(left_.begin(), left_.end());
    std::erase_if(touching_, [this](const Pair& p) { return Forgotten(p); });
    // The touching pairs are no longer all that Bullet found at the last step.
    foundBefore_.clear();
}

size_t ContactTracker::TouchingPairCount() const {
    size_t count = 0;
    for (const Pair& pair : touching_)
        if (std::find(left_.begin(), left_.end(), pair.first) == left_.end() &&
            std::find(left_.begin(), left_.end(), pair.second) == left_.end())
            ++count;
    return count;
}

void ContactTracker::Collect(btDispatcher& dispatcher) {
    found_.clear();
    const int manifolds = dispatcher.getNumManifolds();
    for (int i = 0; i < manifolds; ++i) {
        const btPersistentManifold* manifold = dispatcher.getManifoldByIndexInternal(i);
        Collider* a = ColliderOf(manifold->getBody0());
        Collider* b = ColliderOf(manifold->getBody1());
        if (!a || !b || a == b) continue;
        // Pairs that nobody hears of are not kept at all, nor their points looked at: at a
        // thousand balls they are thousands (ball on ball, ball on floor) against the dozens
        // that pass a gate.
        if (!a->GetObject().HearsContacts() && !b->GetObject().HearsContacts()) continue;
        if (!Touches(*manifold)) continue;
        if (b->BuildSerial() < a->BuildSerial()) std::swap(a, b);
        found_.push_back({a->BuildSerial(), b->BuildSerial(), a, b});
    }
    // Bullet keeps its manifolds in one order while nothing begins or ends: then the pairs
    // are the ones that touched at the last step, already in order.
    const auto same = [](const Pair& x, const Pair& y) {
        return x.first == y.first && x.second == y.second;
    };
    if (std::equal(found_.begin(), found_.end(), foundBefore_.begin(), foundBefore_.end(), same)) {
        current_ = touching_;
        return;
    }
    foundBefore_ = found_;
    current_ = found_;
    std::sort(current_.begin(), current_.end(), [](const Pair& x, const Pair& y) {
        return Before(x.first, x.second, y.first, y.second);
    });
    // Compound shapes can give one pair several manifolds; it is still one contact.
    current_.erase(std::unique(current_.begin(), current_.end(),
                               [](const Pair& x, const Pair& y) {
                                   return x.first == y.first && x.second == y.second;
                               }),
                   current_.end());
}

bool ContactTracker::Stays(const engine::Ref<Collider>& collider) const {
    return collider && collider->InWorld() &&
           std::find(left_.begin(), left_.end(), collider->BuildSerial()) == left_.end();
}

bool ContactTracker::DeliverSide(const engine::Ref<Collider>& self,
                                 const engine::Ref<Collider>& other, bool trigger) {
    auto bothStay = [&] { return Stays(self) && Stays(other); };
    if (!bothStay()) return false;
    if (!self->GetObject().HearsContacts()) return true;
    engine::SceneObject& selfObject = self->GetObject();
    engine::SceneObject& otherObject = other->GetObject();
    // The buffer is taken for the call and handed back after, so a call that steps the world
    // again gets a buffer of its own.
    std::vector<engine::Ref<engine::Behaviour>> listeners = std::move(listeners_);
    listeners.clear();
    for (const auto& component : selfObject.Components()) listeners.emplace_back(component.get());
    bool stays = true;
    for (const auto& listener : listeners) {
        if (!bothStay()) {
            stays = false;
            break;
        }
        engine::Behaviour* behaviour = listener.Get();
        if (!behaviour) continue;
        if (trigger) {
            behaviour->DeliverTriggerEntry(otherObject);
        } else {
            behaviour->DeliverCollisionBegin(otherObject);
        }
    }
    listeners.clear();
    listeners_ = std::move(listeners);
    return stays && bothStay();
}

void ContactTracker::Deliver(const std::vector<Pair>& entered) {
    // Handles first: a call may deactivate or destroy any object of the snapshot.
    std::vector<ColliderPair> pairs = std::move(delivering_);
    pairs.clear();
    for (const Pair& pair : entered) pairs.emplace_back(pair.a, pair.b);
    for (const auto& [a, b] : pairs) {
        if (!a || !b) continue;
        const bool trigger = a->IsTrigger() || b->IsTrigger();
        if (DeliverSide(a, b, trigger)) DeliverSide(b, a, trigger);
    }
    pairs.clear();
    delivering_ = std::move(pairs);
}

void ContactTracker::Forget(uint64_t serial) {
    // Remembered for the rest of this step's calls, even should the collider rejoin meanwhile;
    // its pairs are dropped from the touching ones at the next step, before they are compared.
    left_.push_back(serial);
}

}  // namespace physics
