#pragma once

#include <optional>

#include "platform/core/HeadlessRunner.h"

namespace engine {
class Engine;
}
class BotPlayer;
class RunProgress;
class StopSignal;

// The headless run: frames of 1/60 s of game time (scaled by the speed), as fast as the
// machine allows, with the bot player looking at the screen between frames. It runs until the
// bot has played the races asked for, until the bot gives up, or until a stop signal, which it
// obeys at the end of the frame in progress, so that every save is on disk. With no race count
// or no bot it runs until stopped.
class HeadlessLoop {
public:
    enum class Outcome { RacesPlayed, BotGaveUp, Stopped };
    struct Result {
        Outcome outcome = Outcome::Stopped;
        // 0 once the races are played; kBotGaveUpExitCode; 128 + the signal after a stop, as a
        // shell reports a process that a signal ended.
        int exitCode = 0;
        int racesPlayed = 0;
    };
    static constexpr int kBotGaveUpExitCode = 3;

    struct Settings {
        double speed = 1.0;
        std::optional<int> races;
    };

    // The bot and the progress line are optional; whatever is given outlives the loop.
    HeadlessLoop(engine::Engine& engine, Settings settings, BotPlayer* bot = nullptr,
                 RunProgress* progress = nullptr);

    Result Run(const StopSignal& stop);

private:
    [[nodiscard]] int RacesPlayed() const;
    void ShowProgress(double wallSeconds);

    engine::Engine& engine_;
    Settings settings_;
    engine::HeadlessRunner runner_;
    BotPlayer* bot_;
    RunProgress* progress_;
};
