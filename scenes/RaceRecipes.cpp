/*
 * Builds the race scene out of boxes: ramp segments with their gates, lava and finish, the start
 * bench with its spawn points, the ball template and the race manager. Solid and trigger parts
 * alike go through one box helper, and a part is placed in its root's frame, so only the root
 * carries position and slope. Build the tracks and the bench first, since the manager is given
 * references to them. The floor, rail and end wall sizes share the constants below, which keeps
 * their edges flush.
 */
#include "scenes/RaceRecipes.h"

#include <glm/gtc/quaternion.hpp>
#include <memory>
#include <string>

#include "platform/physics/BoxCollider.h"
#include "platform/physics/RigidBody.h"
#include "platform/render/Material.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/ParticleEffect.h"
#include "race/Ball.h"
#include "race/BallBench.h"
#include "race/BallDataHolder.h"
#include "race/BallTag.h"
#include "race/CheckPoint.h"
#include "race/Finish.h"
#include "race/GameplaySettings.h"
#include "race/Lava.h"
#include "race/Track.h"
#include "race/TrackManager.h"

namespace {

// Floors hang below y = 0, so the running surface stays at zero in the piece's frame whatever this
// thickness is.
constexpr float kFloorThickness = 0.5f;
constexpr float kRailThickness = 0.5f;
constexpr float kRailHeight = 1.5f;

// Each call makes a new material. A caller that wants several pieces to share one keeps the
// returned reference and passes it on.
engine::MaterialRef Look(const char* name, glm::vec4 color) {
    return std::make_shared<const engine::Material>(engine::Material{name, color});
}

// A positive turn about +x tips +z downwards, so a positive slope falls. At 10 degrees the vector
// (0, 0, 20) becomes about (0, -3.47, 19.70).
glm::quat Slope(float degrees) {
    return glm::angleAxis(glm::radians(degrees), glm::vec3(1.0f, 0.0f, 0.0f));
}

// A box of the course in its parent's frame: drawn, and solid or a trigger.
engine::SceneObject& Piece(engine::Engine& engine, engine::SceneObject& parent,
                           const std::string& name, const glm::vec3& centre,
                           const glm::vec3& halfExtents, bool trigger,
                           const engine::MaterialRef& material) {
    engine::SceneObject& piece = engine.CreateObject(name, &parent);
    piece.GetTransform().SetLocalPosition(centre);
    // The collider takes half extents while the renderer takes the full size, hence the doubling
    // below. Passing the same measure to both would make the drawn box and the solid one differ.
    piece.AddComponent<physics::BoxCollider>(halfExtents, trigger);
    piece.AddComponent<engine::MeshRenderer>(engine::MeshRenderer::MeshKind::Box,
                                             halfExtents * 2.0f, material);
    return piece;
}

void Rails(engine::Engine& engine, engine::SceneObject& parent, float width, float fromZ, float toZ,
           const engine::MaterialRef& material) {
    // A rail reaches from the underside of the floor to kRailHeight above it: centre 0.5 and half
    // height 1.0 give -0.5 to 1.5. This closes the side of the slab as well as the lane.
    const float centreY = (kRailHeight - kFloorThickness) / 2.0f;
    const glm::vec3 half(kRailThickness / 2.0f, (kRailHeight + kFloorThickness) / 2.0f,
                         (toZ - fromZ) / 2.0f);
    // The rails stand outside the width, so the whole width stays free to roll on. For a width of
    // 6 their centres are at x = -3.25 and 3.25.
    const float x = width / 2.0f + kRailThickness / 2.0f;
    const float z = (fromZ + toZ) / 2.0f;
    Piece(engine, parent, "Rail Left", glm::vec3(-x, centreY, z), half, false, material);
    Piece(engine, parent, "Rail Right", glm::vec3(x, centreY, z), half, false, material);
}

// A slab of floor over [fromX, toX] x [fromZ, toZ], its top at the running surface.
void Floor(engine::Engine& engine, engine::SceneObject& parent, const std::string& name,
           float fromX, float toX, float fromZ, float toZ, const engine::MaterialRef& material) {
    Piece(engine, parent, name,
          glm::vec3((fromX + toX) / 2.0f, -kFloorThickness / 2.0f, (fromZ + toZ) / 2.0f),
          glm::vec3((toX - fromX) / 2.0f, kFloorThickness / 2.0f, (toZ - fromZ) / 2.0f), false,
          material);
}

}  // namespace

glm::vec3 SegmentEnd(const TrackSegmentLayout& layout) {
    // The length is measured along the ramp, so it is turned by the slope before it is added. The
    // small drop is taken in world y, after the turn. With the default layout the next segment
    // starts about 3.50 lower and 19.70 further on.
    return layout.start + Slope(layout.slopeDegrees) * glm::vec3(0.0f, 0.0f, layout.length) -
           glm::vec3(0.0f, 0.03f, 0.0f);
}

// Builds one segment under a root that carries the start and slope, and fills the Track with
// references to the parts. Children are placed as if the ramp were flat. The layout is not
// checked: fractions of the pit should rise from 0 to 1, and its width should stay below the
// ramp's.
Track& BuildTrackSegment(engine::Engine& engine, const TrackSegmentLayout& layout) {
    const engine::MaterialRef floorLook = Look("track", glm::vec4(0.75f, 0.78f, 0.85f, 1.0f));
    const engine::MaterialRef railLook = Look("rail", glm::vec4(0.35f, 0.4f, 0.5f, 1.0f));
    const float halfWidth = layout.width / 2.0f;
    const float length = layout.length;

    engine::SceneObject& root = engine.CreateObject("Track " + std::to_string(layout.trackIndex));
    root.GetTransform().SetLocalPosition(layout.start);
    root.GetTransform().SetLocalRotation(Slope(layout.slopeDegrees));
    Track& track = root.AddComponent<Track>();
    track.trackIndex = layout.trackIndex;

    // The hole is what three slabs leave open. With length 20, width 6 and the default pit, full
    // slabs cover z 0 to 9 and 12 to 20, and a narrower one covers x -1.4 to 3 between them,
    // leaving x -3 to -1.4 open.
    if (layout.lavaPit) {
        const float pitFrom = layout.lavaPitFrom * length;
        const float pitTo = layout.lavaPitTo * length;
        const float pitEdge = -halfWidth + layout.lavaPitWidth;
        Floor(engine, root, "Floor", -halfWidth, halfWidth, 0.0f, pitFrom, floorLook);
        Floor(engine, root, "Floor Beside Pit", pitEdge, halfWidth, pitFrom, pitTo, floorLook);
        Floor(engine, root, "Floor After Pit", -halfWidth, halfWidth, pitTo, length, floorLook);
        // The trigger's top is at y = -0.5, level with the underside of the floor, and it goes 1.5
        // deeper. A ball rolling past the hole does not touch it; it has to drop through.
        engine::SceneObject& lava =
            Piece(engine, root, "Lava",
                  glm::vec3(-halfWidth + layout.lavaPitWidth / 2.0f, -kFloorThickness - 0.75f,
                            (pitFrom + pitTo) / 2.0f),
                  glm::vec3(layout.lavaPitWidth / 2.0f, 0.75f, (pitTo - pitFrom) / 2.0f), true,
                  Look("lava", glm::vec4(1.0f, 0.3f, 0.05f, 1.0f)));
        lava.AddComponent<Lava>();
    } else {
        Floor(engine, root, "Floor", -halfWidth, halfWidth, 0.0f, length, floorLook);
    }
    Rails(engine, root, layout.width, 0.0f, length, railLook);

    const engine::MaterialRef checkPointLook =
        Look("checkpoint", glm::vec4(0.3f, 0.9f, 0.4f, 0.25f));
    // Dividing by the count plus one keeps gates off both ends of the ramp: three gates on a
    // length of 20 stand at z = 5, 10 and 15. A count of zero builds none.
    for (int i = 0; i < layout.checkPointCount; ++i) {
        const float z =
            length * static_cast<float>(i + 1) / static_cast<float>(layout.checkPointCount + 1);
        engine::SceneObject& gate =
            Piece(engine, root, "CheckPoint " + std::to_string(i), glm::vec3(0.0f, 1.0f, z),
                  glm::vec3(halfWidth, 1.0f, 0.1f), true, checkPointLook);
        // Gates are added from the top of the ramp down, so their order in the list is the order a
        // ball meets them.
        track.checkPoints.emplace_back(gate.AddComponent<CheckPoint>());
    }

    // The wall starts exactly where the floor stops and is 0.5 thick. It is wider than the floor
    // by both rails, so no gap is left at the corners.
    engine::SceneObject& end =
        Piece(engine, root, "Track End",
              glm::vec3(0.0f, (kRailHeight - kFloorThickness) / 2.0f, length + 0.25f),
              glm::vec3(halfWidth + kRailThickness, (kRailHeight + kFloorThickness) / 2.0f, 0.25f),
              false, railLook);
    end.SetActive(false);
    track.trackEnd = end;

    // The line stands 1.5 before the end of the floor, leaving room between it and the end wall.
    // It is solid, not a trigger.
    engine::SceneObject& line = Piece(engine, root, "Finish", glm::vec3(0.0f, 1.0f, length - 1.5f),
                                      glm::vec3(halfWidth, 1.0f, 0.25f), false,
                                      Look("finish", glm::vec4(1.0f, 1.0f, 1.0f, 1.0f)));
    Finish& finish = line.AddComponent<Finish>();
    engine::SceneObject& confetti = engine.CreateObject("Confetti", &line);
    confetti.GetTransform().SetLocalPosition(glm::vec3(0.0f, 2.5f, 0.0f));
    finish.confetti = confetti.AddComponent<engine::ParticleEffect>(2.0f);
    // The confetti has its own inactive flag besides that of the line, its parent, so the two can
    // be shown at different moments.
    confetti.SetActive(false);
    line.SetActive(false);
    track.finish = finish;
    return track;
}

engine::Template BallTemplate(const physics::RigidBody::Settings& body) {
    // The settings are captured by value, so the template stays valid after the caller's settings
    // are gone, and each ball it makes starts from the same ones.
    return [body](engine::Engine& engine) -> engine::SceneObject& {
        engine::SceneObject& object = engine.CreateObject("Ball");
        object.SetTag(kBallTag);
        // The drawn diameter comes from the body's radius, so changing the radius keeps picture
        // and collision in step.
        auto& renderer = object.AddComponent<engine::MeshRenderer>(
            engine::MeshRenderer::MeshKind::Sphere, glm::vec3(body.radius * 2.0f));
        auto& rigidBody = object.AddComponent<physics::RigidBody>(body);
        Ball& ball = object.AddComponent<Ball>();
        ball.meshRenderer = renderer;
        ball._rb = rigidBody;
        return object;
    };
}

BallBench& BuildBench(engine::Engine& engine, const BenchLayout& layout,
                      engine::Template ballTemplate) {
    const engine::MaterialRef benchLook = Look("bench", glm::vec4(0.55f, 0.45f, 0.35f, 1.0f));
    const float halfWidth = layout.width / 2.0f;
    const float frontRow = 1.2f;
    // The floor reaches one spacing behind the last row. Two rows at spacing 2 give a depth of
    // 5.2, with the rows at z = -1.2 and -3.2.
    const float depth = frontRow + static_cast<float>(layout.rows) * layout.spacing;

    engine::SceneObject& root = engine.CreateObject("BallBench");
    // The bench floor ends at z = 0, where the ramp begins. Raising it by 0.02 makes the joint a
    // small step down, so balls do not catch on the ramp's edge.
    root.GetTransform().SetLocalPosition(layout.front + glm::vec3(0.0f, 0.02f, 0.0f));
    root.GetTransform().SetLocalRotation(Slope(layout.slopeDegrees));
    BallBench& bench = root.AddComponent<BallBench>();
    bench.ballTemplate = std::move(ballTemplate);

    Floor(engine, root, "Bench Floor", -halfWidth, halfWidth, -depth, 0.0f, benchLook);
    Rails(engine, root, layout.width, -depth, 0.0f, benchLook);
    Piece(engine, root, "Bench Back",
          glm::vec3(0.0f, (kRailHeight - kFloorThickness) / 2.0f, -depth - 0.25f),
          glm::vec3(halfWidth + kRailThickness, (kRailHeight + kFloorThickness) / 2.0f, 0.25f),
          false, benchLook);
    // The blocker fills z -0.55 to -0.05. A ball of radius 0.5 in the front row at -1.2 reaches to
    // -0.7, so it does not overlap the blocker at the start.
    bench.blocker = Piece(engine, root, "Blocker", glm::vec3(0.0f, 0.75f, -0.3f),
                          glm::vec3(halfWidth, 0.75f, 0.25f), false,
                          Look("blocker", glm::vec4(0.9f, 0.2f, 0.2f, 1.0f)));

    for (int row = 0; row < layout.rows; ++row) {
        for (int column = 0; column < layout.columns; ++column) {
            // Every other row sits half a lane over, so balls of different rows meet on the way.
            const float stagger = row % 2 == 1 ? layout.spacing / 4.0f : 0.0f;
            // Columns are centred on x = 0: three at spacing 2 give -2, 0 and 2, and odd rows
            // shift to -1.5, 0.5 and 2.5. With radius 0.5 the last one just reaches the rail of a
            // bench 6 wide, so more columns or spacing need more width.
            const float x =
                (static_cast<float>(column) - static_cast<float>(layout.columns - 1) / 2.0f) *
                    layout.spacing +
                stagger;
            const float z = -frontRow - static_cast<float>(row) * layout.spacing;
            engine::SceneObject& point = engine.CreateObject(
                "Spawn Point " + std::to_string(bench.spawnPoints.size()), &root);
            // The extra 0.05 lets a ball start just above the floor instead of inside it.
            point.GetTransform().SetLocalPosition(glm::vec3(x, layout.ballRadius + 0.05f, z));
            bench.spawnPoints.emplace_back(point);
        }
    }
    return bench;
}

bool BenchFitsRoster(const BallBench& bench, const BallDataHolder& roster, engine::Log& log) {
    const size_t points = bench.spawnPoints.size();
    const size_t records = roster.ballDataCollection.size();
    // Spare spawn points are fine; only a shortage fails. Six points serve six records or fewer.
    if (points >= records) return true;
    log.Write("[scenes] bench \"" + bench.GetObject().Name() + "\" has " + std::to_string(points) +
              " spawn points for " + std::to_string(records) + " roster records");
    return false;
}

GameplaySettings& BuildGameplaySettings(engine::Engine& engine) {
    return engine.CreateObject("GameplaySettings").AddComponent<GameplaySettings>();
}

TrackManager& BuildTrackManager(engine::Engine& engine, BallBench& bench,
                                TrackDataHolder& trackData, BallDataHolder& roster,
                                const std::vector<Track*>& tracks) {
    TrackManager& race =
        engine.CreateObject("TrackManager").AddComponent<TrackManager>(trackData, roster);
    race.ballBench = bench;
    // The tracks keep the order of the given list, so pass them in course order.
    for (Track* track : tracks) race.tracks.emplace_back(track);
    return race;
}
