#include <gtest/gtest.h>

#include <algorithm>
#include <glm/vec3.hpp>

#include "physics/PhysicsFixture.h"
#include "platform/physics/CylinderCollider.h"

namespace {

struct SurfaceAndShape : PhysicsFixture {
    SurfaceAndShape() { world.SetGravity(glm::vec3(0.0f, -10.0f, 0.0f)); }

    engine::SceneObject& Post(const glm::vec3& position, float radius, float halfHeight) {
        engine::SceneObject& o = t.engine.CreateObject("post");
        o.GetTransform().SetLocalPosition(position);
        o.AddComponent<physics::CylinderCollider>(radius, halfHeight);
        o.AddComponent<ContactJournal>(journal);
        return o;
    }
};

TEST_F(SurfaceAndShape, CylinderIsRoundWhereABoxWouldHaveACorner) {
    // Over the corner of a box of half size 1, but outside the cylinder of radius 1.
    engine::SceneObject& box = Box("box", glm::vec3(0.0f), glm::vec3(1.0f), false);
    engine::SceneObject& overCorner = Ball("over corner", glm::vec3(1.2f, 3.0f, 1.2f));
    t.runner.StepSeconds(1.0);
    EXPECT_NE(std::find(journal->begin(), journal->end(), "over corner collision box"),
              journal->end())
        << "the box's corner catches it";

    t.engine.Destroy(box);
    t.engine.Destroy(overCorner);
    t.runner.StepFrame();
    journal->clear();
    Post(glm::vec3(0.0f), 1.0f, 1.0f);
    engine::SceneObject& pastRim = Ball("past rim", glm::vec3(1.2f, 3.0f, 1.2f));
    engine::SceneObject& onTop = Ball("on top", glm::vec3(0.0f, 3.0f, 0.0f));
    t.runner.StepSeconds(1.0);
    EXPECT_LT(pastRim.GetTransform().LocalPosition().y, 0.0f) << "it falls past the round rim";
    EXPECT_EQ(std::find(journal->begin(), journal->end(), "past rim collision post"),
              journal->end());
    EXPECT_NEAR(onTop.GetTransform().LocalPosition().y, 1.5f, 0.05f)
        << "it rests on the top face, half height and its radius up";
    EXPECT_NE(std::find(journal->begin(), journal->end(), "on top collision post"), journal->end());
}

struct BounceCase {
    float floorRestitution;
    float speed;
    float tolerance;
};

class SurfaceRestitution : public SurfaceAndShape,
                           public ::testing::WithParamInterface<BounceCase> {};

// A racing ball (restitution 0.1) dropped 2 units under 10 units/s^2 meets the floor at about
// 6.3 units/s. Bullet multiplies the two restitutions (and the solver keeps back a little of
// the rebound), so a plain floor takes the bounce and a bumper of 8 sends the ball back at
// two thirds of its speed.
TEST_P(SurfaceRestitution, MultipliesTheBallsOwn) {
    engine::SceneObject& floor = Box("floor", glm::vec3(0.0f), glm::vec3(5.0f, 0.5f, 5.0f), false);
    floor.GetComponent<physics::BoxCollider>()->SetSurface(
        {.friction = 0.5f, .restitution = GetParam().floorRestitution});
    EXPECT_EQ(floor.GetComponent<physics::BoxCollider>()->GetSurface().restitution,
              GetParam().floorRestitution);
    engine::SceneObject& ball = t.engine.CreateObject("ball");
    ball.GetTransform().SetLocalPosition(glm::vec3(0.0f, 3.0f, 0.0f));
    auto& body = ball.AddComponent<physics::RigidBody>(
        physics::RigidBody::Settings{.radius = 0.5f, .mass = 40.0f, .restitution = 0.1f});
    t.runner.StepFrame();
    float fastestUp = 0.0f;
    for (int step = 0; step < 60; ++step) {
        world.Step(0.02f);
        fastestUp = std::max(fastestUp, body.Velocity().y);
    }
    EXPECT_NEAR(fastestUp, GetParam().speed, GetParam().tolerance);
}

INSTANTIATE_TEST_SUITE_P(Floors, SurfaceRestitution,
                         ::testing::Values(BounceCase{0.0f, 0.0f, 0.2f},
                                           BounceCase{4.0f, 1.7f, 0.3f},
                                           BounceCase{8.0f, 4.2f, 0.3f}));

}  // namespace
