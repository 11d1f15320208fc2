/*
 * Gives the physics tests a small scene kit: an engine with a physics world installed, builders
 * for balls and boxes, and a text record of contacts. Every object built here carries a journal
 * component, and all of them append to one shared vector, so its order is the order in which the
 * contact calls were delivered across objects.
 */
#pragma once

#include <gtest/gtest.h>

#include <glm/gtc/quaternion.hpp>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/Engine.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/RigidBody.h"
#include "support/TestEngine.h"

// Writes every contact call its object gets into a shared journal, as "<object> <kind> <other>".
class ContactJournal : public engine::Behaviour {
public:
    explicit ContactJournal(std::shared_ptr<std::vector<std::string>> journal)
        : journal_(std::move(journal)) {}

protected:
    void OnTriggerEntry(engine::SceneObject& other) override {
        journal_->push_back(GetObject().Name() + " trigger " + other.Name());
    }
    void OnCollisionBegin(engine::SceneObject& other) override {
        journal_->push_back(GetObject().Name() + " collision " + other.Name());
    }

private:
    std::shared_ptr<std::vector<std::string>> journal_;
};

// An engine with a physics world in zero gravity and a journal of contact calls.
struct PhysicsFixture : ::testing::Test {
    PhysicsFixture() : world(physics::PhysicsWorld::Install(t.engine)) {
        world.SetGravity(glm::vec3(0.0f));
    }

    engine::SceneObject& Ball(const std::string& name, const glm::vec3& position,
                              float radius = 0.5f, float mass = 1.0f) {
        engine::SceneObject& o = t.engine.CreateObject(name);
        o.GetTransform().SetLocalPosition(position);
        o.AddComponent<physics::RigidBody>(
            physics::RigidBody::Settings{.radius = radius, .mass = mass});
        o.AddComponent<ContactJournal>(journal);
        return o;
    }
    // The box spans twice halfExtents, so 1.0 gives a side of 2 units. The default rotation is the
    // identity, as glm's constructor takes w first.
    engine::SceneObject& Box(const std::string& name, const glm::vec3& position,
                             const glm::vec3& halfExtents, bool trigger,
                             const glm::quat& rotation = glm::quat(1, 0, 0, 0)) {
        engine::SceneObject& o = t.engine.CreateObject(name);
        o.GetTransform().SetLocalPosition(position);
        o.GetTransform().SetLocalRotation(rotation);
        o.AddComponent<physics::BoxCollider>(halfExtents, trigger);
        o.AddComponent<ContactJournal>(journal);
        return o;
    }
    // The object must own a RigidBody, as those from Ball do; the result is dereferenced
    // unchecked.
    static physics::RigidBody& Body(engine::SceneObject& o) {
        return *o.GetComponent<physics::RigidBody>();
    }

    // Must stay above world: members initialise in declaration order, and world's initialiser
    // installs into t.engine.
    TestEngine t;
    physics::PhysicsWorld& world;
    // The components hold this pointer too, so the vector outlives the fixture's own reference
    // while the engine is torn down.
    std::shared_ptr<std::vector<std::string>> journal =
        std::make_shared<std::vector<std::string>>();
};
