#pragma once

#include <vector>

#include "platform/haptics/HapticsBackend.h"

namespace engine {
class Engine;
}

namespace haptics {

// Remembers every preset played, in order, for tests and headless runs.
class RecordingHapticsBackend final : public HapticsBackend {
public:
    void Play(int preset) override { played_.push_back(preset); }
    [[nodiscard]] const std::vector<int>& Played() const { return played_; }
    void Clear() { played_.clear(); }

private:
    std::vector<int> played_;
};

// Installs the haptics service over a new recorder, and returns the recorder.
RecordingHapticsBackend& InstallRecordingHaptics(engine::Engine& engine);

}  // namespace haptics
