#pragma once

#include <cstdint>
#include <utility>

#include "SaveFolder.h"
#include "app/BotPlayer.h"
#include "flow/TestGame.h"

// The test game (or a game of other content) launched from its loading scene, with a bot player at
// its controls and the game's shared generator seeded as a run with `--seed` would seed it.
struct BotGame {
    BotGame(const SaveFolder& saves, BotPolicy policy, uint64_t seed = 1,
            GameContent content = TestContent(), RaceKeeping keeping = {})
        : game(saves, std::move(content), {}, keeping), bot(game.engine, policy, seed) {
        game.engine.GetRandom().Seed(seed);
        game.engine.OpenScene("Loading");
    }

    // What the headless loop does once a frame: the bot looks, then the frame runs.
    void Frame() {
        bot.Step();
        game.runner.StepFrame();
    }

    TestGame game;
    BotPlayer bot;
};
