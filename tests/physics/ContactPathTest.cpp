#include <BulletCollision/CollisionShapes/btTriangleMesh.h>
#include <btBulletDynamicsCommon.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <glm/geometric.hpp>
#include <glm/gtc/quaternion.hpp>
#include <memory>
#include <string>
#include <vector>

#include "platform/physics/BoxCollider.h"
#include "platform/physics/BulletSimulation.h"
#include "platform/physics/CylinderCollider.h"
#include "platform/physics/MeshCollider.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/RigidBody.h"
#include "support/TestEngine.h"

// The closed-form contact tests against Bullet's general path, which they replace: the same
// contact (normal, distance, point) for a ball against each face, edge and corner of a box, a
// cylinder and a triangle mesh, from either side of the pair, and the same motion of a ball
// resting on, rolling over and running into them.

namespace {

using physics::ContactPath;

enum class Shape { Box, Cylinder, Mesh };

// A tent of four triangles: two slopes meeting in a ridge along z at x = 0, y = 1, with their
// feet at x = -2 and x = 2, y = 0, from z = -2 to z = 2.
std::unique_ptr<btTriangleMesh> Tent() {
    auto mesh = std::make_unique<btTriangleMesh>();
    const btVector3 footLeft0(-2, 0, -2), footLeft1(-2, 0, 2), ridge0(0, 1, -2), ridge1(0, 1, 2),
        footRight0(2, 0, -2), footRight1(2, 0, 2);
    mesh->addTriangle(footLeft0, ridge1, footLeft1);
    mesh->addTriangle(footLeft0, ridge0, ridge1);
    mesh->addTriangle(ridge0, footRight1, ridge1);
    mesh->addTriangle(ridge0, footRight0, footRight1);
    return mesh;
}

struct Contact {
    btVector3 normal;  // from the shape towards the ball
    btScalar distance;
    btVector3 point;  // on the shape
};

// The contacts Bullet finds for a ball of radius 0.5 at `centre` against the shape, standing at
// a turned pose, on one path; `ballFirst` decides which of the two joins the world first, and
// so which side of the pair the ball is on.
std::vector<Contact> ContactsOf(ContactPath path, Shape kind, const btVector3& centre,
                                bool ballFirst) {
    physics::bullet::Simulation simulation(path);
    std::unique_ptr<btTriangleMesh> triangles;
    std::unique_ptr<btCollisionShape> shape;
    switch (kind) {
        case Shape::Box:
            shape = std::make_unique<btBoxShape>(btVector3(2.0f, 0.5f, 1.5f));
            break;
        case Shape::Cylinder:
            shape = std::make_unique<btCylinderShape>(btVector3(0.6f, 0.75f, 0.6f));
            break;
        case Shape::Mesh:
            triangles = Tent();
            shape = std::make_unique<btBvhTriangleMeshShape>(triangles.get(), true);
            break;
    }
    const btTransform pose(btQuaternion(btVector3(0.3f, 1.0f, 0.2f).normalized(), 0.6f),
                           btVector3(1.0f, -0.5f, 2.0f));
    btCollisionObject solid;
    solid.setCollisionShape(shape.get());
    solid.setWorldTransform(pose);
    btSphereShape sphere(0.5f);
    btCollisionObject ball;
    ball.setCollisionShape(&sphere);
    ball.setWorldTransform(btTransform(btQuaternion::getIdentity(), pose(centre)));
    ball.setCollisionFlags(0);  // a moving body, so that the pair is looked at
    btCollisionObject* order[2] = {&solid, &ball};
    if (ballFirst) std::swap(order[0], order[1]);
    for (btCollisionObject* object : order) {
        if (object == &ball) {
            simulation.world.addCollisionObject(object, btBroadphaseProxy::DefaultFilter,
                                                btBroadphaseProxy::AllFilter);
        } else {
            simulation.world.addCollisionObject(object);
        }
    }
    simulation.world.performDiscreteCollisionDetection();

    std::vector<Contact> contacts;
    for (int m = 0; m < simulation.dispatcher.getNumManifolds(); ++m) {
        const btPersistentManifold* manifold = simulation.dispatcher.getManifoldByIndexInternal(m);
        const bool ballIsA = manifold->getBody0() == &ball;
        for (int c = 0; c < manifold->getNumContacts(); ++c) {
            const btManifoldPoint& point = manifold->getContactPoint(c);
            // Into the shape's frame, so that every case reads alike.
            const btVector3 normal = point.m_normalWorldOnB * (ballIsA ? 1.0f : -1.0f);
            const btVector3 onShape =
                ballIsA ? point.getPositionWorldOnB() : point.getPositionWorldOnA();
            contacts.push_back({pose.getBasis().transpose() * normal, point.getDistance(),
                                pose.invXform(onShape)});
        }
    }
    for (btCollisionObject* object : order) simulation.world.removeCollisionObject(object);
    std::sort(contacts.begin(), contacts.end(),
              [](const Contact& a, const Contact& b) { return a.distance < b.distance; });
    return contacts;
}

struct ContactCase {
    std::string name;
    Shape shape;
    btVector3 centre;  // in the shape's frame
};

class ClosedFormContact : public ::testing::TestWithParam<ContactCase> {};

TEST_P(ClosedFormContact, FindsWhatTheGeneralPathFinds) {
    const ContactCase& c = GetParam();
    SCOPED_TRACE(c.name);
    for (bool ballFirst : {false, true}) {
        SCOPED_TRACE(ballFirst ? "the ball joins first" : "the shape joins first");
        const std::vector<Contact> general =
            ContactsOf(ContactPath::General, c.shape, c.centre, ballFirst);
        const std::vector<Contact> closed =
            ContactsOf(ContactPath::Analytic, c.shape, c.centre, ballFirst);
        ASSERT_FALSE(general.empty()) << "the case touches";
        ASSERT_EQ(closed.size(), general.size());
        for (size_t i = 0; i < general.size(); ++i) {
            EXPECT_NEAR(closed[i].distance, general[i].distance, 2e-3f);
            // The general test iterates to a round shape's contact, to a tenth of a degree at
            // its surface and to a degree or so from deep inside it.
            EXPECT_GT(closed[i].normal.dot(general[i].normal), std::cos(glm::radians(2.0f)));
            EXPECT_LT((closed[i].point - general[i].point).length(), 0.01f);
        }
    }
}

// A box of half size 2, 0.5, 1.5; a cylinder of radius 0.6 and half height 0.75; the tent.
// Touching cases lie a hair inside (-0.01) or outside (+0.01) contact, deep ones well in.
INSTANTIATE_TEST_SUITE_P(
    Shapes, ClosedFormContact,
    ::testing::Values(
        ContactCase{"box top face", Shape::Box, {0.7f, 0.99f, -0.4f}},
        ContactCase{"box top face, a hair apart", Shape::Box, {0.7f, 1.01f, -0.4f}},
        ContactCase{"box side face", Shape::Box, {-2.48f, 0.1f, 0.9f}},
        ContactCase{"box end face", Shape::Box, {1.2f, -0.2f, 1.99f}},
        ContactCase{"box edge", Shape::Box, {2.3f, 0.8f, 0.2f}},
        ContactCase{"box corner", Shape::Box, {2.27f, -0.77f, 1.77f}},
        ContactCase{"box, centre inside", Shape::Box, {1.0f, 0.3f, 0.5f}},
        ContactCase{"cylinder side", Shape::Cylinder, {0.8f, 0.2f, 0.6f}},
        ContactCase{"cylinder top", Shape::Cylinder, {0.2f, 1.24f, -0.3f}},
        ContactCase{"cylinder bottom", Shape::Cylinder, {-0.1f, -1.26f, 0.1f}},
        ContactCase{"cylinder rim", Shape::Cylinder, {0.75f, 1.1f, 0.0f}},
        ContactCase{"cylinder, centre inside near the side", Shape::Cylinder, {0.0f, 0.1f, 0.45f}},
        ContactCase{"cylinder, centre inside near the top", Shape::Cylinder, {0.1f, 0.6f, 0.0f}},
        ContactCase{"tent slope", Shape::Mesh, {-1.2f, 0.85f, 0.5f}},
        ContactCase{"tent ridge", Shape::Mesh, {0.0f, 1.49f, -0.3f}},
        ContactCase{"tent foot", Shape::Mesh, {2.3f, -0.3f, 0.7f}},
        ContactCase{"tent end", Shape::Mesh, {-1.15f, 0.8f, 2.34f}},
        ContactCase{"tent corner", Shape::Mesh, {2.2f, 0.2f, 2.2f}},
        ContactCase{"tent, under a slope", Shape::Mesh, {1.0f, 0.2f, -1.0f}}),
    [](const ::testing::TestParamInfo<ContactCase>& info) { return std::to_string(info.index); });

// A smoothed mesh's contacts with the edges between its triangles are turned to the faces'
// direction, on either path: a ball pressed onto a flat quad of two triangles, its centre over
// one of them a hair from their shared diagonal, is held straight up, and not also pushed off
// the diagonal as by a ridge.
TEST(SmoothedMesh, TurnsAContactWithAnInnerEdgeToTheFace) {
    for (ContactPath path : {ContactPath::General, ContactPath::Analytic}) {
        for (auto edges :
             {physics::MeshCollider::Edges::Smoothed, physics::MeshCollider::Edges::AsTheyAre}) {
            const bool smoothed = edges == physics::MeshCollider::Edges::Smoothed;
            SCOPED_TRACE(std::string(path == ContactPath::General ? "general" : "closed form") +
                         (smoothed ? ", smoothed" : ", as they are"));
            physics::MeshCollider quad({{-2, 0, -2}, {2, 0, -2}, {2, 0, 2}, {-2, 0, 2}},
                                       {0, 2, 1, 0, 3, 2}, edges);
            physics::bullet::Simulation simulation(path);
            btSphereShape sphere(0.5f);
            btCollisionObject ball;
            ball.setCollisionShape(&sphere);
            ball.setCollisionFlags(0);
            // Over the triangle 0, 3, 2, 0.05 from the diagonal from corner 0 to corner 2.
            const btVector3 offDiagonal = btVector3(-1.0f, 0.0f, 1.0f).normalized() * 0.05f;
            ball.setWorldTransform(btTransform(btQuaternion::getIdentity(),
                                               btVector3(0.3f, 0.497f, 0.3f) + offDiagonal));
            simulation.world.addCollisionObject(&quad.BulletObject());
            simulation.world.addCollisionObject(&ball, btBroadphaseProxy::DefaultFilter,
                                                btBroadphaseProxy::AllFilter);
            simulation.world.performDiscreteCollisionDetection();
            float leastUpright = 1.0f;
            int contacts = 0;
            for (int m = 0; m < simulation.dispatcher.getNumManifolds(); ++m) {
                const btPersistentManifold* manifold =
                    simulation.dispatcher.getManifoldByIndexInternal(m);
                for (int c = 0; c < manifold->getNumContacts(); ++c, ++contacts)
                    leastUpright = std::min(
                        leastUpright, std::abs(manifold->getContactPoint(c).m_normalWorldOnB.y()));
            }
            simulation.world.removeCollisionObject(&ball);
            simulation.world.removeCollisionObject(&quad.BulletObject());
            EXPECT_EQ(contacts, 2) << "the face under the ball, and the diagonal beside it";
            if (smoothed) {
                EXPECT_GT(leastUpright, 0.9999f);
            } else {
                EXPECT_LT(leastUpright, 0.999f) << "the diagonal pushes aside";
            }
        }
    }
}

// The look-ahead for fast bodies is left out only while no body asks for it: a small fast ball
// that asks is stopped by a thin wall it would otherwise pass through in a step, on both paths.
TEST(LookAhead, StillStopsABodyThatAsksForIt) {
    for (ContactPath path : {ContactPath::General, ContactPath::Analytic}) {
        for (bool asks : {true, false}) {
            SCOPED_TRACE(std::string(path == ContactPath::General ? "general" : "closed form") +
                         (asks ? ", asking" : ", not asking"));
            physics::bullet::Simulation simulation(path);
            simulation.world.setGravity(btVector3(0, 0, 0));
            btBoxShape thin(btVector3(2.0f, 2.0f, 0.05f));
            btCollisionObject wall;
            wall.setCollisionShape(&thin);
            simulation.world.addCollisionObject(&wall);
            btSphereShape sphere(0.1f);
            btRigidBody::btRigidBodyConstructionInfo info(1.0f, nullptr, &sphere);
            info.m_startWorldTransform.setOrigin(btVector3(0.0f, 0.0f, -2.0f));
            btRigidBody ball(info);
            ball.setActivationState(DISABLE_DEACTIVATION);
            ball.setLinearVelocity(btVector3(0.0f, 0.0f, 200.0f));
            if (asks) {
                ball.setCcdMotionThreshold(0.05f);
                ball.setCcdSweptSphereRadius(0.1f);
            }
            simulation.world.addRigidBody(&ball);
            for (int step = 0; step < 3; ++step) simulation.world.stepSimulation(0.02f, 0);
            const float z = ball.getWorldTransform().getOrigin().z();
            simulation.world.removeRigidBody(&ball);
            simulation.world.removeCollisionObject(&wall);
            if (asks) {
                EXPECT_LT(z, 0.0f) << "held on the near side";
            } else {
                EXPECT_GT(z, 1.0f) << "a step carries it through";
            }
        }
    }
}

// The same scenes stepped on both paths, through the physics layer: a ball dropped onto a
// floor comes to rest on it; one rolls down a tilted box, off its edge and onto the floor below;
// one runs into a post off its middle and is turned aside; one rolls down a mesh ramp and over
// its crest.
struct Scene {
    std::string name;
    void (*build)(engine::Engine&);
    glm::vec3 ballAt;
    glm::vec3 velocity;
};

engine::SceneObject& Static(engine::Engine& engine, const char* name, const glm::vec3& at,
                            const glm::quat& turn = glm::quat(1, 0, 0, 0)) {
    engine::SceneObject& object = engine.CreateObject(name);
    object.GetTransform().SetLocalPosition(at);
    object.GetTransform().SetLocalRotation(turn);
    return object;
}

const glm::quat kTilt = glm::angleAxis(glm::radians(8.0f), glm::vec3(1, 0, 0));

void TiltedBoxOverAFloor(engine::Engine& engine) {
    Static(engine, "ramp", glm::vec3(0.0f, 2.0f, 0.0f), kTilt)
        .AddComponent<physics::BoxCollider>(glm::vec3(3.0f, 0.25f, 4.0f));
    Static(engine, "floor", glm::vec3(0.0f, -0.5f, 6.0f))
        .AddComponent<physics::BoxCollider>(glm::vec3(6.0f, 0.5f, 8.0f));
}

void PostOnAFloor(engine::Engine& engine) {
    Static(engine, "floor", glm::vec3(0.0f, -0.5f, 0.0f))
        .AddComponent<physics::BoxCollider>(glm::vec3(6.0f, 0.5f, 8.0f));
    Static(engine, "post", glm::vec3(0.0f, 0.75f, 2.0f))
        .AddComponent<physics::CylinderCollider>(0.6f, 0.75f);
}

void MeshCrest(engine::Engine& engine) {
    // Up a gentle slope to a crest, then down a steeper one, each slope two triangles.
    const std::vector<glm::vec3> corners = {{-3, 0, -4},  {3, 0, -4},     {-3, 0.6f, 0},
                                            {3, 0.6f, 0}, {-3, -0.6f, 4}, {3, -0.6f, 4}};
    Static(engine, "crest", glm::vec3(0.0f))
        .AddComponent<physics::MeshCollider>(
            corners, std::vector<uint32_t>{0, 2, 1, 1, 2, 3, 2, 4, 3, 3, 4, 5},
            physics::MeshCollider::Edges::AsTheyAre);
}

struct Path {
    std::vector<glm::vec3> positions;
};

Path Follow(ContactPath contacts, const Scene& scene) {
    TestEngine t;
    physics::PhysicsWorld& world = physics::PhysicsWorld::Install(t.engine, contacts);
    world.SetGravity(glm::vec3(0.0f, -17.5f, 0.0f));
    scene.build(t.engine);
    engine::SceneObject& ball = t.engine.CreateObject("ball");
    ball.GetTransform().SetLocalPosition(scene.ballAt);
    auto& body = ball.AddComponent<physics::RigidBody>(physics::RigidBody::Settings{
        .radius = 0.5f, .mass = 40.0f, .friction = 0.6f, .restitution = 0.1f});
    t.runner.StepFrame();
    body.SetVelocity(scene.velocity);
    Path path;
    for (int step = 0; step < 100; ++step) {
        world.Step(0.02f);
        if (step % 10 == 9) path.positions.push_back(ball.GetTransform().WorldPosition());
    }
    return path;
}

class ClosedFormMotion : public ::testing::TestWithParam<Scene> {};

TEST_P(ClosedFormMotion, FollowsTheGeneralPath) {
    const Scene& scene = GetParam();
    const Path general = Follow(ContactPath::General, scene);
    const Path closed = Follow(ContactPath::Analytic, scene);
    for (size_t i = 0; i < general.positions.size(); ++i)
        EXPECT_LT(glm::distance(closed.positions[i], general.positions[i]), 0.05f)
            << scene.name << " after " << (i + 1) * 0.2f << " s";
}

INSTANTIATE_TEST_SUITE_P(
    Scenes, ClosedFormMotion,
    ::testing::Values(
        Scene{"dropped onto a floor, resting on it", PostOnAFloor, {-3.0f, 1.5f, -2.0f}, {}},
        Scene{"rolling down and off a box",
              TiltedBoxOverAFloor,
              {-1.0f, 2.8f, 1.0f},
              {0.5f, 0.0f, 3.0f}},
        Scene{"running into a post off its middle",
              PostOnAFloor,
              {0.35f, 0.5f, -3.0f},
              {0.0f, 0.0f, 6.0f}},
        Scene{"rolling over a mesh crest", MeshCrest, {0.4f, 0.55f, -3.0f}, {0.2f, 0.0f, 5.0f}}),
    [](const ::testing::TestParamInfo<Scene>& info) { return std::to_string(info.index); });

}  // namespace
