#pragma once

#include <cstdint>
#include <memory>

#include "platform/audio/AudioBackend.h"

namespace audio {

// The engine's audio service: the master listener volume and the backend that every audio
// source plays through. Install one with engine.AddService; sources find it themselves.
class AudioOutput {
public:
    explicit AudioOutput(std::unique_ptr<AudioBackend> backend);

    // Clamped to [0, 1]; scales every source.
    void SetMasterVolume(float volume);
    [[nodiscard]] float MasterVolume() const { return masterVolume_; }

    [[nodiscard]] uint64_t NewSourceId() { return nextSourceId_++; }
    [[nodiscard]] AudioBackend& Backend() { return *backend_; }

private:
    std::unique_ptr<AudioBackend> backend_;
    float masterVolume_ = 1.0f;
    uint64_t nextSourceId_ = 1;
};

}  // namespace audio
