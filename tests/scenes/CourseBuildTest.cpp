/*
 * Builds courses into an engine with a physics world and checks the resulting objects against the
 * layouts they were built from. BuiltLevel loads the shipped levels for the parameterised tests,
 * while SmallCourse builds short chains written in code for single behaviours. The tests rely on
 * the shape of the object tree: a track's children are its pieces in course order, and a piece's
 * "Surface" object carries the drawn mesh with the parts the balls meet as its children. Expected
 * positions are worked out again from the layout numbers, and two tests also let a ball move under
 * physics.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <glm/geometric.hpp>
#include <glm/gtc/quaternion.hpp>
#include <map>
#include <string>
#include <tuple>
#include <vector>

#include "contentreader/CourseContent.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Collider.h"
#include "platform/physics/MeshCollider.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/RigidBody.h"
#include "platform/render/MeshRenderer.h"
#include "race/BallBench.h"
#include "race/CheckPoint.h"
#include "race/Finish.h"
#include "race/Lava.h"
#include "race/Track.h"
#include "scenes/CourseGeometry.h"
#include "scenes/CourseOrientation.h"
#include "scenes/CoursePieces.h"
#include "scenes/CourseRecipes.h"
#include "support/ShippedContent.h"
#include "support/TestEngine.h"

namespace {

// A shipped level's course, built into an engine with a physics world.
struct BuiltLevel {
    // The physics world is installed before the scene opens, because opening the scene builds the
    // colliders. If the level does not load, the failure is recorded and the constructor returns
    // early, with `course` null and `tracks` empty.
    explicit BuiltLevel(const std::string& file) {
        physics::PhysicsWorld::Install(t.engine);
        storage::Result<LoadedCourse> loaded =
            LoadCourse(ShippedContent(), file, {kRosterSize, kShippedTracks});
        if (!loaded) {
            ADD_FAILURE() << loaded.ErrorMessage();
            return;
        }
        course = std::make_unique<LoadedCourse>(std::move(*loaded));
        // The callback captures `this` and reads `course`, so the object must stay where it was
        // constructed and keep its course for as long as the scene can be opened.
        t.engine.RegisterScene("Level", [this](engine::Engine& e) {
            BuiltCourse made = BuildCourse(e, course->layout, course->pieces);
            bench = &made.bench;
            tracks = made.tracks;
        });
        // Opening the scene runs the callback above, so `bench` and `tracks` are filled once the
        // constructor is done.
        t.engine.OpenScene("Level");
    }

    // Every object under `root` with a behaviour of type T.
    template <class T>
    static void Collect(engine::SceneObject& root, std::vector<engine::SceneObject*>& found) {
        // The root itself is tested before its children, so it can be among the results, and a
        // parent comes ahead of whatever lies under it.
        if (root.GetComponent<T>()) found.push_back(&root);
        for (engine::SceneObject* child : root.Children()) Collect<T>(*child, found);
    }

    TestEngine t;
    std::unique_ptr<LoadedCourse> course;
    BallBench* bench = nullptr;
    std::vector<Track*> tracks;
};

// The parameter is the path of a level file; the instantiation further down supplies the paths.
class ShippedCourse : public ::testing::TestWithParam<const char*> {};

TEST_P(ShippedCourse, HasOneTrackPerSegmentWithItsGatesFinishAndEndHidden) {
    BuiltLevel level(GetParam());
    ASSERT_EQ(level.tracks.size(), 5u);
    for (size_t i = 0; i < level.tracks.size(); ++i) {
        const Track& track = *level.tracks[i];
        const SegmentLayout& segment = level.course->layout.segments[i];
        EXPECT_EQ(track.TrackIndex(), kShippedTracks[i]);
        // The expected number of gates comes from the layout: a mesh piece brings as many as its
        // file holds, any other piece one or none. A segment with a mesh of two gates and one ramp
        // marked as a checkpoint, for example, must give three.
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
        // ActiveSelf reads the object's own flag, so a hidden parent cannot make this pass by
        // itself.
        EXPECT_FALSE(track.finish->GetObject().ActiveSelf());
        EXPECT_FALSE(track.trackEnd->ActiveSelf());
        ASSERT_TRUE(track.finish->confetti);
        EXPECT_FALSE(track.finish->confetti->GetObject().ActiveSelf());
        for (const engine::Ref<CheckPoint>& gate : track.checkPoints)
            EXPECT_TRUE(gate->GetObject().GetComponent<physics::Collider>()->IsTrigger());
    }
    // Each ball of the full roster needs a place to start from.
    EXPECT_GE(level.bench->spawnPoints.size(), static_cast<size_t>(kRosterSize));
    EXPECT_TRUE(level.bench->blocker);
    EXPECT_TRUE(level.bench->ballTemplate);
}

// A part of a piece's floor and walls as the balls meet it, under the piece's drawn surface.
bool IsSurfacePart(const engine::SceneObject& object) {
    // The parent's name alone decides. An object without a parent is ruled out first, so the name
    // is never read through null.
    return object.Parent() && object.Parent()->Name() == "Surface";
}

TEST_P(ShippedCourse, EveryPhysicsObjectCarriesWhatARendererDraws) {
    BuiltLevel level(GetParam());
    int lava = 0, meshes = 0;
    for (physics::Collider* collider : level.t.engine.FindObjectsOfType<physics::Collider>()) {
        const engine::SceneObject& object = collider->GetObject();
        // Drawn by the surface above it (the next test shows it lies in that surface).
        const auto* renderer = IsSurfacePart(object)
                                   ? object.Parent()->GetComponent<engine::MeshRenderer>()
                                   : object.GetComponent<engine::MeshRenderer>();
        // Gates, the lava floor and the finish are dealt with first, each ending in a continue,
        // because everything after them must have a renderer. The lava floor carries Lava without
        // being drawn, so it would fail the checks below if it got that far.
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
            // The triangles of all direct children are added up, and a child without a mesh counts
            // as none. One drawn child is therefore enough.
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
        // The lava floor has already been skipped, so this counts only lava that is drawn.
        if (object.GetComponent<Lava>()) ++lava;
        if (renderer->kind == engine::MeshRenderer::MeshKind::Mesh) {
            ASSERT_TRUE(renderer->mesh) << object.Name();
            EXPECT_EQ(renderer->mesh->normals.size(), renderer->mesh->positions.size());
            EXPECT_GT(renderer->mesh->TriangleCount(), 0u);
            // This counts colliders rather than distinct meshes: several parts under one surface
            // each add one for the same renderer.
            ++meshes;
        } else {
            // One zero extent makes the product zero, so a flat box fails.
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
    // Corners are moved to world space before anything is measured, so the spacing and the normal
    // also hold for pieces that are turned or scaled.
    for (size_t i = 0; i + 2 < mesh.indices.size(); i += 3) {
        const glm::vec3 a = world * glm::vec4(mesh.positions[mesh.indices[i]], 1.0f);
        const glm::vec3 b = world * glm::vec4(mesh.positions[mesh.indices[i + 1]], 1.0f);
        const glm::vec3 c = world * glm::vec4(mesh.positions[mesh.indices[i + 2]], 1.0f);
        const glm::vec3 normal = glm::normalize(glm::cross(b - a, c - a));
        // A normal with y of at least 0.5 is within 60 degrees of straight up, so sloped and
        // banked floors are kept and walls drop out. With `floors` false, triangles facing any way
        // are sampled.
        if (floors && normal.y < 0.5f) continue;
        const float longest =
            std::max({glm::distance(a, b), glm::distance(b, c), glm::distance(c, a)});
        // The longest edge sets the steps for the whole triangle. With an edge of 3.2 and a
        // spacing of 0.5 that is 7 steps, about 0.46 apart, and 36 points. The minimum of one step
        // gives a tiny triangle its three corners.
        const int steps = std::max(1, static_cast<int>(std::ceil(longest / spacing)));
        for (int u = 0; u <= steps; ++u)
            for (int v = 0; u + v <= steps; ++v) {
                // The two fractions add up to 1 at most, because u + v stops at `steps`, so no
                // point falls outside the triangle.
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
    // The search below looks only at a cell and its direct neighbours, so a cell must be no
    // smaller than the clearance of 0.8. Raising the clearance above the cell size would let
    // touching points go unnoticed.
    constexpr float kCell = 1.0f;
    // A ball's radius and the sampling's own slack.
    constexpr float kClearance = 0.5f + 0.3f;
    // Both lists have one entry per piece and are numbered through all tracks in turn. The last
    // piece of one track and the first of the next thus have consecutive numbers and count as
    // neighbours.
    std::vector<std::vector<std::pair<glm::vec3, glm::vec3>>> floors, surfaces;
    for (Track* track : level.tracks) {
        for (engine::SceneObject* piece : track->GetObject().Children()) {
            std::vector<engine::SceneObject*> drawn;
            BuiltLevel::Collect<engine::MeshRenderer>(*piece, drawn);
            // The entries are added before any renderer is looked at, so a piece with nothing to
            // sample still takes its number and the later ones do not shift.
            floors.emplace_back();
            surfaces.emplace_back();
            for (engine::SceneObject* object : drawn) {
                const auto* renderer = object->GetComponent<engine::MeshRenderer>();
                // Boxes and whatever is drawn with the shared unit cylinder are left out of both
                // lists; only the other meshes count as floor or obstacle.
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
        // Rounding down matters below zero. A plain cast would put both -0.3 and 0.3 in cell 0,
        // making that cell twice as wide as the rest.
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
                // The ball's centre is lifted along the face's normal and not straight up, so on a
                // slope a lift of 0.5 is still a ball of that radius touching the floor.
                const glm::vec3 ball = point + normal * lift;
                const auto [cx, cy, cz] = cellOf(ball);
                for (int dx = -1; dx <= 1; ++dx)
                    for (int dy = -1; dy <= 1; ++dy)
                        for (int dz = -1; dz <= 1; ++dz) {
                            auto found = cells.find({cx + dx, cy + dy, cz + dz});
                            if (found == cells.end()) continue;
                            for (const auto& [j, q] : found->second) {
                                // A piece is not compared with itself or its two neighbours: for
                                // piece 4 these are 3, 4 and 5. The test adds 1 on both sides
                                // because subtracting from an unsigned 0 would wrap round.
                                if ((j + 1 >= i && j <= i + 1) ||
                                    glm::distance(ball, q) >= kClearance)
                                    continue;
                                // Only the first three clashes are reported, which keeps one
                                // misplaced piece from flooding the output with its sampled
                                // points.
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

// Where a piece hands the course on, in its own frame, and how far it turns the heading
// (radians, positive left): from the layout's own numbers. A mesh piece's exit is its file's.
struct PieceExit {
    // In this frame z runs forward, y up and x to the left, so a left turn ends at a positive x.
    glm::vec3 position;
    float turn;
};
PieceExit ExitOf(const PieceLayout& piece, const ObjPieces& meshes) {
    // A positive slope leads downhill, which is why the heights below are negative.
    const float slope = glm::radians(piece.slopeDegrees);
    const auto straight = [slope](float along) {
        return glm::vec3(0.0f, -along * std::sin(slope), along * std::cos(slope));
    };
    // The kind is dereferenced unchecked, so this expects a layout whose kind names are all known.
    switch (*PieceKindNamed(piece.kind)) {
        case PieceKind::Curve: {
            // Height is lost along the arc, a horizontal length, hence the tangent; a straight's
            // length lies along the slope and uses the sine. A left turn of 90 degrees with radius
            // 5 and slope 8 ends at x = 5 and z = 5, about 1.10 lower (5 times 1.571 times
            // 0.1405).
            const float sweep = glm::radians(std::abs(piece.turnDegrees));
            const float side = piece.turnDegrees > 0.0f ? 1.0f : -1.0f;
            return {{side * piece.radius * (1.0f - std::cos(sweep)),
                     -piece.radius * sweep * std::tan(slope), piece.radius * std::sin(sweep)},
                    glm::radians(piece.turnDegrees)};
        }
        case PieceKind::Drop:
            // Both lengths run down the slope, while the height between them is a straight fall.
            return {straight(piece.length + piece.landing) - glm::vec3(0.0f, piece.height, 0.0f),
                    0.0f};
        case PieceKind::Mesh:
            return {meshes.at(piece.file).exit, glm::radians(piece.turnDegrees)};
        default:
            // Every remaining kind, the lava pit among them, counts as a plain straight. A new
            // kind that turns or falls needs a case of its own, or all pieces after it are
            // expected in the wrong place.
            return {straight(piece.length), 0.0f};
    }
}

// Each piece starts where the one before it ended, heading the way it ended, a hair (0.02)
// lower; the first at the bench's front edge, the origin, heading +z. After a segment's last
// built piece comes its run-out, a straight of 4 at that piece's slope.
void ExpectChainedAsLaidOut(const CourseLayout& course, const ObjPieces& meshes,
                            const std::vector<Track*>& tracks) {
    constexpr float kHairLower = 0.02f;
    // Position and heading run on through all segments, since the course is one chain and each
    // track begins where the one before it stopped.
    glm::vec3 at(0.0f);
    float heading = 0.0f;
    auto expectAt = [&](const engine::SceneObject& root) {
        // The forward direction is compared with a level vector, so a piece's root may turn about
        // the vertical but not pitch. The slope belongs to what lies under the root.
        const glm::vec3 forward = root.GetTransform().WorldRotation() * glm::vec3(0, 0, 1);
        EXPECT_LT(glm::distance(root.GetTransform().WorldPosition(), at), 1e-3f) << root.Name();
        EXPECT_LT(glm::distance(forward, glm::vec3(std::sin(heading), 0.0f, std::cos(heading))),
                  1e-4f)
            << root.Name();
    };
    auto advance = [&](const PieceExit& exit) {
        // The exit is turned from the piece's frame into the world before it is added. At a
        // heading of 90 degrees, a flat straight of 4 moves the course by 4 along x and 0.02 down.
        // The position must be updated before the heading, because the exit is given in the
        // heading the piece started with.
        at += glm::angleAxis(heading, glm::vec3(0, 1, 0)) * exit.position -
              glm::vec3(0.0f, kHairLower, 0.0f);
        heading += exit.turn;
    };
    ASSERT_EQ(tracks.size(), course.segments.size());
    for (size_t s = 0; s < tracks.size(); ++s) {
        SCOPED_TRACE("segment " + std::to_string(s));
        const std::vector<engine::SceneObject*>& roots = tracks[s]->GetObject().Children();
        const std::vector<PieceLayout>& pieces = course.segments[s].pieces;
        const bool endsInMesh = PieceKindNamed(pieces.back().kind) == PieceKind::Mesh;
        // Three pieces ending in a ramp give four roots, the last being the run-out; ending in a
        // mesh they give three. This has to hold before the loop indexes the roots by piece.
        ASSERT_EQ(roots.size(), pieces.size() + (endsInMesh ? 0 : 1));
        for (size_t p = 0; p < pieces.size(); ++p) {
            expectAt(*roots[p]);
            advance(ExitOf(pieces[p], meshes));
        }
        if (!endsInMesh) {
            expectAt(*roots.back());
            const float slope = glm::radians(pieces.back().slopeDegrees);
            // The next segment starts after the run-out, so its length counts although the layout
            // does not list it.
            advance({{0.0f, -4.0f * std::sin(slope), 4.0f * std::cos(slope)}, 0.0f});
        }
    }
}

TEST_P(ShippedCourse, EveryPieceStartsWhereTheLayoutEndsTheOneBeforeIt) {
    BuiltLevel level(GetParam());
    ExpectChainedAsLaidOut(level.course->layout, level.course->pieces, level.tracks);
}

// Where the balls meet a piece is where it is drawn: every triangle of a part's mesh is one of
// the drawn surface's, and one face of a part's box lies in the drawn surface, facing the way
// it faces (into the course), corners and middle.
TEST_P(ShippedCourse, ThePartsTheBallsMeetLieInTheDrawnSurface) {
    BuiltLevel level(GetParam());
    int boxes = 0, meshes = 0;
    for (const Track* track : level.tracks) {
        std::vector<engine::SceneObject*> surfaces;
        BuiltLevel::Collect<engine::MeshRenderer>(track->GetObject(), surfaces);
        for (const engine::SceneObject* surface : surfaces) {
            if (surface->Name() != "Surface") continue;
            // Everything stays in the surface's own frame: the parts are its children, so their
            // local positions and rotations can be compared directly with the mesh's vertices.
            const engine::Mesh& drawn = *surface->GetComponent<engine::MeshRenderer>()->mesh;
            std::vector<std::array<glm::vec3, 3>> triangles;
            for (size_t i = 0; i + 2 < drawn.indices.size(); i += 3)
                triangles.push_back({drawn.positions[drawn.indices[i]],
                                     drawn.positions[drawn.indices[i + 1]],
                                     drawn.positions[drawn.indices[i + 2]]});
            // Whether a drawn triangle facing `facing` holds the point, a millimetre off at most.
            const auto drawnAt = [&](const glm::vec3& p, const glm::vec3& facing) {
                for (const auto& t : triangles) {
                    const glm::vec3 n = glm::normalize(glm::cross(t[1] - t[0], t[2] - t[0]));
                    // A dot product of 0.999 allows the two directions to differ by about 2.5
                    // degrees. The second condition is the point's distance from the triangle's
                    // plane.
                    if (glm::dot(n, facing) < 0.999f || std::abs(glm::dot(p - t[0], n)) > 1e-3f)
                        continue;
                    bool inside = true;
                    // For an edge wound like the face, the cross product points along the normal
                    // when the point is on the inner side. The small allowance lets a point on an
                    // edge shared by two triangles count, where rounding could otherwise put it
                    // outside both.
                    for (int e = 0; e < 3; ++e)
                        inside = inside &&
                                 glm::dot(glm::cross(t[(e + 1) % 3] - t[e], p - t[e]), n) >= -1e-3f;
                    if (inside) return true;
                }
                return false;
            };
            for (const engine::SceneObject* part : surface->Children()) {
                SCOPED_TRACE(surface->Parent()->Name() + "/" + part->Name());
                // A mesh part is only counted here; its triangles are compared with the drawn ones
                // in the next test.
                if (const auto* mesh = part->GetComponent<physics::MeshCollider>()) {
                    EXPECT_GT(mesh->TriangleCount(), 0);
                    ++meshes;
                    continue;
                }
                const auto* box = part->GetComponent<physics::BoxCollider>();
                ASSERT_NE(box, nullptr) << "a part is a box or a mesh";
                ++boxes;
                const glm::vec3 half = box->HalfExtents();
                const glm::quat turn = part->GetTransform().LocalRotation();
                const glm::vec3 centre = part->GetTransform().LocalPosition();
                int facesInSurface = 0;
                for (int axis = 0; axis < 3; ++axis)
                    for (float side : {-1.0f, 1.0f}) {
                        glm::vec3 out(0.0f);
                        out[axis] = side;
                        // These are the two axes that span the face: for axis 1 they are 2 and 0.
                        const int u = (axis + 1) % 3, v = (axis + 2) % 3;
                        bool onSurface = true;
                        for (const glm::vec2 at :
                             {glm::vec2(0, 0), glm::vec2(-1, -1), glm::vec2(1, -1), glm::vec2(1, 1),
                              glm::vec2(-1, 1)}) {
                            // The product gives the middle of the face, since `out` is zero on the
                            // other two axes. The next two lines then move the point to a corner,
                            // or leave it in the middle for (0, 0).
                            glm::vec3 local = out * half;
                            local[u] = at.x * half[u];
                            local[v] = at.y * half[v];
                            // Each of the five points may lie in a different triangle, so a box
                            // can back a face that is drawn as several.
                            onSurface = onSurface && drawnAt(centre + turn * local, turn * out);
                        }
                        facesInSurface += onSurface;
                    }
                // A box supports the surface from behind, so just one of its six faces coincides
                // with it. None would mean that the balls meet something other than what is drawn.
                EXPECT_EQ(facesInSurface, 1);
            }
        }
    }
    EXPECT_GT(boxes, 10);
    EXPECT_GT(meshes, 10);
}

// The triangles of a piece's parts are triangles of its drawn surface, wound the same way.
TEST_P(ShippedCourse, ThePartsThatAreTrianglesAreDrawnTriangles) {
    BuiltLevel level(GetParam());
    const CourseLayout& layout = level.course->layout;
    // The width is handed from piece to piece and across segments, as each piece's entry depends
    // on the exit before it. Mesh pieces are not compared but still have to pass their width on
    // before the continue.
    float width = layout.width;
    int parts = 0;
    for (const SegmentLayout& segment : layout.segments) {
        for (size_t p = 0; p < segment.pieces.size(); ++p) {
            const PieceLayout& piece = segment.pieces[p];
            if (PieceKindNamed(piece.kind) == PieceKind::Mesh) {
                width = WidthsOf(piece, width).exit;
                continue;
            }
            SCOPED_TRACE("track " + std::to_string(segment.trackIndex) + " piece " +
                         std::to_string(p));
            // The shape is made from the width on entry, so this must come before the width moves
            // on to the exit.
            const PieceShape shape = ShapeOf(piece, width, layout.railHeight);
            width = WidthsOf(piece, width).exit;
            std::map<std::array<float, 9>, int> drawn;
            // A triangle's key is its nine coordinates in index order, rounded to a ten-thousandth
            // of a unit. The order of the corners is part of the key, so the same triangle wound
            // the other way, or begun at another corner, does not match.
            const auto key = [](const engine::Mesh& mesh, size_t i) {
                std::array<float, 9> k{};
                for (int c = 0; c < 3; ++c)
                    for (int d = 0; d < 3; ++d)
                        k[static_cast<size_t>(3 * c + d)] =
                            std::round(mesh.positions[mesh.indices[i + c]][d] * 1e4f);
                return k;
            };
            for (size_t i = 0; i + 2 < shape.surface->indices.size(); i += 3)
                ++drawn[key(*shape.surface, i)];
            // Colliders without a mesh are skipped. For the others, looking up a triangle that was
            // never drawn adds an entry of zero, which then fails the check.
            for (const PieceCollider& part : shape.colliders) {
                if (!part.mesh) continue;
                ++parts;
                for (size_t i = 0; i + 2 < part.mesh->indices.size(); i += 3)
                    EXPECT_GT(drawn[key(*part.mesh, i)], 0) << part.name << " triangle " << i / 3;
            }
        }
    }
    EXPECT_GT(parts, 20);
}

// A point on the floor of a straight piece, in its own frame: `across` to the left of its middle
// line, `along` down its slope; and whether a floor face of the piece's surface lies there.
bool FloorAt(const engine::Mesh& surface, float slopeDegrees, float across, float along) {
    // Seen across the slope, the floor of a straight piece is flat.
    const glm::quat level = glm::inverse(course::Slope(slopeDegrees));
    const glm::vec2 point(across, along);
    for (size_t i = 0; i + 2 < surface.indices.size(); i += 3) {
        glm::vec3 corner[3];
        for (int c = 0; c < 3; ++c) corner[c] = level * surface.positions[surface.indices[i + c]];
        const glm::vec3 normal = glm::cross(corner[1] - corner[0], corner[2] - corner[0]);
        // The first condition drops faces tilted more than about 26 degrees from level, the second
        // faces at another height than the piece's own floor. Absolute values make the winding
        // irrelevant here.
        if (std::abs(normal.y) < 0.9f * glm::length(normal) || std::abs(corner[0].y) > 0.01f)
            continue;  // a wall, or the floor of a lower landing
        const glm::vec2 a(corner[0].x, corner[0].z), b(corner[1].x, corner[1].z),
            c(corner[2].x, corner[2].z);
        const auto side = [](glm::vec2 p, glm::vec2 q, glm::vec2 r) {
            // Twice the signed area of the triangle p, q, r; its sign tells on which side of the
            // line from p to q the point r lies.
            return (q.x - p.x) * (r.y - p.y) - (q.y - p.y) * (r.x - p.x);
        };
        const float d1 = side(a, b, point), d2 = side(b, c, point), d3 = side(c, a, point);
        const bool negative = d1 < 0 || d2 < 0 || d3<0, positive = d1> 0 || d2 > 0 || d3 > 0;
        // Inside the triangle the three signs agree, whichever way it is wound. Zero counts as
        // neither sign, so a point exactly on an edge is on the floor.
        if (!(negative && positive)) return true;
    }
    return false;
}

// A lava pit's hole is as wide and as long as authored, on its side of the piece, in the middle
// of its length, with lava under all of it and floor all round it.
TEST_P(ShippedCourse, ALavaPitsHoleIsAsWideAndAsLongAsAuthoredWithLavaUnderAllOfIt) {
    BuiltLevel level(GetParam());
    int pits = 0;
    float width = level.course->layout.width;
    for (size_t s = 0; s < level.tracks.size(); ++s) {
        const std::vector<PieceLayout>& pieces = level.course->layout.segments[s].pieces;
        for (size_t p = 0; p < pieces.size(); ++p) {
            const PieceLayout& piece = pieces[p];
            // Both widths are read before pieces of other kinds are skipped, because a pit's width
            // depends on every piece before it.
            const float widthHere = WidthsOf(piece, width).entry;
            width = WidthsOf(piece, width).exit;
            if (PieceKindNamed(piece.kind) != PieceKind::LavaPit) continue;
            SCOPED_TRACE("segment " + std::to_string(s) + " piece " + std::to_string(p));
            ++pits;
            // The layout's piece number also finds the built piece, as the run-out comes after all
            // of them.
            const engine::SceneObject& root = *level.tracks[s]->GetObject().Children()[p];
            const engine::Mesh* surface = nullptr;
            const engine::SceneObject* lava = nullptr;
            for (const engine::SceneObject* child : root.Children()) {
                if (child->Name() == "Surface")
                    surface = child->GetComponent<engine::MeshRenderer>()->mesh.get();
                if (child->GetComponent<Lava>()) lava = child;
            }
            ASSERT_TRUE(surface && lava);

            const float half = piece.pitWidth / 2.0f;
            // Left is positive x. On a piece 6 wide, a pit 2 wide on the left has its middle at 3
            // - 1 = 2 and reaches from 1 to the edge at 3; on the right its middle is at -2.
            const float middle = piece.side == "left"    ? widthHere / 2.0f - half
                                 : piece.side == "right" ? half - widthHere / 2.0f
                                                         : 0.0f;
            const float along = piece.length / 2.0f, halfLength = piece.pitLength / 2.0f;
            // The samples stop at 0.95 of the way to the hole's edge, since a point exactly on the
            // edge counts as floor.
            for (float x : {-0.95f, -0.5f, 0.0f, 0.5f, 0.95f})
                for (float z : {-0.95f, 0.0f, 0.95f})
                    EXPECT_FALSE(FloorAt(*surface, piece.slopeDegrees, middle + x * half,
                                         along + z * halfLength))
                        << "a hole at " << x << ", " << z;
            for (float z : {-1.2f, 1.2f})
                EXPECT_TRUE(FloorAt(*surface, piece.slopeDegrees, middle, along + z * halfLength))
                    << "floor before and after the hole";
            for (float x : {-1.0f, 1.0f}) {
                // A pit at one side leaves no floor between itself and the edge of the piece. In
                // the example above, 2 + 1.2 = 3.2 lies beyond 3, so that side is skipped and only
                // the other is checked.
                const float beside = middle + x * (half + 0.2f);
                if (std::abs(beside) < widthHere / 2.0f) {
                    EXPECT_TRUE(FloorAt(*surface, piece.slopeDegrees, beside, along))
                        << "floor beside the hole";
                }
            }

            // The lava box, in the piece's frame: centred under the hole and covering it.
            const glm::vec3 lavaHalf = lava->GetComponent<physics::BoxCollider>()->HalfExtents();
            // Undoing the slope brings the box's centre into the same across and along terms as
            // the hole, so the two can be compared number by number.
            const glm::vec3 lavaCentre = glm::inverse(course::Slope(piece.slopeDegrees)) *
                                         lava->GetTransform().LocalPosition();
            EXPECT_NEAR(lavaCentre.x, middle, 1e-3f);
            EXPECT_NEAR(lavaCentre.z, along, 1e-3f);
            EXPECT_LT(lavaCentre.y, 0.0f) << "under the floor";
            EXPECT_GE(lavaHalf.x, half);
            EXPECT_GE(lavaHalf.z, halfLength);
        }
    }
    EXPECT_GE(pits, 1);
}

// The lava under everything takes any ball that leaves the course: it lies `clearance` below
// the lowest floor and reaches `margin` beyond the course on every side.
TEST_P(ShippedCourse, TheLavaFloorWithItsLavaLiesUnderTheWholeCourse) {
    BuiltLevel level(GetParam());
    const engine::SceneObject* floor = nullptr;
    // Lava pits carry Lava too, so the name picks out the one box under everything.
    for (const Lava* lava : level.t.engine.FindObjectsOfType<Lava>())
        if (lava->GetObject().Name() == "Lava Floor") floor = &lava->GetObject();
    ASSERT_NE(floor, nullptr) << "a lava floor with its Lava";
    const auto* box = floor->GetComponent<physics::BoxCollider>();
    ASSERT_NE(box, nullptr);
    // As a trigger it reports the ball that enters it and gives it nothing to land on.
    EXPECT_TRUE(box->IsTrigger());

    // The limits start far outside any course and in reverse, so the first vertex replaces both.
    glm::vec3 lo(1e9f), hi(-1e9f);
    for (const Track* track : level.tracks) {
        std::vector<engine::SceneObject*> drawn;
        BuiltLevel::Collect<engine::MeshRenderer>(track->GetObject(), drawn);
        for (const engine::SceneObject* object : drawn) {
            const auto* renderer = object->GetComponent<engine::MeshRenderer>();
            // Only drawn meshes shape the bounds. Their vertices are moved to world space first,
            // as every piece has its own position and turn.
            if (renderer->kind != engine::MeshRenderer::MeshKind::Mesh) continue;
            const glm::mat4 world = object->GetTransform().WorldMatrix();
            for (const glm::vec3& p : renderer->mesh->positions) {
                const glm::vec3 w(world * glm::vec4(p, 1.0f));
                lo = glm::min(lo, w);
                hi = glm::max(hi, w);
            }
        }
    }
    const LavaFloorLayout& layout = level.course->layout.lavaFloor;
    const glm::vec3 centre = floor->GetTransform().WorldPosition();
    const glm::vec3 half = box->HalfExtents();
    // This compares the top of the lava with the lowest drawn vertex. If that is at -40 and the
    // clearance is 3, the top may be at -43 or lower. Adding half extents along the world's axes
    // supposes that the box is not rotated.
    EXPECT_LE(centre.y + half.y, lo.y - layout.clearance + 1e-3f);
    EXPECT_LE(centre.x - half.x, lo.x - layout.margin);
    EXPECT_GE(centre.x + half.x, hi.x + layout.margin);
    EXPECT_LE(centre.z - half.z, lo.z - layout.margin);
    EXPECT_GE(centre.z + half.z, hi.z + layout.margin);
}

// The standings rank balls by the place of their last gate, so each track's gates count in
// course order: by piece, and within a mesh piece by the order of their names.
TEST_P(ShippedCourse, EveryTracksGatesCountInCourseOrder) {
    BuiltLevel level(GetParam());
    for (const Track* track : level.tracks) {
        SCOPED_TRACE(track->GetObject().Name());
        const auto& pieces = track->GetObject().Children();
        // Each gate is placed by its piece's number and then its own number within the piece.
        // Pairs compare in that order, so (1, 5) comes before (2, 0).
        std::vector<std::pair<size_t, size_t>> places;
        for (const engine::Ref<CheckPoint>& gate : track->checkPoints) {
            // This takes gates to be direct children of their piece.
            const engine::SceneObject* piece = gate->GetObject().Parent();
            const auto& children = piece->Children();
            places.emplace_back(
                std::find(pieces.begin(), pieces.end(), piece) - pieces.begin(),
                std::find(children.begin(), children.end(), &gate->GetObject()) - children.begin());
        }
        EXPECT_TRUE(std::is_sorted(places.begin(), places.end()));
        // Sorting alone would accept the same gate listed twice. Together the two checks demand
        // places that strictly rise.
        EXPECT_EQ(std::adjacent_find(places.begin(), places.end()), places.end());
    }
}

// Every parameterised test of the fixture runs once for each of these files.
INSTANTIATE_TEST_SUITE_P(Levels, ShippedCourse,
                         ::testing::Values("levels/Level1.json", "levels/Level2.json"));

// A course of one short chain on the first track and plain ramps on the others, built from
// code.
struct SmallCourse {
    // The chain becomes the first segment and every other shipped track gets a single default
    // piece, so the layout has a segment for each track.
    explicit SmallCourse(std::vector<PieceLayout> chain) {
        world = &physics::PhysicsWorld::Install(t.engine);
        world->SetGravity(glm::vec3(0.0f, -17.5f, 0.0f));
        course.segments.push_back({kShippedTracks.front(), std::move(chain)});
        for (size_t i = 1; i < kShippedTracks.size(); ++i)
            course.segments.push_back({kShippedTracks[i], {PieceLayout{}}});
        // The layout passes through the checker before it is built, so a mistake in a test's chain
        // is reported here as such.
        const storage::Result<void> checked =
            CheckCourseLayout(course, {kRosterSize, kShippedTracks}, "small");
        EXPECT_TRUE(checked) << (checked ? "" : checked.ErrorMessage());
        storage::Result<ObjPieces> meshes = LoadObjPieces(course, ShippedContent(), "small");
        EXPECT_TRUE(meshes) << meshes.ErrorMessage();
        if (meshes) pieces = std::move(*meshes);
        // The callback uses this object's layout and pieces through `this`, so a SmallCourse must
        // stay in place after construction.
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
    // The span is taken over every vertex of the mesh. For comparison, the slope alone lowers the
    // curve's centre line by about 1.10: radius 5 times a quarter turn times the tangent of 8
    // degrees.
    float highest = -1e9f, lowest = 1e9f;
    for (const glm::vec3& p : mesh.positions) {
        highest = std::max(highest, p.y);
        lowest = std::min(lowest, p.y);
    }
    EXPECT_GT(highest - lowest, 1.5f) << "tilted in the middle";
}

// A mesh piece's turn is in degrees, as every angle of the format is.
TEST(CourseBuild, AMeshPieceTurnsTheCourseByItsDegrees) {
    SmallCourse small({{}, {.kind = "mesh", .turnDegrees = 90.0f, .file = "pieces/bowl.obj"}, {}});
    ExpectChainedAsLaidOut(small.course, small.pieces, small.tracks);
    // The chain check works out its expectation with ExitOf, so the heading of the third piece is
    // also compared with a fixed direction that does not depend on it.
    const glm::vec3 after =
        small.tracks[0]->GetObject().Children()[2]->GetTransform().WorldRotation() *
        glm::vec3(0.0f, 0.0f, 1.0f);
    EXPECT_NEAR(after.x, 1.0f, 1e-4f) << "a quarter turn to the left of +z";
}

TEST(CourseBuild, ABallThrownBackOnAWiderPieceStaysOnTheCourse) {
    // A bumper can send a ball back up the slope along the wide piece's edge, beside the
    // narrower way it came in by.
    SmallCourse small({{.length = 6.0f}, {.length = 6.0f, .width = 9.0f}, {}});
    const engine::SceneObject& wide = *small.tracks[0]->GetObject().Children()[1];
    const glm::vec3 start = wide.GetTransform().WorldPosition();
    engine::SceneObject& ball = small.t.engine.CreateObject("ball");
    // At 3.8 to the left, a ball of radius 0.5 reaches 4.3, still within the wide piece's half
    // width of 4.5. It starts 1 unit past the entry.
    ball.GetTransform().SetLocalPosition(start + glm::vec3(3.8f, 0.6f, 1.0f));
    auto& body = ball.AddComponent<physics::RigidBody>(
        physics::RigidBody::Settings{.radius = 0.5f, .mass = 40.0f});
    // The ball is sent back towards the entry, so it comes to the place where the width changes.
    body.SetVelocity(glm::vec3(0.0f, 0.0f, -6.0f));
    small.t.runner.StepSeconds(1.5);
    // A ball that left the course would soon be far below: one second of free fall at a gravity of
    // 17.5 covers 8.75 units. The limit of 2 leaves room for rolling but not for a fall.
    EXPECT_GT(ball.GetTransform().WorldPosition().y, start.y - 2.0f)
        << "it did not fall off behind";
}

// A ball rolling down beside a lava pit's hole rolls over one face from the pit's start to its
// end: no seam across its way knocks it up off the floor.
TEST(CourseBuild, ABallRollsPastALavaPitWithoutABump) {
    SmallCourse small({{.kind = "lavaPit",
                        .length = 8.0f,
                        .slopeDegrees = 6.0f,
                        .side = "middle",
                        .pitWidth = 2.0f,
                        .pitLength = 2.0f},
                       {}});
    const engine::SceneObject& pit = *small.tracks[0]->GetObject().Children()[0];
    // The piece's root does not pitch, so the slope is applied on top of its rotation to get the
    // floor's own directions.
    const glm::quat slope = pit.GetTransform().WorldRotation() * course::Slope(6.0f);
    engine::SceneObject& ball = small.t.engine.CreateObject("ball");
    // The hole reaches 1 unit to each side of the middle, so a ball of radius 0.5 at 2 across
    // keeps half a unit clear of it. The height of 0.5 puts it right on the floor.
    ball.GetTransform().SetLocalPosition(pit.GetTransform().WorldPosition() +
                                         slope * glm::vec3(2.0f, 0.5f, 0.5f));
    auto& body = ball.AddComponent<physics::RigidBody>(
        physics::RigidBody::Settings{.radius = 0.5f, .mass = 40.0f, .friction = 0.6f});
    small.t.runner.StepFrame();
    body.SetVelocity(slope * glm::vec3(0.0f, 0.0f, 3.0f));
    const glm::vec3 up = slope * glm::vec3(0.0f, 1.0f, 0.0f);
    float off = 0.0f;
    for (int step = 0; step < 60; ++step) {
        // The world is stepped directly, 0.02 seconds at a time, so that the speed can be read
        // after each single step and a short knock is not missed.
        small.world->Step(0.02f);
        const glm::vec3 along = glm::inverse(slope) * (ball.GetTransform().WorldPosition() -
                                                       pit.GetTransform().WorldPosition());
        // The piece is 8 long. Stopping at 7 keeps the seam to the next piece out of the
        // measurement.
        if (along.z > 7.0f) break;
        off = std::max(off, std::abs(glm::dot(body.Velocity(), up)));
    }
    // The ball began at 3 down the slope, so rolling downhill must have made it faster.
    EXPECT_GT(glm::dot(body.Velocity(), slope * glm::vec3(0, 0, 1)), 3.0f) << "it rolled on";
    EXPECT_LT(off, 0.005f) << "speed off the floor, units a second";
}

TEST(CourseGeometry, FloorsFaceUpAndWallsFaceTheMiddle) {
    const std::vector<TrackSection> sections{
        TrackSection{.centre = glm::vec3(0.0f), .halfWidth = 2.0f, .wallHeight = 1.0f},
        TrackSection{
            .centre = glm::vec3(0.0f, -1.0f, 5.0f), .halfWidth = 2.0f, .wallHeight = 1.0f}};
    // The side is the sign of x on which the wall stands, so the wall at +x has to face -x and the
    // other way round.
    for (int side : {1, -1}) {
        MeshBuilder builder;
        AddWall(builder, sections, side);
        const engine::MeshRef wall = builder.Build("wall");
        // Two sections enclose one stretch of wall, a quad of two triangles.
        ASSERT_EQ(wall->TriangleCount(), 2u);
        for (const glm::vec3& normal : wall->normals)
            EXPECT_NEAR(normal.x, -static_cast<float>(side), 1e-5f) << "side " << side;
    }
    MeshBuilder builder;
    AddFloor(builder, sections);
    // Both floors go into the same builder, two triangles each, which accounts for the four
    // expected below.
    AddFloor(builder, sections, -1.0f, -0.5f);
    const engine::MeshRef floor = builder.Build("floor");
    ASSERT_EQ(floor->TriangleCount(), 4u);
    // The direction is worked out from the order of the indices, independently of the stored
    // normals. The sections drop 1 unit over 5, so the faces are not quite level and only the sign
    // of y is checked.
    for (size_t i = 0; i < floor->indices.size(); i += 3) {
        const glm::vec3& a = floor->positions[floor->indices[i]];
        const glm::vec3 face = glm::cross(floor->positions[floor->indices[i + 1]] - a,
                                          floor->positions[floor->indices[i + 2]] - a);
        EXPECT_GT(face.y, 0.0f) << "wound counter-clockwise seen from above";
    }
    for (const glm::vec3& normal : floor->normals) EXPECT_NEAR(glm::length(normal), 1.0f, 1e-5f);
}

}  // namespace
