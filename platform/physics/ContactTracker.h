#pragma once

#include <cstddef>
#include <cstdint>
#include <utility>
#include <vector>

#include "platform/core/Ref.h"

class btDispatcher;

namespace engine {
class Behaviour;
}

namespace physics {

class Collider;

// Turns the touching pairs of each world step into calls on the behaviours of both objects:
// a pair that touches now and did not touch at the previous step is new, and a new pair with a
// trigger in it makes trigger-entry calls, any other new pair collision-begin calls.
//
// A pair counts as touching only when one of its contact points lies at a distance of 0 or
// less: Bullet keeps points a little apart that do not touch yet, and the bounding boxes of
// tilted volumes overlap long before the shapes do. Only pairs with an object on which a
// behaviour hears of contacts (SceneObject::HearsContacts) are followed, and their calls go to
// those objects alone: a ball meeting a floor, a wall or another ball costs nothing here. A
// behaviour added to an object already touching another hears of that contact as beginning at
// the next step (the game adds none after building a scene).
//
// Order: new pairs go out sorted by the build serials of their colliders (the earlier-built
// collider of each pair first, then the other), and within a pair the earlier-built object's
// behaviours are called first, in their order on the object. The pairs are collected before
// any call, and a call that removes a collider from the world (by destroying or deactivating
// its object) drops every remaining call of that collider's pairs in this step.
class ContactTracker {
public:
    void AfterStep(btDispatcher& dispatcher);
    // A collider left the world: meeting it again later is a new contact.
    void Forget(uint64_t serial);

    [[nodiscard]] size_t TouchingPairCount() const;

private:
    struct Pair {
        uint64_t first;
        uint64_t second;
        Collider* a;
        Collider* b;
    };

    using ColliderPair = std::pair<engine::Ref<Collider>, engine::Ref<Collider>>;

    // Drops the pairs of the colliders that left the world since the last step.
    void DropForgottenPairs();
    [[nodiscard]] bool Forgotten(const Pair& pair) const;
    void Collect(btDispatcher& dispatcher);
    void Deliver(const std::vector<Pair>& entered);
    // One side of a new pair: every behaviour of `self`'s object hears of `other`'s object while
    // both colliders stay. False once one of them has left the world in this step.
    bool DeliverSide(const engine::Ref<Collider>& self, const engine::Ref<Collider>& other,
                     bool trigger);
    [[nodiscard]] bool Stays(const engine::Ref<Collider>& collider) const;

    // The pairs that touched at the last step. Only their serials are read: a collider that
    // has left since may be gone already.
    std::vector<Pair> touching_;
    // Reused every step, so a step allocates nothing once the scene has settled, nor a step in
    // which contacts begin once as many have begun before.
    std::vector<Pair> current_;
    // This step's pairs and the last step's, as Bullet listed them.
    std::vector<Pair> found_;
    std::vector<Pair> foundBefore_;
    std::vector<Pair> entered_;
    std::vector<ColliderPair> delivering_;
    std::vector<engine::Ref<engine::Behaviour>> listeners_;
    // Colliders that left the world since this step's calls began. Their pairs stay in
    // `touching_` until the next step drops them all in one pass: one sweep however many
    // leave, where dropping them one by one costs a sweep each (a race's end removes every ball).
    std::vector<uint64_t> left_;
};

}  // namespace physics
