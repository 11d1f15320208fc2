#include <gtest/gtest.h>

#include <cmath>
#include <glm/geometric.hpp>
#include <map>
#include <string>
#include <tuple>
#include <vector>

#include "platform/physics/Collider.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/RigidBody.h"
#include "platform/render/MeshRenderer.h"
#include "race/BallBench.h"
#include "race/CheckPoint.h"
#include "race/Finish.h"
#include "race/Lava.h"
#include "race/Track.h"
#include "scenes/CourseContent.h"
#include "scenes/CourseGeometry.h"
#include "scenes/CourseRecipes.h"
#include "scenes/ShippedContent.h"
#include "support/TestEngine.h"

namespace {

// A shipped level's course, built into an engine with a physics world.
struct BuiltLevel {
    explicit BuiltLevel(const std::string& file) {
        physics::PhysicsWorld::Install(t.engine);
        storage::Result<LoadedCourse> loaded =
            LoadCourse(ShippedContent(), file, {kRosterSize, kShippedTracks});
        if (!loaded) {
            ADD_FAILURE() << loaded.ErrorMessage();
            return;
        }
        course = std::make_unique<LoadedCourse>(std::move(*loaded));
        t.engine.RegisterScene("Level", [this](engine::Engine& e) {
            BuiltCourse made = BuildCourse(e, course->layout, course->pieces);
            bench = &made.bench;
            tracks = made.tracks;
        });
        t.engine.OpenScene("Level");
    }

    // Every object under `root` with a behaviour of type T.
    template <class T>
    static void Collect(engine::SceneObject& root, std::vector<engine::SceneObject*>& found) {
        if (root.GetComponent<T>()) found.push_back(&root);
        for (engine::SceneObject* child : root.Children()) Collect<T>(*child, found);
    }

    TestEngine t;
    std::unique_ptr<LoadedCourse> course;
    BallBench* bench = nullptr;
    std::vector<Track*> tracks;
};

class ShippedCourse : public ::testing::TestWithParam<const char*> {};

TEST_P(ShippedCourse, HasOneTrackPerSegmentWithItsGatesFinishAndEndHidden) {
    BuiltLevel level(GetParam());
    ASSERT_EQ(level.tracks.size(), 5u);
    for (size_t i = 0; i < level.tracks.size(); ++i) {
        const Track& track = *level.tracks[i];
        const SegmentLayout& segment = level.course->layout.segments[i];
        EXPECT_EQ(track.TrackIndex(), kShippedTracks[i]);
        size_t gates = 0;
        for (const PieceLayout& piece : segment.pieces)
            gates += PieceKindNamed(piece.kind) == PieceKind::Mesh
                         ? level.course->pieces.at(piece.file).checkPoints.size()
                     : piece.checkPoint ? 1
                                        : 0;
        EXPECT_EQ(track.checkPoints.size(), gates) << "track " << i;
        EXPECT_GE(track.checkPoints.size(), 2u) << "enough gates for the standings to move";
        ASSERT_TRUE(track.finish);
        ASSERT_TRUE(track.trackEnd);
        EXPECT_FALSE(track.finish->GetObject().ActiveSelf());
        EXPECT_FALSE(track.trackEnd->ActiveSelf());
        ASSERT_TRUE(track.finish->confetti);
        EXPECT_FALSE(track.finish->confetti->GetObject().ActiveSelf());
        for (const engine::Ref<CheckPoint>& gate : track.checkPoints)
            EXPECT_TRUE(gate->GetObject().GetComponent<physics::Collider>()->IsTrigger());
    }
    EXPECT_GE(level.bench->spawnPoints.size(), static_cast<size_t>(kRosterSize));
    EXPECT_TRUE(level.bench->blocker);
    EXPECT_TRUE(level.bench->ballTemplate);
}

TEST_P(ShippedCourse, EveryPhysicsObjectCarriesWhatARendererDraws) {
    BuiltLevel level(GetParam());
    int lava = 0, meshes = 0;
    for (physics::Collider* collider : level.t.engine.FindObjectsOfType<physics::Collider>()) {
        const engine::SceneObject& object = collider->GetObject();
        const auto* renderer = object.GetComponent<engine::MeshRenderer>();
        if (object.GetComponent<CheckPoint>()) {
            EXPECT_EQ(renderer, nullptr) << object.Name() << ": a gate is no wall across the track";
            continue;
        }
        if (object.Name() == "Lava Floor") {
            EXPECT_EQ(renderer, nullptr) << "the lava floor would outshine the course";
            continue;
        }
        if (object.GetComponent<Finish>()) {
            // Drawn as a checkered band and banner of its own, not as the box the balls meet.
            EXPECT_EQ(renderer, nullptr) << object.Name();
            size_t drawn = 0;
            for (const engine::SceneObject* child : object.Children())
                if (const auto* look = child->GetComponent<engine::MeshRenderer>())
                    drawn += look->mesh ? look->mesh->TriangleCount() : 0;
            EXPECT_GT(drawn, 0u) << object.Name();
            continue;
        }
        ASSERT_NE(renderer, nullptr) << object.Name();
        ASSERT_TRUE(renderer->material) << object.Name();
        EXPECT_EQ(renderer->material->emissive, object.GetComponent<Lava>() != nullptr)
            << object.Name() << ": lava glows, nothing else does";
        if (object.GetComponent<Lava>()) ++lava;
        if (renderer->kind == engine::MeshRenderer::MeshKind::Mesh) {
            ASSERT_TRUE(renderer->mesh) << object.Name();
            EXPECT_EQ(renderer->mesh->normals.size(), renderer->mesh->positions.size());
            EXPECT_GT(renderer->mesh->TriangleCount(), 0u);
            ++meshes;
        } else {
            EXPECT_GT(renderer->size.x * renderer->size.y * renderer->size.z, 0.0f)
                << object.Name();
        }
    }
    EXPECT_GE(lava, 1) << "a pit at least";
    EXPECT_GT(meshes, 10);
}

// Points no further than `spacing` apart on a mesh's triangles that face `which` way (up for
// floors), in world terms, each with its face's normal.
void Sample(const engine::Mesh& mesh, const glm::mat4& world, float spacing, bool floors,
            std::vector<std::pair<glm::vec3, glm::vec3>>& points) {
    for (size_t i = 0; i + 2 < mesh.indices.size(); i += 3) {
        const glm::vec3 a = world * glm::vec4(mesh.positions[mesh.indices[i]], 1.0f);
        const glm::vec3 b = world * glm::vec4(mesh.positions[mesh.indices[i + 1]], 1.0f);
        const glm::vec3 c = world * glm::vec4(mesh.positions[mesh.indices[i + 2]], 1.0f);
        const glm::vec3 normal = glm::normalize(glm::cross(b - a, c - a));
        if (floors && normal.y < 0.5f) continue;
        const float longest =
            std::max({glm::distance(a, b), glm::distance(b, c), glm::distance(c, a)});
        const int steps = std::max(1, static_cast<int>(std::ceil(longest / spacing)));
        for (int u = 0; u <= steps; ++u)
            for (int v = 0; u + v <= steps; ++v) {
                const float fu = static_cast<float>(u) / steps, fv = static_cast<float>(v) / steps;
                points.emplace_back(a + (b - a) * fu + (c - a) * fv, normal);
            }
    }
}

// A piece must keep clear of every piece that is not its neighbour in the chain: a ball rolling
// or bouncing over its floor touches no surface of another piece (which would be a wall across
// its way, or a ceiling). Checked with balls on sampled floor points, resting and one unit up.
TEST_P(ShippedCourse, KeepsClearOfItself) {
    BuiltLevel level(GetParam());
    constexpr float kCell = 1.0f;
    // A ball's radius and the sampling's own slack.
    constexpr float kClearance = 0.5f + 0.3f;
    std::vector<std::vector<std::pair<glm::vec3, glm::vec3>>> floors, surfaces;
    for (Track* track : level.tracks) {
        for (engine::SceneObject* piece : track->GetObject().Children()) {
            std::vector<engine::SceneObject*> drawn;
            BuiltLevel::Collect<engine::MeshRenderer>(*piece, drawn);
            floors.emplace_back();
            surfaces.emplace_back();
            for (engine::SceneObject* object : drawn) {
                const auto* renderer = object->GetComponent<engine::MeshRenderer>();
                if (renderer->kind != engine::MeshRenderer::MeshKind::Mesh ||
                    renderer->mesh == UnitCylinder())
                    continue;
                const glm::mat4 world = object->GetTransform().WorldMatrix();
                Sample(*renderer->mesh, world, 0.5f, true, floors.back());
                Sample(*renderer->mesh, world, 0.5f, false, surfaces.back());
            }
        }
    }
    using Cell = std::tuple<int, int, int>;
    auto cellOf = [](const glm::vec3& p) {
        return Cell{static_cast<int>(std::floor(p.x / kCell)),
                    static_cast<int>(std::floor(p.y / kCell)),
                    static_cast<int>(std::floor(p.z / kCell))};
    };
    std::map<Cell, std::vector<std::pair<size_t, glm::vec3>>> cells;
    for (size_t j = 0; j < surfaces.size(); ++j)
        for (const auto& [point, normal] : surfaces[j]) cells[cellOf(point)].emplace_back(j, point);
    int clashes = 0;
    for (size_t i = 0; i < floors.size(); ++i) {
        for (const auto& [point, normal] : floors[i]) {
            for (float lift : {0.5f, 1.5f}) {
                const glm::vec3 ball = point + normal * lift;
                const auto [cx, cy, cz] = cellOf(ball);
                for (int dx = -1; dx <= 1; ++dx)
                    for (int dy = -1; dy <= 1; ++dy)
                        for (int dz = -1; dz <= 1; ++dz) {
                            auto found = cells.find({cx + dx, cy + dy, cz + dz});
                            if (found == cells.end()) continue;
                            for (const auto& [j, q] : found->second) {
                                if ((j + 1 >= i && j <= i + 1) ||
                                    glm::distance(ball, q) >= kClearance)
                                    continue;
                                if (++clashes <= 3)
                                    ADD_FAILURE()
                                        << "a ball on piece " << i << " at (" << ball.x << ", "
                                        << ball.y << ", " << ball.z << ") touches piece " << j;
                            }
                        }
            }
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Levels, ShippedCourse,
                         ::testing::Values("levels/Level1.json", "levels/Level2.json"));

// A course of one short chain on track 0 and plain ramps on the others, built from code.
struct SmallCourse {
    explicit SmallCourse(std::vector<PieceLayout> chain) {
        world = &physics::PhysicsWorld::Install(t.engine);
        world->SetGravity(glm::vec3(0.0f, -17.5f, 0.0f));
        course.segments.push_back({0, std::move(chain)});
        for (int index = 1; index < 5; ++index) course.segments.push_back({index, {PieceLayout{}}});
        const auto error = CheckCourseLayout(course, {kRosterSize, kShippedTracks}, "small");
        EXPECT_FALSE(error) << error->message;
        t.engine.RegisterScene(
            "Small", [this](engine::Engine& e) { tracks = BuildCourse(e, course, pieces).tracks; });
        t.engine.OpenScene("Small");
    }

    TestEngine t;
    physics::PhysicsWorld* world = nullptr;
    CourseLayout course;
    ObjPieces pieces;
    std::vector<Track*> tracks;
};

TEST(CourseBuild, ABankedCurveMeetsTheFloorsBesideItLevel) {
    SmallCourse small({{},
                       {.kind = "curve",
                        .slopeDegrees = 8.0f,
                        .turnDegrees = 90.0f,
                        .radius = 5.0f,
                        .bankDegrees = 15.0f},
                       {}});
    const engine::SceneObject& curve = *small.tracks[0]->GetObject().Children()[1];
    const engine::Mesh& mesh = *curve.Children()[0]->GetComponent<engine::MeshRenderer>()->mesh;
    // The floor comes first, its first two corners spanning the entry.
    ASSERT_GE(mesh.positions.size(), 4u);
    EXPECT_NEAR(mesh.positions[0].y, mesh.positions[1].y, 1e-4f) << "level across its entry";
    float highest = -1e9f, lowest = 1e9f;
    for (const glm::vec3& p : mesh.positions) {
        highest = std::max(highest, p.y);
        lowest = std::min(lowest, p.y);
    }
    EXPECT_GT(highest - lowest, 1.5f) << "tilted in the middle";
}

TEST(CourseBuild, ABallThrownBackOnAWiderPieceStaysOnTheCourse) {
    // A bumper can send a ball back up the slope along the wide piece's edge, beside the
    // narrower way it came in by.
    SmallCourse small({{.length = 6.0f}, {.length = 6.0f, .width = 9.0f}, {}});
    const engine::SceneObject& wide = *small.tracks[0]->GetObject().Children()[1];
    const glm::vec3 start = wide.GetTransform().WorldPosition();
    engine::SceneObject& ball = small.t.engine.CreateObject("ball");
    ball.GetTransform().SetLocalPosition(start + glm::vec3(3.8f, 0.6f, 1.0f));
    auto& body = ball.AddComponent<physics::RigidBody>(
        physics::RigidBody::Settings{.radius = 0.5f, .mass = 40.0f});
    body.SetVelocity(glm::vec3(0.0f, 0.0f, -6.0f));
    small.t.runner.StepSeconds(1.5);
    EXPECT_GT(ball.GetTransform().WorldPosition().y, start.y - 2.0f)
        << "it did not fall off behind";
}

TEST(CourseGeometry, FloorsFaceUpAndWallsFaceTheMiddle) {
    const std::vector<TrackSection> sections{
        TrackSection{.centre = glm::vec3(0.0f), .halfWidth = 2.0f, .wallHeight = 1.0f},
        TrackSection{
            .centre = glm::vec3(0.0f, -1.0f, 5.0f), .halfWidth = 2.0f, .wallHeight = 1.0f}};
    for (int side : {1, -1}) {
        MeshBuilder builder;
        AddWall(builder, sections, side);
        const engine::MeshRef wall = builder.Build("wall");
        ASSERT_EQ(wall->TriangleCount(), 2u);
        for (const glm::vec3& normal : wall->normals)
            EXPECT_NEAR(normal.x, -static_cast<float>(side), 1e-5f) << "side " << side;
    }
    MeshBuilder builder;
    AddFloor(builder, sections);
    AddFloor(builder, sections, -1.0f, -0.5f);
    const engine::MeshRef floor = builder.Build("floor");
    ASSERT_EQ(floor->TriangleCount(), 4u);
    for (size_t i = 0; i < floor->indices.size(); i += 3) {
        const glm::vec3& a = floor->positions[floor->indices[i]];
        const glm::vec3 face = glm::cross(floor->positions[floor->indices[i + 1]] - a,
                                          floor->positions[floor->indices[i + 2]] - a);
        EXPECT_GT(face.y, 0.0f) << "wound counter-clockwise seen from above";
    }
    for (const glm::vec3& normal : floor->normals) EXPECT_NEAR(glm::length(normal), 1.0f, 1e-5f);
}

}  // namespace
