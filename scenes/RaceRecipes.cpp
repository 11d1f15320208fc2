/*
 * Creates the race's scene objects and checks that a bench can hold a whole roster. BallTemplate
 * only returns a recipe, which makes a new ball each time it is run, while the two Build functions
 * create their objects at once and return the component placed on them.
 */
#include "scenes/RaceRecipes.h"

#include <string>

#include "platform/physics/RigidBody.h"
#include "platform/render/MeshRenderer.h"
#include "race/Ball.h"
#include "race/BallBench.h"
#include "race/BallDataHolder.h"
#include "race/BallTag.h"
#include "race/GameplaySettings.h"
#include "race/Track.h"
#include "race/TrackManager.h"

engine::Template BallTemplate(const physics::RigidBody::Settings& body) {
    // The recipe keeps its own copy of the settings, so it can run after the caller's are gone.
    return [body](engine::Engine& engine) -> engine::SceneObject& {
        engine::SceneObject& object = engine.CreateObject("Ball");
        object.SetTag(kBallTag);
        // The mesh takes a diameter and the body a radius: a radius of 0.5 is drawn 1.0 across.
        auto& renderer = object.AddComponent<engine::MeshRenderer>(
            engine::MeshRenderer::MeshKind::Sphere, glm::vec3(body.radius * 2.0f));
        auto& rigidBody = object.AddComponent<physics::RigidBody>(body);
        Ball& ball = object.AddComponent<Ball>();
        ball.meshRenderer = renderer;
        ball._rb = rigidBody;
        return object;
    };
}

bool BenchFitsRoster(const BallBench& bench, const BallDataHolder& roster, engine::Log& log) {
    const size_t points = bench.spawnPoints.size();
    const size_t records = roster.ballDataCollection.size();
    // Spare points are fine: 10 points fit 8 records, 7 do not.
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
    // Lives to the end of the function, because the bench and tracks are set only after
    // AddComponent has returned.
    const engine::BuildScope building(engine);
    TrackManager& race =
        engine.CreateObject("TrackManager").AddComponent<TrackManager>(trackData, roster);
    race.ballBench = bench;
    for (Track* track : tracks) race.tracks.emplace_back(track);
    return race;
}
