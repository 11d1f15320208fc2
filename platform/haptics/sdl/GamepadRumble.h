#pragma once

#include <cstdint>

#include "platform/haptics/HapticsBackend.h"

struct _SDL_GameController;

namespace engine {
class Engine;
class Log;
}  // namespace engine

namespace haptics {

// How hard and how long the two motors of a gamepad run for a preset.
struct Rumble {
    uint16_t lowFrequency = 0;   // the heavy motor, 0 to 65535
    uint16_t highFrequency = 0;  // the light motor
    uint32_t milliseconds = 0;
};

// The rumble of each preset, 0 to 8; none for the no-haptic preset and any other number.
[[nodiscard]] Rumble RumbleFor(int preset);

// Plays presets on the first connected gamepad that can rumble. A pad plugged in later is
// found at the next preset; with none connected a preset plays nothing.
class GamepadRumble final : public HapticsBackend {
public:
    explicit GamepadRumble(engine::Log& log);
    ~GamepadRumble() override;
    GamepadRumble(const GamepadRumble&) = delete;
    GamepadRumble& operator=(const GamepadRumble&) = delete;

    void Play(int preset) override;
    [[nodiscard]] bool HasGamepad();

private:
    [[nodiscard]] _SDL_GameController* Gamepad();

    engine::Log& log_;
    bool subsystemStarted_ = false;
    _SDL_GameController* gamepad_ = nullptr;
};

// Installs the haptics service over a gamepad's rumble and returns the backend.
GamepadRumble& InstallGamepadRumble(engine::Engine& engine);

}  // namespace haptics
