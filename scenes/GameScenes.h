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
    // Leaves out what a level offers the player beside the game itself (settings, pause, the
    // race's result, following a tapped ball): the game as it plays without them, which a
    // seeded run's log cannot tell apart from one with them at their defaults.
    bool withoutPlayerControls = false;
    // How the courses meet the balls; a benchmark plays the game both ways.
    CourseColliders colliders = CourseColliders::Solids;
};

// What the game keeps of its races beside playing them: every race recorded to be watched
// again, and every ball's career in its bet row. Both are on in the game; a test turns them off
// to show that the races run the same without them.
struct RaceKeeping {
    bool replays = true;
    bool careers = true;
};

// Registers every scene of the game with the engine, and has the money holder save once per
// frame of it. The content and the assets must outlive the engine, which needs its tweens, and
// for a level scene its physics world, before a scene opens: a scene built without them stops
// the game. The sound output, the haptics and the publisher's SDK it plays on without, with one
// line for each call that finds none.
void RegisterGameScenes(engine::Engine& engine, const GameContent& content, GameAssets& assets,
                        const storage::Storage& storage, DeveloperTools tools = {},
                        RaceKeeping keeping = {});
