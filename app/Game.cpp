/*
 * Puts a run together around an engine handed in from outside. Open loads the saves and builds the
 * Game, whose constructor installs the services and registers the scenes; Launch then opens the
 * first scene. PlaySilently belongs between the two, for a run without sound or haptics.
 */
#include "app/Game.h"

#include <utility>

#include "platform/audio/AudioOutput.h"
#include "platform/audio/SilentAudioBackend.h"
#include "platform/haptics/SilentHapticsBackend.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/sdk/EventFileSink.h"
#include "platform/sdk/PublisherSdk.h"
#include "platform/tween/TweenSystem.h"
#include "scenes/GameScenes.h"

storage::Result<std::unique_ptr<Game>> Game::Open(const GameContent& content,
                                                  const std::filesystem::path& dataFolder,
                                                  uint64_t seed,
                                                  std::unique_ptr<engine::Engine> engine,
                                                  DeveloperTools tools) {
    // Opened first, so that a failure returns before any Game exists; the engine is then destroyed
    // with the argument that owns it.
    storage::Result<std::unique_ptr<storage::Saves>> saves =
        storage::Saves::Open(dataFolder, engine->GetLog());
    if (!saves) return storage::Error{saves.ErrorMessage()};
    return std::unique_ptr<Game>(
        new Game(content, std::move(engine), std::move(*saves), seed, tools));
}

// frameCommit_ and assets_ are built from what engine_ and saves_ point to, so those two members
// must be declared ahead of them.
Game::Game(const GameContent& content, std::unique_ptr<engine::Engine> engine,
           std::unique_ptr<storage::Saves> saves, uint64_t seed, DeveloperTools tools)
    : engine_(std::move(engine)),
      saves_(std::move(saves)),
      frameCommit_(*engine_, saves_->preferences),
      assets_(content, saves_->storage) {
    engine::Engine& e = *engine_;
    // Seeded before any scene is registered or opened, so that their draws repeat with the seed.
    e.GetRandom().Seed(seed);
    // The game's course meets the balls through Bullet's closed-form tests; the course of
    // triangle meshes went through its general one.
    physics::PhysicsWorld::Install(e, tools.colliders == CourseColliders::TriangleMeshes
                                          ? physics::ContactPath::General
                                          : physics::ContactPath::Analytic);
    tween::Install(e);
    e.AddService(std::make_unique<sdk::PublisherSdk>(
        e.GetLog(), std::make_unique<sdk::EventFileSink>(saves_->folder, e.GetLog())));
    // Launch opens its scene by name, so the names have to be registered by then.
    RegisterGameScenes(e, content, assets_, saves_->storage, tools);
}

// An output for recording must already be installed when this runs, or the silent one takes its
// place.
void Game::PlaySilently() {
    // A recording of the sound takes the place of the silence.
    if (!engine_->FindService<audio::AudioOutput>()) audio::InstallSilentAudio(*engine_);
    haptics::InstallSilentHaptics(*engine_);
}

void Game::Launch() {
    // The player's settings hold from the first scene on.
    assets_.player.ApplyTo(*engine_);
    engine_->OpenScene(kLoadingSceneName);
}
