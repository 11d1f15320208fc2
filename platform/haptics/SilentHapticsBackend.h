#pragma once

#include "platform/haptics/HapticsBackend.h"

namespace engine {
class Engine;
}

namespace haptics {

// Rumbles nothing and keeps nothing: the haptics of a headless run, however long it goes on.
class SilentHapticsBackend final : public HapticsBackend {
public:
    void Play(int) override {}
};

// Installs the haptics service over a new silent backend.
void InstallSilentHaptics(engine::Engine& engine);

}  // namespace haptics
