/*
 * Turns a course layout into scene objects: the bench with its spawn points, one track object per
 * segment with its pieces below it, and a lava volume under it all. The bench comes first, then
 * the plan is walked once, each segment taking its own run of entries and filling its track's
 * gates, finish and end wall. Boxes and surfaces widen shared bounds as they are made, and the
 * lava floor is sized from those bounds, so it has to come last.
 */
#include "scenes/CourseRecipes.h"

#include <algorithm>
#include <cmath>
#include <glm/geometric.hpp>
#include <glm/gtc/constants.hpp>
#include <glm/gtc/quaternion.hpp>
#include <limits>
#include <memory>
#include <string>

#include "platform/physics/BoxCollider.h"
#include "platform/physics/CylinderCollider.h"
#include "platform/physics/MeshCollider.h"
#include "platform/render/Material.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/ParticleEffect.h"
#include "race/BallBench.h"
#include "race/BallSize.h"
#include "race/CheckPoint.h"
#include "race/Finish.h"
#include "race/Lava.h"
#include "race/Track.h"
#include "scenes/CourseGeometry.h"
#include "scenes/CourseOrientation.h"
#include "scenes/CoursePieces.h"
#include "scenes/CoursePlan.h"

namespace {

constexpr float kBenchFloorThickness = 0.5f;
constexpr float kBlockerHalfDepth = 0.25f;
// From the bench's front edge back to the blocker's centre; with a half depth of 0.25, its front
// face stands 0.05 behind the edge.
constexpr float kBlockerFromFront = 0.3f;
constexpr float kStartViewLead = 2.5f;

using course::Slope;
using course::Yaw;

engine::MaterialRef Look(const char* name, glm::vec4 color, bool emissive = false) {
    return std::make_shared<const engine::Material>(engine::Material{name, color, emissive});
}

// One material per look, shared by every piece of the course.
struct Looks {
    engine::MaterialRef floor = Look("track", glm::vec4(0.75f, 0.78f, 0.85f, 1.0f));
    engine::MaterialRef rail = Look("rail", glm::vec4(0.35f, 0.4f, 0.5f, 1.0f));
    engine::MaterialRef lava = Look("lava", glm::vec4(1.0f, 0.3f, 0.05f, 1.0f), true);
    engine::MaterialRef finish = Look("finish", glm::vec4(0.96f, 0.96f, 0.96f, 1.0f));
    engine::MaterialRef finishDark = Look("finish dark", glm::vec4(0.1f, 0.1f, 0.12f, 1.0f));
    engine::MaterialRef peg = Look("peg", glm::vec4(0.95f, 0.8f, 0.2f, 1.0f));
    engine::MaterialRef bumper = Look("bumper", glm::vec4(0.9f, 0.15f, 0.45f, 1.0f));
    engine::MaterialRef bench = Look("bench", glm::vec4(0.55f, 0.45f, 0.35f, 1.0f));
    engine::MaterialRef blocker = Look("blocker", glm::vec4(0.9f, 0.2f, 0.2f, 1.0f));
};

// The lowest and widest reach of the course, for the lava floor.
struct Bounds {
    // Starts inside out, so that the first point added sets both corners. The upper corner needs
    // lowest(), since min() of a float is the smallest positive value and would hide negative
    // coordinates.
    glm::vec3 min{std::numeric_limits<float>::max()};
    glm::vec3 max{std::numeric_limits<float>::lowest()};
    void Add(const glm::vec3& p) {
        min = glm::min(min, p);
        max = glm::max(max, p);
    }
};

// Made for one Build: the bounds gather over the whole run and are not reset. It keeps references
// to the engine, the layout and the pieces, which must outlive it.
class CourseBuilder {
public:
    CourseBuilder(engine::Engine& engine, const CourseLayout& course, const ObjPieces& pieces,
                  CourseColliders colliders)
        : engine_(engine), course_(course), pieces_(pieces), colliders_(colliders) {}

    BuiltCourse Build(engine::Template ballTemplate) {
        BallBench& bench = Bench(std::move(ballTemplate));
        const std::vector<PlannedPiece> plan = PlanCourse(course_, pieces_);
        std::vector<Track*> tracks;
        auto next = plan.begin();
        for (size_t s = 0; s < course_.segments.size(); ++s) {
            // The plan lists its entries in segment order, so a segment's entries lie side by side
            // and one pass finds them all. A segment of three built pieces takes four entries, the
            // last being its run-out.
            auto end = next;
            while (end != plan.end() && end->segment == s) ++end;
            // Tracks are kept in the order of the layout's segments, whatever their trackIndex
            // says.
            tracks.push_back(&Segment(course_.segments[s], next, end));
            next = end;
        }
        LavaFloor();
        return BuiltCourse{bench, std::move(tracks)};
    }

private:
    // Objects ------------------------------------------------------------------------------

    engine::SceneObject& Object(const std::string& name, engine::SceneObject& parent,
                                const Placement& pose = {}) {
        // The pose is set as a local one, so it counts from the parent's frame.
        engine::SceneObject& object = engine_.CreateObject(name, &parent);
        object.GetTransform().SetLocalPosition(pose.position);
        object.GetTransform().SetLocalRotation(pose.rotation);
        return object;
    }

    engine::SceneObject& Box(const std::string& name, engine::SceneObject& parent,
                             const Placement& pose, const glm::vec3& halfExtents, bool trigger,
                             const engine::MaterialRef& look) {
        engine::SceneObject& box = Object(name, parent, pose);
        box.AddComponent<physics::BoxCollider>(halfExtents, trigger);
        // The collider takes half extents and the renderer full sizes, hence the doubling; both
        // then cover the same box.
        box.AddComponent<engine::MeshRenderer>(engine::MeshRenderer::MeshKind::Box,
                                               halfExtents * 2.0f, look);
        // Reads the box's world position, so the pose has to be set by now.
        Include(box, halfExtents);
        return box;
    }

    // A piece's floor and walls: drawn as one mesh, and meeting the balls as the parts of
    // `colliders`.
    void Surface(engine::SceneObject& piece, const engine::MeshRef& drawn,
                 const std::vector<PieceCollider>& colliders) {
        engine::SceneObject& surface = Object("Surface", piece);
        // The two modes differ in what the balls meet, not in what is drawn. TriangleMeshes puts
        // the whole drawn mesh into one collider on the surface itself; Solids gives each part an
        // object and a collider of its own further down.
        if (colliders_ == CourseColliders::TriangleMeshes) {
            surface.AddComponent<physics::MeshCollider>(drawn->positions, drawn->indices,
                                                        physics::MeshCollider::Edges::AsTheyAre);
        }
        surface.AddComponent<engine::MeshRenderer>(drawn, glm::vec3(1.0f), looks_.floor);
        if (colliders_ == CourseColliders::Solids) {
            for (const PieceCollider& part : colliders) {
                // A part with a mesh leaves its box placement at the default, so its object sits
                // at the piece's origin and the mesh's corners keep their places in the piece's
                // frame.
                engine::SceneObject& object = Object(part.name, surface, part.box.placement);
                if (part.mesh) {
                    object.AddComponent<physics::MeshCollider>(part.mesh->positions,
                                                               part.mesh->indices);
                } else {
                    object.AddComponent<physics::BoxCollider>(part.box.halfExtents);
                }
            }
        }
        // Surfaces count corner by corner in world terms, which follows a long sloping piece
        // closely where a reach around its centre would be far too wide.
        const glm::mat4 world = surface.GetTransform().WorldMatrix();
        for (const glm::vec3& p : drawn->positions)
            bounds_.Add(glm::vec3(world * glm::vec4(p, 1.0f)));
    }

    // Takes half the box's diagonal as its reach in every direction, so the bounds hold the box
    // however it is turned, at the price of some slack. A gate with half extents (3, 1.25, 0.1)
    // counts as about 3.25 each way, its height included.
    void Include(engine::SceneObject& object, const glm::vec3& halfExtents) {
        const glm::vec3 centre = object.GetTransform().WorldPosition();
        const float reach = glm::length(halfExtents);
        bounds_.Add(centre - glm::vec3(reach));
        bounds_.Add(centre + glm::vec3(reach));
    }

    // A box the balls touch but nobody sees: a checkpoint gate, or the collider under a look
    // of its own.
    engine::SceneObject& UnseenBox(const std::string& name, engine::SceneObject& parent,
                                   const Placement& pose, const glm::vec3& halfExtents,
                                   bool trigger) {
        engine::SceneObject& box = Object(name, parent, pose);
        box.AddComponent<physics::BoxCollider>(halfExtents, trigger);
        // Unseen boxes widen the bounds as well, so the lava floor also lies below gates and
        // finish lines.
        Include(box, halfExtents);
        return box;
    }

    // The race's own bookkeeping, not scenery: drawn, a gate would be a wall across the track.
    CheckPoint& Gate(Track& track, engine::SceneObject& parent, const Placement& pose,
                     const glm::vec3& halfExtents) {
        // The name takes the number of gates the track already has, so it matches the gate's place
        // in `checkPoints` as long as the gate is named before it is added. Pieces are built in
        // course order, which makes this the order along the track.
        engine::SceneObject& gate =
            UnseenBox("CheckPoint " + std::to_string(track.checkPoints.size()), parent, pose,
                      halfExtents, true);
        CheckPoint& checkPoint = gate.AddComponent<CheckPoint>();
        track.checkPoints.emplace_back(checkPoint);
        return checkPoint;
    }

    void LavaBox(engine::SceneObject& parent, const std::string& name, const Placement& pose,
                 const glm::vec3& halfExtents) {
        // A trigger rather than a solid box, with its lava look drawn at the same size.
        Box(name, parent, pose, halfExtents, true, looks_.lava).AddComponent<Lava>();
    }

    Finish& FinishLine(engine::SceneObject& parent, const Placement& pose,
                       const glm::vec3& halfExtents) {
        // The solid box that takes the balls out is drawn as a checkered band with a banner
        // over it, so the line reads as a finish and the balls are seen reaching it.
        engine::SceneObject& line = UnseenBox("Finish", parent, pose, halfExtents, false);
        // The look is made in the frame of the finish box, so its two meshes hang below the line
        // without a pose of their own.
        const FinishLineMeshes look = FinishLineLook(halfExtents);
        Object("Finish Light", line)
            .AddComponent<engine::MeshRenderer>(look.light, glm::vec3(1.0f), looks_.finish);
        Object("Finish Dark", line)
            .AddComponent<engine::MeshRenderer>(look.dark, glm::vec3(1.0f), looks_.finishDark);
        Finish& finish = line.AddComponent<Finish>();
        // The confetti sits 1.5 above the top of the box: with a half height of 1.25, that is 2.75
        // above its centre.
        engine::SceneObject& confetti =
            Object("Confetti", line, {.position = glm::vec3(0.0f, halfExtents.y + 1.5f, 0.0f)});
        finish.confetti = confetti.AddComponent<engine::ParticleEffect>(2.0f);
        // The confetti and the line each get their own inactive flag, and nothing in the builder
        // turns them on again. The track's finish refers to a line that is still off when the
        // build ends.
        confetti.SetActive(false);
        line.SetActive(false);
        return finish;
    }

    // The bench ------------------------------------------------------------------------------

    BallBench& Bench(engine::Template ballTemplate) {
        const CourseBenchLayout& layout = course_.bench;
        const float halfWidth = course_.width / 2.0f;
        const float railHeight = course_.railHeight;
        // Distance from the front edge back to the first row of spawn points. The layout's gap
        // counts from the blocker's back face, so a frontGap of 0.5 gives 0.3 + 0.25 + 0.5 = 1.05.
        const float frontRow = kBlockerFromFront + kBlockerHalfDepth + layout.frontGap;
        // The back wall's inner face stands here, leaving 0.5 between it and the balls of the last
        // row.
        const float depth =
            frontRow + static_cast<float>(layout.rows - 1) * layout.spacing + kBallRadius + 0.5f;

        // The bench's own point, which the start view looks at, lies behind the middle of its
        // spawn points, so that the bench shows above the start button with the course ahead of
        // it; its front edge, where the course begins, stays at the origin.
        const float middle =
            frontRow + static_cast<float>(layout.rows - 1) * layout.spacing / 2.0f + kStartViewLead;
        // Takes a point measured from the front edge, with negative z toward the back, into the
        // root's frame, whose origin lies `middle` behind that edge. Every child of the bench is
        // placed through this, so moving the bench's own point leaves the bench itself where it
        // was.
        const auto local = [middle](glm::vec3 fromFront) {
            return fromFront + glm::vec3(0.0f, 0.0f, middle);
        };
        engine::SceneObject& root = engine_.CreateObject("BallBench");
        // Undoes the shift made by `local`: the front edge at local (0, 0, middle) lands on (0,
        // kStepDown, 0) for any slope. The first piece starts at the world's origin, so balls step
        // down onto it just as they do between pieces.
        root.GetTransform().SetLocalPosition(glm::vec3(0.0f, kStepDown, 0.0f) +
                                             Slope(layout.slopeDegrees) *
                                                 glm::vec3(0.0f, 0.0f, -middle));
        root.GetTransform().SetLocalRotation(Slope(layout.slopeDegrees));
        BallBench& bench = root.AddComponent<BallBench>();
        bench.ballTemplate = std::move(ballTemplate);

        // The walls run from the underside of the floor up to the rail height. With rails of 1.5
        // and a floor of 0.5, the half height is 1 and the centre 0.5, so they span -0.5 to 1.5.
        const float wallHalfHeight = (railHeight + kBenchFloorThickness) / 2.0f;
        const float wallCentre = (railHeight - kBenchFloorThickness) / 2.0f;
        // The centre lies half a thickness down, which puts the floor's top at height 0 in the
        // bench's frame.
        Box("Bench Floor", root,
            {.position = local({0.0f, -kBenchFloorThickness / 2.0f, -depth / 2.0f})},
            glm::vec3(halfWidth, kBenchFloorThickness / 2.0f, depth / 2.0f), false, looks_.bench);
        // The rails stand outside the floor, their inner faces on its edges, so the lane keeps the
        // full course width.
        for (int side : {1, -1}) {
            Box(side > 0 ? "Bench Rail Left" : "Bench Rail Right", root,
                {.position = local(
                     {static_cast<float>(side) * (halfWidth + 0.25f), wallCentre, -depth / 2.0f})},
                glm::vec3(0.25f, wallHalfHeight, depth / 2.0f), false, looks_.bench);
        }
        // Wider than the floor by 0.5 on each side, the thickness of a rail, so that it closes the
        // corners behind both rails.
        Box("Bench Back", root, {.position = local({0.0f, wallCentre, -depth - 0.25f})},
            glm::vec3(halfWidth + 0.5f, wallHalfHeight, 0.25f), false, looks_.bench);
        // Reaches across the whole lane and is kept on the bench, so that the balls behind it can
        // be let go later.
        bench.blocker = Box("Blocker", root, {.position = local({0.0f, 0.75f, -kBlockerFromFront})},
                            glm::vec3(halfWidth, 0.75f, kBlockerHalfDepth), false, looks_.blocker);

        for (int row = 0; row < layout.rows; ++row) {
            // Every other row sits a quarter lane over, so balls of different rows meet, and
            // the rows lie an eighth of a lane either side of the course's middle, so that no
            // ball starts on it: a ball rolls dead straight down a flat floor, and one on the
            // middle would meet a post standing there square on and come to rest against it.
            const float stagger = (row % 2 == 1 ? 1.0f : -1.0f) * layout.spacing / 8.0f;
            for (int column = 0; column < layout.columns; ++column) {
                // Columns are centred on the lane before the stagger is added. With four columns
                // at a spacing of 1, the even rows stand at -1.625, -0.625, 0.375 and 1.375, and
                // the odd rows at -1.375, -0.375, 0.625 and 1.625.
                const float x =
                    (static_cast<float>(column) - static_cast<float>(layout.columns - 1) / 2.0f) *
                        layout.spacing +
                    stagger;
                const float z = -frontRow - static_cast<float>(row) * layout.spacing;
                // A spawn point is where a ball's centre goes: one radius above the floor, and
                // 0.05 more so that the ball does not start out touching it. Points are added row
                // by row from the front, and the number in the name is the index in `spawnPoints`.
                engine::SceneObject& point =
                    Object("Spawn Point " + std::to_string(bench.spawnPoints.size()), root,
                           {.position = local({x, kBallRadius + 0.05f, z})});
                bench.spawnPoints.emplace_back(point);
            }
        }
        return bench;
    }

    // Segments -------------------------------------------------------------------------------

    using PlanStep = std::vector<PlannedPiece>::const_iterator;

    Track& Segment(const SegmentLayout& layout, PlanStep first, PlanStep end) {
        // The plan's placements are in world terms but are set as local poses under this root, so
        // the root has to stay unmoved and unturned.
        engine::SceneObject& root =
            engine_.CreateObject("Track " + std::to_string(layout.trackIndex));
        Track& track = root.AddComponent<Track>();
        track.trackIndex = layout.trackIndex;
        for (PlanStep piece = first; piece != end; ++piece) {
            // A run-out carries the index of the piece before it, so this lookup stays in range
            // for it too, though its case does not use the result.
            const PieceLayout& pieceLayout = layout.pieces[piece->index];
            switch (piece->kind) {
                case PlannedPiece::Kind::Built:
                    BuiltPiece(track, root, *piece, pieceLayout);
                    break;
                case PlannedPiece::Kind::RunOut:
                    RunOut(track, root, *piece);
                    break;
                case PlannedPiece::Kind::Mesh:
                    // The plan adds no run-out after a mesh piece, so the last one in a segment
                    // has to supply the finish and the end itself.
                    MeshPiece(track, root, *piece, piece->index + 1 == layout.pieces.size());
                    break;
            }
        }
        return track;
    }

    engine::SceneObject& PieceRoot(engine::SceneObject& segment, const std::string& name,
                                   const PlannedPiece& piece) {
        return Object(name, segment, piece.placement);
    }

    static std::string NameOf(const PlannedPiece& piece, const PieceLayout& layout) {
        return "Piece " + std::to_string(piece.index) + " " + layout.kind;
    }

    void BuiltPiece(Track& track, engine::SceneObject& segment, const PlannedPiece& piece,
                    const PieceLayout& layout) {
        const PieceShape& shape = piece.shape;
        engine::SceneObject& root = PieceRoot(segment, NameOf(piece, layout), piece);
        Surface(root, shape.surface, shape.colliders);
        const bool bumpers = PieceKindNamed(layout.kind) == PieceKind::Bumpers;
        for (const PiecePost& post : shape.posts) {
            // The number comes from the post's address within the vector, so the loop has to go by
            // reference; with a copy the subtraction would mean nothing.
            engine::SceneObject& object =
                Object((bumpers ? "Bumper " : "Peg ") + std::to_string(&post - &shape.posts[0]),
                       root, post.placement);
            auto& collider =
                object.AddComponent<physics::CylinderCollider>(post.radius, post.halfHeight);
            // Only bumpers get a surface of their own; pegs keep the collider's default.
            if (bumpers)
                collider.SetSurface({.friction = 0.3f, .restitution = layout.bumperRestitution});
            // The shared cylinder has radius 0.5 and height 1, so doubling the radius and the half
            // height gives the post's true size. A post of radius 0.25 and half height 0.75 is
            // scaled by (0.5, 1.5, 0.5).
            object.AddComponent<engine::MeshRenderer>(
                UnitCylinder(),
                glm::vec3(2.0f * post.radius, 2.0f * post.halfHeight, 2.0f * post.radius),
                bumpers ? looks_.bumper : looks_.peg);
        }
        for (const PieceBox& lava : shape.lava)
            LavaBox(root, "Lava", lava.placement, lava.halfExtents);
        // The shape of a built piece has a gate in any case; the layout decides whether it becomes
        // a checkpoint.
        if (layout.checkPoint) Gate(track, root, shape.gate.placement, shape.gate.halfExtents);
    }

    // The straight after a segment's last built piece: finish line and end wall.
    void RunOut(Track& track, engine::SceneObject& segment, const PlannedPiece& piece) {
        // Set for run-out entries alone, so this method is only for those.
        const RunOutShape& shape = *piece.runOut;
        engine::SceneObject& root = PieceRoot(segment, "Run-out", piece);
        Surface(root, shape.piece.surface, shape.piece.colliders);
        track.finish = FinishLine(root, shape.finish.placement, shape.finish.halfExtents);
        engine::SceneObject& end =
            Box("Track End", root, shape.end.placement, shape.end.halfExtents, false, looks_.rail);
        // The end wall starts inactive, like the finish line, and the track keeps hold of it.
        end.SetActive(false);
        track.trackEnd = end;
    }

    void MeshPiece(Track& track, engine::SceneObject& segment, const PlannedPiece& planned,
                   bool endsSegment) {
        const ObjPiece& piece = *planned.mesh;
        engine::SceneObject& root = PieceRoot(
            segment, NameOf(planned, course_.segments[planned.segment].pieces[planned.index]),
            planned);
        // An OBJ piece has no separate parts, so its whole surface is handed over as the single
        // part, and it meets the balls as triangles in either mode.
        Surface(root, piece.surface, {{"Mesh", {}, piece.surface}});

        // The volumes are given in the piece's own frame without a rotation; they turn with the
        // course because they hang below the piece's root.
        for (const ObjPiece::Volume& volume : piece.checkPoints)
            Gate(track, root, {.position = volume.centre}, volume.halfExtents);
        for (const ObjPiece::Volume& volume : piece.lava)
            LavaBox(root, "Lava " + volume.name, {.position = volume.centre}, volume.halfExtents);
        // The last piece of a segment must come with a finish volume. An end volume may be left
        // out: an empty object then takes its place, so the track has an end object either way.
        if (endsSegment) {
            track.finish =
                FinishLine(root, {.position = piece.finish->centre}, piece.finish->halfExtents);
            engine::SceneObject& end = piece.end
                                           ? Box("Track End", root, {.position = piece.end->centre},
                                                 piece.end->halfExtents, false, looks_.rail)
                                           : Object("Track End", root);
            end.SetActive(false);
            track.trackEnd = end;
        }
    }

    // Under everything, a lava volume that takes any ball leaving the course. It is not drawn:
    // a glowing sea under the whole course would outshine the track, so the course hangs in the
    // sky and a ball that leaves it drops out of sight; the pits on the track show their lava.
    void LavaFloor() {
        const LavaFloorLayout& layout = course_.lavaFloor;
        constexpr float kThickness = 4.0f;
        // The volume's top lies `clearance` under the lowest point reached. With a lowest point of
        // -20 and a clearance of 5, the top is at -25 and the centre at -27.
        const glm::vec3 centre((bounds_.min.x + bounds_.max.x) / 2.0f,
                               bounds_.min.y - layout.clearance - kThickness / 2.0f,
                               (bounds_.min.z + bounds_.max.z) / 2.0f);
        // The margin is added on all four sides, beyond the widest reach of the course.
        const glm::vec3 half((bounds_.max.x - bounds_.min.x) / 2.0f + layout.margin,
                             kThickness / 2.0f,
                             (bounds_.max.z - bounds_.min.z) / 2.0f + layout.margin);
        engine::SceneObject& lava = engine_.CreateObject("Lava Floor");
        // The object has no parent, so the world coordinates of the bounds serve directly as its
        // local position.
        lava.GetTransform().SetLocalPosition(centre);
        lava.AddComponent<physics::BoxCollider>(half, true);
        lava.AddComponent<Lava>();
    }

    engine::Engine& engine_;
    const CourseLayout& course_;
    const ObjPieces& pieces_;
    CourseColliders colliders_;
    Looks looks_;
    // Widened by each box and surface as it is made, and read only by LavaFloor.
    Bounds bounds_;
};

}  // namespace

BuiltCourse BuildCourse(engine::Engine& engine, const CourseLayout& course, const ObjPieces& pieces,
                        engine::Template ballTemplate, CourseColliders colliders) {
    // Named so that it lives until the function returns and spans the whole build; an unnamed
    // temporary would end on this line.
    const engine::BuildScope building(engine);
    return CourseBuilder(engine, course, pieces, colliders).Build(std::move(ballTemplate));
}
