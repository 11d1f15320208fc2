#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>

#include "contentreader/GameContent.h"
#include "platform/core/Engine.h"
#include "platform/storage/PreferenceFrameCommit.h"
#include "platform/storage/Result.h"
#include "platform/storage/Saves.h"
#include "scenes/GameAssets.h"
#include "scenes/GameScenes.h"

// One run of the game: the engine with its services, the saves in the data folder, and the
// data assets made from the content, with every scene of the game registered. The window's
// runner, the headless runner and the bot player all work on it.
class Game {
public:
    Game(const Game&) = delete;
    Game& operator=(const Game&) = delete;

    // Opens the data folder (making it when missing) with the engine's log, then the game on it.
    // Fails, with the one line to show, when the folder cannot be used or another copy of the
    // game holds it.
    [[nodiscard]] static storage::Result<std::unique_ptr<Game>> Open(
        const GameContent& content, const std::filesystem::path& dataFolder, uint64_t seed,
        std::unique_ptr<engine::Engine> engine, DeveloperTools tools = {});

    // Headless, no sound or rumble plays and none is kept, so a run of any length holds no
    // more than its first race did; an audio output already installed (a recording) stays. A
    // window opens its devices instead; either must be in place before Launch.
    void PlaySilently();
    // Opens the loading scene, as a launch does.
    void Launch();

    [[nodiscard]] engine::Engine& Engine() { return *engine_; }
    [[nodiscard]] storage::Saves& Saves() { return *saves_; }
    [[nodiscard]] GameAssets& Assets() { return assets_; }

private:
    Game(const GameContent& content, std::unique_ptr<engine::Engine> engine,
         std::unique_ptr<storage::Saves> saves, uint64_t seed, DeveloperTools tools);

    // Declared first, so it goes last: the saves write to its log until they close, and its
    // objects refer to the assets without using them as they go.
    std::unique_ptr<engine::Engine> engine_;
    std::unique_ptr<storage::Saves> saves_;
    // What a frame changes in the preference store reaches the file at the frame's end.
    storage::PreferenceFrameCommit frameCommit_;
    GameAssets assets_;
};
