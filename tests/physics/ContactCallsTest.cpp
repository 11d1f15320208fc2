#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <glm/gtc/quaternion.hpp>
#include <string>
#include <vector>

#include "physics/PhysicsFixture.h"
#include "platform/physics/MeshCollider.h"

using ::testing::ElementsAre;

namespace {

using ContactCalls = PhysicsFixture;

TEST_F(ContactCalls, TriggerEntryReachesBothObjectsOncePerEntry) {
    Box("zone", glm::vec3(0.0f), glm::vec3(1.0f), true);
    engine::SceneObject& ball = Ball("ball", glm::vec3(-3.0f, 0.0f, 0.0f));
    Body(ball).SetVelocity(glm::vec3(2.0f, 0.0f, 0.0f));

    // Through the zone and out: the ball is wholly inside for a while and does not re-enter.
    t.runner.StepSeconds(2.5);
    EXPECT_THAT(*journal, ElementsAre("zone trigger ball", "ball trigger zone"));
    EXPECT_GT(ball.GetTransform().LocalPosition().x, 1.5f) << "a trigger gives no contact response";

    Body(ball).SetVelocity(glm::vec3(-2.0f, 0.0f, 0.0f));
    t.runner.StepSeconds(1.0);
    EXPECT_EQ(std::count(journal->begin(), journal->end(), "ball trigger zone"), 2);
}

TEST_F(ContactCalls, TiltedTriggerCountsOnlyWhenTheShapesTouch) {
    // A thin slab at 45 degrees: its bounding box reaches far beyond the slab itself.
    Box("slab", glm::vec3(0.0f), glm::vec3(3.0f, 0.1f, 1.0f), true,
        glm::angleAxis(glm::radians(45.0f), glm::vec3(0, 0, 1)));
    engine::SceneObject& ball = Ball("ball", glm::vec3(-1.5f, 1.5f, 0.0f), 0.3f);

    t.runner.StepSeconds(0.5);
    EXPECT_TRUE(journal->empty()) << "inside the slab's bounding box, clear of the slab";

    Body(ball).SetVelocity(glm::vec3(2.0f, -2.0f, 0.0f));
    t.runner.StepSeconds(1.5);
    EXPECT_THAT(*journal, ElementsAre("slab trigger ball", "ball trigger slab"));
}

TEST_F(ContactCalls, ShapesAHairApartHaveNotMetYet) {
    // Bullet already keeps a contact point for shapes this close; it lies at a positive distance.
    Box("zone", glm::vec3(0.0f), glm::vec3(1.0f), true);
    engine::SceneObject& ball = Ball("ball", glm::vec3(0.0f, 1.51f, 0.0f));
    t.runner.StepSeconds(0.5);
    EXPECT_TRUE(journal->empty());

    Body(ball).SetVelocity(glm::vec3(0.0f, -1.0f, 0.0f));
    t.runner.StepSeconds(0.1);
    EXPECT_THAT(*journal, ElementsAre("zone trigger ball", "ball trigger zone"));
}

TEST_F(ContactCalls, CollisionBeginComesOncePerNewContact) {
    world.SetGravity(glm::vec3(0.0f, -10.0f, 0.0f));
    Box("floor", glm::vec3(0.0f, -0.5f, 0.0f), glm::vec3(5.0f, 0.5f, 5.0f), false);
    engine::SceneObject& ball = Ball("ball", glm::vec3(0.0f, 2.0f, 0.0f));

    t.runner.StepSeconds(2.0);
    EXPECT_THAT(*journal, ElementsAre("floor collision ball", "ball collision floor"))
        << "resting is one contact";
    EXPECT_NEAR(ball.GetTransform().WorldPosition().y, 0.5f, 0.05f);
}

// Two balls reach a wall in the same step; the order of the calls is the order of building.
struct BuildOrderCase {
    bool leftFirst;
    std::vector<std::string> expected;
};

class ContactOrder : public PhysicsFixture, public ::testing::WithParamInterface<BuildOrderCase> {};

TEST_P(ContactOrder, FollowsTheOrderInWhichTheObjectsWereBuilt) {
    Box("wall", glm::vec3(0.0f, 0.0f, 0.0f), glm::vec3(4.0f, 1.0f, 0.25f), false);
    auto launch = [&](const std::string& name, float x) {
        Body(Ball(name, glm::vec3(x, 0.0f, -3.0f))).SetVelocity(glm::vec3(0.0f, 0.0f, 4.0f));
    };
    if (GetParam().leftFirst) {
        launch("left", -1.5f);
        launch("right", 1.5f);
    } else {
        launch("right", 1.5f);
        launch("left", -1.5f);
    }
    ASSERT_TRUE(t.runner.StepUntil([&] { return !journal->empty(); }, 2.0));
    EXPECT_EQ(journal->size(), 4u) << "both contacts begin in one step";
    EXPECT_EQ(*journal, GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(
    BothWays, ContactOrder,
    ::testing::Values(BuildOrderCase{true,
                                     {"wall collision left", "left collision wall",
                                      "wall collision right", "right collision wall"}},
                      BuildOrderCase{false,
                                     {"wall collision right", "right collision wall",
                                      "wall collision left", "left collision wall"}}));

// Takes the first ball it hears of out of the world, the way the finish line or the lava does.
class Remover : public engine::Behaviour {
public:
    explicit Remover(bool destroy) : destroy_(destroy) {}

protected:
    void OnCollisionBegin(engine::SceneObject& other) override {
        if (done_) return;
        done_ = true;
        if (destroy_) {
            GetEngine().Destroy(other);
        } else {
            other.SetActive(false);
        }
    }

private:
    bool destroy_;
    bool done_ = false;
};

class RemovalDuringDelivery : public PhysicsFixture, public ::testing::WithParamInterface<bool> {};

TEST_P(RemovalDuringDelivery, DropsEveryFurtherCallOfTheRemovedObject) {
    engine::SceneObject& wall = t.engine.CreateObject("wall");
    wall.AddComponent<physics::BoxCollider>(glm::vec3(4.0f, 1.0f, 0.25f));
    wall.AddComponent<Remover>(GetParam());
    wall.AddComponent<ContactJournal>(journal);
    Body(Ball("first", glm::vec3(-1.5f, 0.0f, -3.0f))).SetVelocity(glm::vec3(0.0f, 0.0f, 4.0f));
    Body(Ball("second", glm::vec3(1.5f, 0.0f, -3.0f))).SetVelocity(glm::vec3(0.0f, 0.0f, 4.0f));

    ASSERT_TRUE(t.runner.StepUntil([&] { return !journal->empty(); }, 2.0));
    t.runner.StepSeconds(0.5);
    // "first" left the world inside the wall's first call: neither the wall's later behaviour
    // nor "first" itself heard of that contact; the other pair went on as usual.
    EXPECT_THAT(*journal, ElementsAre("wall collision second", "second collision wall"));
    EXPECT_EQ(world.ColliderCount(), 2u);
}

INSTANTIATE_TEST_SUITE_P(DestroyOrDeactivate, RemovalDuringDelivery, ::testing::Bool());

TEST_F(ContactCalls, BodyThatJoinsInsideATriggerGetsOneEntryAtItsFirstStep) {
    // The zone sits under a moved parent: it stands where its world pose puts it.
    engine::SceneObject& holder = t.engine.CreateObject("holder");
    holder.GetTransform().SetLocalPosition(glm::vec3(10.0f, 0.0f, 0.0f));
    engine::SceneObject& zone = t.engine.CreateObject("zone", &holder);
    zone.AddComponent<physics::BoxCollider>(glm::vec3(2.0f), true);
    zone.AddComponent<ContactJournal>(journal);
    engine::SceneObject& ball = Ball("ball", glm::vec3(10.0f, 0.0f, 0.0f));

    t.runner.StepFrames(2);  // the first frame runs no physics step yet, the second one does
    EXPECT_THAT(*journal, ElementsAre("zone trigger ball", "ball trigger zone"));
    t.runner.StepSeconds(1.0);
    EXPECT_EQ(journal->size(), 2u);

    // Rejoining is joining again.
    ball.SetActive(false);
    t.runner.StepFrame();
    ball.SetActive(true);
    t.runner.StepSeconds(0.1);
    EXPECT_EQ(journal->size(), 4u);
}

TEST_F(ContactCalls, LeavingAndRejoiningBetweenTwoStepsIsANewContact) {
    world.SetGravity(glm::vec3(0.0f, -10.0f, 0.0f));
    Box("floor", glm::vec3(0.0f, -0.5f, 0.0f), glm::vec3(5.0f, 0.5f, 5.0f), false);
    engine::SceneObject& ball = Ball("ball", glm::vec3(0.0f, 1.0f, 0.0f));
    t.runner.StepSeconds(1.0);
    ASSERT_EQ(journal->size(), 2u);
    EXPECT_EQ(world.TouchingPairCount(), 1u);

    ball.SetActive(false);
    EXPECT_EQ(world.TouchingPairCount(), 0u) << "the pair left with the ball";
    ball.SetActive(true);  // back before the next step
    t.runner.StepSeconds(0.1);
    EXPECT_THAT(*journal, ElementsAre("floor collision ball", "ball collision floor",
                                      "floor collision ball", "ball collision floor"));

    // Back in the world, the ball's object still follows its body.
    Body(ball).SetVelocity(glm::vec3(2.0f, 0.0f, 0.0f));
    t.runner.StepSeconds(0.5);
    EXPECT_GT(ball.GetTransform().WorldPosition().x, 0.5f);
}

// A contact reaches the object that hears of contacts though the other has nothing that does:
// a bare floor still tells a listening ball, and a bare ball a listening zone.
TEST_F(ContactCalls, ReachTheSideThatHearsOfThemWhenTheOtherHasNothingThatDoes) {
    world.SetGravity(glm::vec3(0.0f, -10.0f, 0.0f));
    engine::SceneObject& floor = t.engine.CreateObject("floor");
    floor.GetTransform().SetLocalPosition(glm::vec3(0.0f, -0.5f, 0.0f));
    floor.AddComponent<physics::BoxCollider>(glm::vec3(5.0f, 0.5f, 5.0f));
    Ball("ball", glm::vec3(-2.0f, 1.0f, 0.0f));
    Box("zone", glm::vec3(2.0f, 1.0f, 0.0f), glm::vec3(0.6f), true);
    engine::SceneObject& bare = t.engine.CreateObject("bare");
    bare.GetTransform().SetLocalPosition(glm::vec3(2.0f, 3.0f, 0.0f));
    bare.AddComponent<physics::RigidBody>();
    t.runner.StepSeconds(1.0);
    EXPECT_THAT(*journal, ElementsAre("ball collision floor", "zone trigger bare"));
}

// In the step where one pair stops touching another starts, though as many pairs touch as
// before: the one that starts is new.
TEST_F(ContactCalls, APairThatBeginsAsAnotherEndsIsNew) {
    Box("first", glm::vec3(0.0f), glm::vec3(1.0f), true);
    Box("second", glm::vec3(10.0f, 0.0f, 0.0f), glm::vec3(1.0f), true);
    engine::SceneObject& leaving = Ball("leaving", glm::vec3(0.55f, 0.0f, 0.0f));
    engine::SceneObject& coming = Ball("coming", glm::vec3(7.55f, 0.0f, 0.0f));
    t.runner.StepFrame();
    journal->clear();
    // A unit a step: the one leaves the first zone as the other reaches the second.
    Body(leaving).SetVelocity(glm::vec3(50.0f, 0.0f, 0.0f));
    Body(coming).SetVelocity(glm::vec3(50.0f, 0.0f, 0.0f));
    world.Step(0.02f);
    EXPECT_THAT(*journal, ElementsAre("first trigger leaving", "leaving trigger first"));
    EXPECT_EQ(world.TouchingPairCount(), 1u);
    journal->clear();
    world.Step(0.02f);
    EXPECT_EQ(world.TouchingPairCount(), 1u);
    EXPECT_THAT(*journal, ElementsAre("second trigger coming", "coming trigger second"));
}

TEST_F(ContactCalls, TriangleMeshHoldsABallAndReportsTheContact) {
    world.SetGravity(glm::vec3(0.0f, -10.0f, 0.0f));
    engine::SceneObject& ground = t.engine.CreateObject("ground");
    ground.AddComponent<physics::MeshCollider>(
        std::vector<glm::vec3>{{-5, 0, -5}, {5, 0, -5}, {5, 0, 5}, {-5, 0, 5}},
        std::vector<uint32_t>{0, 2, 1, 0, 3, 2});
    ground.AddComponent<ContactJournal>(journal);
    engine::SceneObject& ball = Ball("ball", glm::vec3(0.0f, 2.0f, 0.0f));

    t.runner.StepSeconds(2.0);
    EXPECT_NEAR(ball.GetTransform().WorldPosition().y, 0.5f, 0.05f);
    EXPECT_THAT(*journal, ElementsAre("ground collision ball", "ball collision ground"));
}

}  // namespace
