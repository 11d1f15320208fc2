#pragma once

#include <glm/vec3.hpp>
#include <vector>

#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/SceneObject.h"
#include "platform/physics/RigidBody.h"

class BallBench;
class BallDataHolder;
class GameplaySettings;
class Track;
class TrackDataHolder;
class TrackManager;

// Recipes for the race's scene objects with their authored values. Call them from a scene's
// recipe: the engine runs creation calls only once the whole scene is built, so the references
// set here are in place when the race manager is created.
//
// A course is a chain of segments. Each segment is a straight ramp that falls along its +z
// axis at its slope, with rails on both sides; its frame's origin is the middle of the ramp's
// top edge, on the running surface. The next segment starts at SegmentEnd of the previous one.

struct TrackSegmentLayout {
    int trackIndex = 0;
    glm::vec3 start{0.0f};
    float slopeDegrees = 10.0f;
    float length = 20.0f;
    float width = 6.0f;
    int checkPointCount = 3;
    // A hole in the floor along the left rail, with lava under it, over the given stretch of
    // the ramp (fractions of its length).
    bool lavaPit = false;
    float lavaPitFrom = 0.45f;
    float lavaPitTo = 0.6f;
    float lavaPitWidth = 1.6f;
};

// Where the next segment of the chain starts: the end of this ramp, a little lower, so a ball
// drops onto the next floor rather than striking its edge.
[[nodiscard]] glm::vec3 SegmentEnd(const TrackSegmentLayout& layout);

// A segment with its floor, rails, checkpoints, optional lava pit, end piece, and finish line
// with its confetti. End piece and finish line start hidden; the race shows them on its last
// segment.
Track& BuildTrackSegment(engine::Engine& engine, const TrackSegmentLayout& layout);

// A racing ball's body: heavy enough that the stuck kick (an impulse of 150) is a hop, not a
// launch.
inline constexpr physics::RigidBody::Settings kBallBody{
    .radius = 0.5f,
    .mass = 40.0f,
    .linearDamping = 0.05f,
    .angularDamping = 0.05f,
    .friction = 0.6f,
    .restitution = 0.1f,
};

// The ball template: a drawn sphere with its rigid body, its Ball and the tag "Ball".
[[nodiscard]] engine::Template BallTemplate(const physics::RigidBody::Settings& body = kBallBody);

// The start bench sits above a course's first segment, at the same slope, so the balls roll
// against the blocker across the top of the ramp. Spawn points stand in rows behind it.
struct BenchLayout {
    // The middle of the first segment's top edge.
    glm::vec3 front{0.0f};
    float slopeDegrees = 10.0f;
    float width = 6.0f;
    int rows = 2;
    int columns = 3;
    float spacing = 2.0f;
    float ballRadius = 0.5f;
};

BallBench& BuildBench(engine::Engine& engine, const BenchLayout& layout,
                      engine::Template ballTemplate);

// Checks a bench against the roster it races: every roster record needs its own spawn point.
// Writes one line naming the bench and both counts when it does not fit.
[[nodiscard]] bool BenchFitsRoster(const BallBench& bench, const BallDataHolder& roster,
                                   engine::Log& log);

GameplaySettings& BuildGameplaySettings(engine::Engine& engine);

TrackManager& BuildTrackManager(engine::Engine& engine, BallBench& bench,
                                TrackDataHolder& trackData, BallDataHolder& roster,
                                const std::vector<Track*>& tracks);
