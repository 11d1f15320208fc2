/*
 * Casts rays into small scenes to check what a ray reports and that casting leaves the simulation
 * alone. One test lines up a trigger, a ball and a wall along x, then deactivates the ball to
 * expose the wall. The other runs one scene twice, without and then with casts, and compares the
 * ball's final positions.
 */
#include <gtest/gtest.h>

#include "physics/PhysicsFixture.h"
#include "platform/physics/Collider.h"

namespace {

using RayCast = PhysicsFixture;

// Null when the ray meets nothing before x = reach, so check before dereferencing.
const physics::Collider* HitAlongX(const physics::PhysicsWorld& world, float reach = 20.0f) {
    const auto hit = world.CastRay(glm::vec3(0.0f), glm::vec3(reach, 0.0f, 0.0f));
    return hit ? hit->collider : nullptr;
}

}  // namespace

TEST_F(RayCast, MeetsTheNearestSolidColliderPassingThroughTriggersAndWhatLeftTheWorld) {
    Box("checkpoint", {2.0f, 0.0f, 0.0f}, {0.5f, 2.0f, 2.0f}, true);
    engine::SceneObject& ball = Ball("ball", {5.0f, 0.0f, 0.0f});
    engine::SceneObject& wall = Box("wall", {8.0f, 0.0f, 0.0f}, {0.5f, 2.0f, 2.0f}, false);

    const auto hit = world.CastRay(glm::vec3(0.0f), glm::vec3(20.0f, 0.0f, 0.0f));
    ASSERT_TRUE(hit);
    EXPECT_EQ(&hit->collider->GetObject(), &ball);
    EXPECT_NEAR(hit->point.x, 4.5f, 1e-4f);

    // Gone from the world at once, though Bullet lets it go only at the next step.
    ball.SetActive(false);
    ASSERT_NE(HitAlongX(world), nullptr);
    EXPECT_EQ(&HitAlongX(world)->GetObject(), &wall);
    // The wall's near face is at 8 - 0.5 = 7.5, beyond this ray's end at 7.
    EXPECT_EQ(HitAlongX(world, 7.0f), nullptr) << "short of the wall";
}

// Looking into the world between steps leaves the race as it was, bit for bit.
TEST(RayCastLook, ChangesNothingOfTheSimulation) {
    glm::vec3 ends[2];
    for (int looking = 0; looking < 2; ++looking) {
        // A fresh engine per run, so nothing carries over into the second.
        TestEngine t;
        physics::PhysicsWorld& world = physics::PhysicsWorld::Install(t.engine);
        t.engine.CreateObject("floor").AddComponent<physics::BoxCollider>(glm::vec3(10, 0.5f, 10),
                                                                          false);
        engine::SceneObject& ball = t.engine.CreateObject("ball");
        ball.GetTransform().SetLocalPosition({0.3f, 3.0f, 0.1f});
        ball.AddComponent<physics::RigidBody>(physics::RigidBody::Settings{.radius = 0.5f});
        for (int frame = 0; frame < 120; ++frame) {
            // Passes about 0.32 from the ball's starting centre, inside its 0.5 radius, so the ray
            // crosses the ball too.
            if (looking) (void)world.CastRay({0.0f, 10.0f, 0.0f}, {0.0f, -10.0f, 0.0f});
            t.runner.StepFrame();
        }
        ends[looking] = ball.GetTransform().WorldPosition();
    }
    EXPECT_EQ(ends[0], ends[1]);
}
