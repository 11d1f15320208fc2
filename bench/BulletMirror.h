#pragma once

#include <BulletCollision/CollisionDispatch/btInternalEdgeUtility.h>
#include <BulletCollision/CollisionShapes/btTriangleInfoMap.h>
#include <btBulletDynamicsCommon.h>

#include <chrono>
#include <cstdint>
#include <cstring>
#include <map>
#include <memory>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "platform/physics/BulletSimulation.h"
#include "platform/physics/PhysicsWorld.h"

// The floor under the game's cost: a bare Bullet world that does what the game's physics world
// asked of Bullet, step by step. A recording pass of the game notes every object that joined
// the world (its shape, pose, surface, filters and, for a body, its mass and motion), every
// group that left, and before every step the gravity and the velocities the game set since the
// last step (the stuck kicks). Replayed on a world set up as the game's (the same contact path
// and tuning), it runs the very same simulation, bit for bit, without the game.

namespace bench {

class BulletRecording final : public physics::BulletWatcher {
public:
    // What was recorded since `first` (an OpCount) belongs to racing frames, or not: the
    // replay's clock counts the joining, leaving and steps of racing frames.
    void MarkSince(size_t first, bool racing) {
        for (size_t i = first; i < ops_.size(); ++i) ops_[i].racing = racing;
    }
    [[nodiscard]] size_t OpCount() const { return ops_.size(); }

    void Joined(const btCollisionObject& object) override {
        Op op;
        op.kind = Op::Kind::Join;
        op.object = nextId_++;
        op.made = std::make_shared<Made>(Copy(object));
        ids_[&object] = op.object;
        if (const btRigidBody* body = btRigidBody::upcast(&object)) bodies_[op.object] = body;
        ops_.push_back(std::move(op));
    }
    void Leaving(const std::vector<const btCollisionObject*>& objects) override {
        Op op;
        op.kind = Op::Kind::Leave;
        for (const btCollisionObject* object : objects) {
            const int id = ids_.at(object);
            op.leaving.push_back(id);
            ids_.erase(object);
            bodies_.erase(id);
            after_.erase(id);
        }
        ops_.push_back(std::move(op));
    }
    void Stepping(const btDiscreteDynamicsWorld& world, float seconds) override {
        Op op;
        op.kind = Op::Kind::Step;
        op.seconds = seconds;
        op.gravity = world.getGravity();
        for (const auto& [id, body] : bodies_) {
            const auto was = after_.find(id);
            const bool moved = was == after_.end() ||
                               !Same(was->second.linear, body->getLinearVelocity()) ||
                               !Same(was->second.angular, body->getAngularVelocity());
            if (moved)
                op.velocities.push_back(
                    {id, {body->getLinearVelocity(), body->getAngularVelocity()}});
        }
        ops_.push_back(std::move(op));
    }
    void Stepped(const btDiscreteDynamicsWorld&) override {
        for (const auto& [id, body] : bodies_) {
            after_[id] = {body->getLinearVelocity(), body->getAngularVelocity()};
            trace_ = Fold(trace_, body->getWorldTransform().getOrigin());
        }
    }
    // Every body's position after every step, folded into one number: a replay that ends with
    // the same one ran the same simulation.
    [[nodiscard]] uint64_t Trace() const { return trace_; }

    // What a replay measured: the wall time of the racing frames' work and their steps.
    struct Replay {
        double racingSeconds = 0.0;
        long racingSteps = 0;
        uint64_t trace = 0;
    };

    // Replays the recording on a fresh world of the path; with `scan`, after each step the
    // manifolds are scanned for the pairs that touch, the least that any user of contacts does.
    [[nodiscard]] Replay Run(physics::ContactPath path, bool scan) const;

private:
    struct Motion {
        btVector3 linear;
        btVector3 angular;
    };
    // The copy of one object: its shape (and what the shape points into) and the object.
    struct Made {
        std::unique_ptr<btTriangleMesh> triangles;
        std::unique_ptr<btTriangleInfoMap> edges;
        std::unique_ptr<btCollisionShape> shape;
        // What a fresh object is built from.
        btTransform pose;
        int flags = 0;
        int activation = 0;
        int group = 0;
        int mask = 0;
        btScalar friction = 0, restitution = 0;
        bool body = false;
        btScalar mass = 0;
        btVector3 inertia{0, 0, 0};
        btScalar linearDamping = 0, angularDamping = 0;
        int bodyFlags = 0;
        Motion motion{};
    };
    struct Op {
        enum class Kind { Join, Leave, Step } kind = Kind::Step;
        int object = -1;
        std::shared_ptr<Made> made;
        std::vector<int> leaving;
        float seconds = 0.0f;
        btVector3 gravity{0, 0, 0};
        std::vector<std::pair<int, Motion>> velocities;
        bool racing = false;
    };

    // In no order: the bodies of a step are folded in whatever order a map gives them.
    static uint64_t Fold(uint64_t trace, const btVector3& p) {
        uint64_t bits = 0;
        for (int i = 0; i < 3; ++i) {
            uint32_t word;
            std::memcpy(&word, &p.m_floats[i], sizeof(word));
            bits = bits * 0x9E3779B97F4A7C15ull + word;
        }
        return trace ^ (bits * 0xBF58476D1CE4E5B9ull);
    }
    static bool Same(const btVector3& a, const btVector3& b) {
        return std::memcmp(a.m_floats, b.m_floats, 3 * sizeof(btScalar)) == 0;
    }
    static std::unique_ptr<btCollisionShape> CopyShape(const btCollisionShape& shape, Made& made);
    static Made Copy(const btCollisionObject& object);

    std::vector<Op> ops_;
    uint64_t trace_ = 0;
    int nextId_ = 0;
    std::unordered_map<const btCollisionObject*, int> ids_;
    std::unordered_map<int, const btRigidBody*> bodies_;
    std::unordered_map<int, Motion> after_;
};

inline std::unique_ptr<btCollisionShape> BulletRecording::CopyShape(const btCollisionShape& shape,
                                                                    Made& made) {
    switch (shape.getShapeType()) {
        case SPHERE_SHAPE_PROXYTYPE:
            return std::make_unique<btSphereShape>(
                static_cast<const btSphereShape&>(shape).getRadius());
        case BOX_SHAPE_PROXYTYPE:
            return std::make_unique<btBoxShape>(
                static_cast<const btBoxShape&>(shape).getHalfExtentsWithMargin());
        case CYLINDER_SHAPE_PROXYTYPE:
            return std::make_unique<btCylinderShape>(
                static_cast<const btCylinderShape&>(shape).getHalfExtentsWithMargin());
        case TRIANGLE_MESH_SHAPE_PROXYTYPE: {
            const auto& mesh = static_cast<const btBvhTriangleMeshShape&>(shape);
            // In the order of the mesh's own list, so that the copy's tree is the same.
            struct Collect final : btInternalTriangleIndexCallback {
                btTriangleMesh* into;
                void internalProcessTriangleIndex(btVector3* t, int, int) override {
                    into->addTriangle(t[0], t[1], t[2]);
                }
            } collect;
            made.triangles = std::make_unique<btTriangleMesh>();
            collect.into = made.triangles.get();
            const btVector3 all(BT_LARGE_FLOAT, BT_LARGE_FLOAT, BT_LARGE_FLOAT);
            mesh.getMeshInterface()->InternalProcessAllTriangles(&collect, -all, all);
            auto copy = std::make_unique<btBvhTriangleMeshShape>(made.triangles.get(), true);
            if (mesh.getTriangleInfoMap()) {
                made.edges = std::make_unique<btTriangleInfoMap>();
                btGenerateInternalEdgeInfo(copy.get(), made.edges.get());
            }
            return copy;
        }
        default:
            return std::make_unique<btEmptyShape>();
    }
}

inline BulletRecording::Made BulletRecording::Copy(const btCollisionObject& object) {
    Made made;
    made.shape = CopyShape(*object.getCollisionShape(), made);
    made.pose = object.getWorldTransform();
    made.flags = object.getCollisionFlags();
    made.activation = object.getActivationState();
    made.group = object.getBroadphaseHandle()->m_collisionFilterGroup;
    made.mask = object.getBroadphaseHandle()->m_collisionFilterMask;
    made.friction = object.getFriction();
    made.restitution = object.getRestitution();
    if (const btRigidBody* body = btRigidBody::upcast(&object)) {
        made.body = true;
        made.mass = body->getInvMass() > 0 ? 1.0f / body->getInvMass() : 0.0f;
        made.inertia = body->getLocalInertia();
        made.linearDamping = body->getLinearDamping();
        made.angularDamping = body->getAngularDamping();
        made.bodyFlags = body->getFlags();
        made.motion = {body->getLinearVelocity(), body->getAngularVelocity()};
    }
    return made;
}

inline BulletRecording::Replay BulletRecording::Run(physics::ContactPath path, bool scan) const {
    using Clock = std::chrono::steady_clock;
    auto simulation = std::make_unique<physics::bullet::Simulation>(path);
    btDiscreteDynamicsWorld& world = simulation->world;
    world.setForceUpdateAllAabbs(false);
    std::unordered_map<int, std::unique_ptr<btCollisionObject>> objects;
    std::vector<const btCollisionObject*> touching;
    Replay replay;
    for (const Op& op : ops_) {
        const Clock::time_point start = Clock::now();
        switch (op.kind) {
            case Op::Kind::Join: {
                const Made& m = *op.made;
                std::unique_ptr<btCollisionObject> object;
                if (m.body) {
                    btRigidBody::btRigidBodyConstructionInfo info(m.mass, nullptr, m.shape.get(),
                                                                  m.inertia);
                    info.m_linearDamping = m.linearDamping;
                    info.m_angularDamping = m.angularDamping;
                    info.m_friction = m.friction;
                    info.m_restitution = m.restitution;
                    auto body = std::make_unique<btRigidBody>(info);
                    body->setFlags(m.bodyFlags);
                    body->setActivationState(m.activation);
                    body->setWorldTransform(m.pose);
                    body->setInterpolationWorldTransform(m.pose);
                    body->setLinearVelocity(m.motion.linear);
                    body->setAngularVelocity(m.motion.angular);
                    body->setCollisionFlags(m.flags);
                    world.addRigidBody(body.get());
                    object = std::move(body);
                } else {
                    object = std::make_unique<btCollisionObject>();
                    object->setCollisionShape(m.shape.get());
                    object->setCollisionFlags(m.flags);
                    object->setFriction(m.friction);
                    object->setRestitution(m.restitution);
                    object->setWorldTransform(m.pose);
                    object->setInterpolationWorldTransform(m.pose);
                    object->setActivationState(m.activation);
                    world.addCollisionObject(object.get(), m.group, m.mask);
                }
                objects[op.object] = std::move(object);
                break;
            }
            case Op::Kind::Leave: {
                if (op.leaving.size() > 1) {
                    // As the game lets a group go: their pairs in one walk, then each object.
                    struct Drop final : btOverlapCallback {
                        std::unordered_set<const btBroadphaseProxy*> leaving;
                        bool processOverlap(btBroadphasePair& pair) override {
                            return leaving.contains(pair.m_pProxy0) ||
                                   leaving.contains(pair.m_pProxy1);
                        }
                    } drop;
                    for (int id : op.leaving)
                        drop.leaving.insert(objects.at(id)->getBroadphaseHandle());
                    simulation->broadphase.getOverlappingPairCache()->processAllOverlappingPairs(
                        &drop, &simulation->dispatcher);
                }
                for (int id : op.leaving) {
                    btCollisionObject* object = objects.at(id).get();
                    if (btRigidBody* body = btRigidBody::upcast(object)) {
                        world.removeRigidBody(body);
                    } else {
                        world.removeCollisionObject(object);
                    }
                    objects.erase(id);
                }
                break;
            }
            case Op::Kind::Step: {
                world.setGravity(op.gravity);
                for (const auto& [id, motion] : op.velocities) {
                    auto* body = static_cast<btRigidBody*>(objects.at(id).get());
                    body->setLinearVelocity(motion.linear);
                    body->setAngularVelocity(motion.angular);
                }
                world.stepSimulation(op.seconds, 0);
                if (scan) {
                    touching.clear();
                    const int manifolds = simulation->dispatcher.getNumManifolds();
                    for (int m = 0; m < manifolds; ++m) {
                        const btPersistentManifold* manifold =
                            simulation->dispatcher.getManifoldByIndexInternal(m);
                        for (int c = 0; c < manifold->getNumContacts(); ++c)
                            if (manifold->getContactPoint(c).getDistance() <= 0) {
                                touching.push_back(manifold->getBody0());
                                break;
                            }
                    }
                }
                if (op.racing) ++replay.racingSteps;
                break;
            }
        }
        if (op.racing)
            replay.racingSeconds += std::chrono::duration<double>(Clock::now() - start).count();
        if (op.kind == Op::Kind::Step)
            for (const auto& [id, object] : objects)
                if (const btRigidBody* body = btRigidBody::upcast(object.get()))
                    replay.trace = Fold(replay.trace, body->getWorldTransform().getOrigin());
    }
    for (auto& [id, object] : objects) {
        if (btRigidBody* body = btRigidBody::upcast(object.get())) {
            world.removeRigidBody(body);
        } else {
            world.removeCollisionObject(object.get());
        }
    }
    return replay;
}

}  // namespace bench
