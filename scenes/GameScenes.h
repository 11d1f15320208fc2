#pragma once

#include <string>

#include "platform/storage/Storage.h"
#include "scenes/CourseColliders.h"

namespace engine {
class Engine;
}
struct GameAssets;
struct GameContent;

// The scenes of the game: the loading scene, which the game opens first, and the level scenes
// "Level1" up to the content's level count, each with the course its content file describes.
inline constexpr const char* kLoadingSceneName = "Loading";
[[nodiscard]] std::string LevelSceneName(int number);

// What a developer may switch on when starting the game; a player's game runs without.
struct DeveloperTools {
    // Space starts a ranking climb at once, wherever the game stands (and the climb is saved),
    // and the frame rate shows in the top corner of a level.
    bool debugKeys = false;
    // How the courses meet the balls; a benchmark plays the game both ways.
    CourseColliders colliders = CourseColliders::Solids;
};

// Registers every scene of the game with the engine, and has the money holder save once per
// frame of it. The content and the assets must outlive
// the engine, which needs its physics world, tweens, audio, haptics and publisher SDK
// installed before a scene opens.
void RegisterGameScenes(engine::Engine& engine, const GameContent& content, GameAssets& assets,
                        const storage::Storage& storage, DeveloperTools tools = {});
