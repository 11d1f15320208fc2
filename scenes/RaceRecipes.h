#pragma once

#include <vector>

#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/SceneObject.h"
#include "platform/physics/RigidBody.h"
#include "race/BallSize.h"

class BallBench;
class BallDataHolder;
class GameplaySettings;
class Track;
class TrackDataHolder;
class TrackManager;

// Recipes for the race's scene objects with their authored values. Call them from a scene's
// recipe: the engine runs creation calls only once the whole scene is built, so the references
// set here are in place when the race manager is created. The course itself, with its bench,
// is BuildCourse's (CourseRecipes.h).

// A racing ball's body: heavy enough that the stuck kick (an impulse of 150) is a hop, not a
// launch.
inline constexpr physics::RigidBody::Settings kBallBody{
    .radius = kBallRadius,
    .mass = 40.0f,
    .linearDamping = 0.05f,
    .angularDamping = 0.05f,
    .friction = 0.6f,
    .restitution = 0.1f,
};

// The ball template: a drawn sphere with its rigid body, its Ball and the tag "Ball".
[[nodiscard]] engine::Template BallTemplate(const physics::RigidBody::Settings& body = kBallBody);

// Checks a bench against the roster it races: every roster record needs its own spawn point.
// Writes one line naming the bench and both counts when it does not fit.
[[nodiscard]] bool BenchFitsRoster(const BallBench& bench, const BallDataHolder& roster,
                                   engine::Log& log);

GameplaySettings& BuildGameplaySettings(engine::Engine& engine);

TrackManager& BuildTrackManager(engine::Engine& engine, BallBench& bench,
                                TrackDataHolder& trackData, BallDataHolder& roster,
                                const std::vector<Track*>& tracks);
