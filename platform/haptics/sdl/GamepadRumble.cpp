/*
 * Maps presets to motor strengths and durations and sends them through SDL to a controller opened
 * on demand. Play looks up the rumble, then asks Gamepad for a pad, which keeps the open one while
 * it is attached and otherwise searches again. The constructor and destructor pair the start and
 * stop of SDL's controller subsystem.
 */
#include "platform/haptics/sdl/GamepadRumble.h"

#include <SDL.h>

#include <memory>
#include <string>

#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/haptics/Haptics.h"

namespace haptics {

Rumble RumbleFor(int preset) {
    switch (preset) {
        case kSelection:
            // The order is heavy motor, light motor, duration: here only the light one runs, at
            // 9000 of 65535 for 25 ms.
            return {0, 9000, 25};
        case kSuccess:
            return {22000, 30000, 180};
        case kWarning:
            return {30000, 12000, 220};
        case kFailure:
            return {48000, 20000, 320};
        case kLightImpact:
            return {8000, 16000, 40};
        case kMediumImpact:
            return {20000, 24000, 60};
        case kHeavyImpact:
            return {42000, 30000, 90};
        case kRigidImpact:
            return {12000, 52000, 35};
        case kSoftImpact:
            return {16000, 6000, 70};
        default:
            return {};
    }
}

GamepadRumble::GamepadRumble(engine::Log& log) : log_(log) {
    subsystemStarted_ = SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) == 0;
    if (!subsystemStarted_) log_.Write(std::string("[haptics] no gamepads: ") + SDL_GetError());
}

GamepadRumble::~GamepadRumble() {
    // The pad is closed while the subsystem is still up. SDL counts starts, so a failed start must
    // not be matched by a quit.
    if (gamepad_) SDL_GameControllerClose(gamepad_);
    if (subsystemStarted_) SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
}

SDL_GameController* GamepadRumble::Gamepad() {
    if (!subsystemStarted_) return nullptr;
    if (gamepad_ && SDL_GameControllerGetAttached(gamepad_)) return gamepad_;
    // An unplugged pad still has an open handle, which is released before the search.
    if (gamepad_) {
        SDL_GameControllerClose(gamepad_);
        gamepad_ = nullptr;
    }
    for (int i = 0; i < SDL_NumJoysticks(); ++i) {
        // The index runs over all joysticks, including those SDL has no controller mapping for.
        if (!SDL_IsGameController(i)) continue;
        if (SDL_GameController* pad = SDL_GameControllerOpen(i)) {
            if (SDL_GameControllerHasRumble(pad)) {
                gamepad_ = pad;
                log_.Write(
                    std::string("[haptics] rumbling on ") +
                    (SDL_GameControllerName(pad) ? SDL_GameControllerName(pad) : "a gamepad"));
                return gamepad_;
            }
            // This pad opened but cannot rumble, so its handle is given back and the search goes
            // on.
            SDL_GameControllerClose(pad);
        }
    }
    return nullptr;
}

bool GamepadRumble::HasGamepad() { return Gamepad() != nullptr; }

void GamepadRumble::Play(int preset) {
    const Rumble rumble = RumbleFor(preset);
    // Tested first, so a preset without rumble never searches for or opens a pad.
    if (rumble.milliseconds == 0) return;
    if (SDL_GameController* pad = Gamepad())
        SDL_GameControllerRumble(pad, rumble.lowFrequency, rumble.highFrequency,
                                 rumble.milliseconds);
}

GamepadRumble& InstallGamepadRumble(engine::Engine& engine) {
    auto backend = std::make_unique<GamepadRumble>(engine.GetLog());
    GamepadRumble& ref = *backend;
    engine.AddService(std::make_unique<Haptics>(engine.GetLog(), std::move(backend)));
    return ref;
}

}  // namespace haptics
