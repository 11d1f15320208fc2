/*
 * Owns the backend and hands it the master volume, at construction and on each change.
 */
#include "platform/audio/AudioOutput.h"

#include <algorithm>

namespace audio {

AudioOutput::AudioOutput(std::unique_ptr<AudioBackend> backend) : backend_(std::move(backend)) {
    backend_->SetMasterVolume(masterVolume_);
}

void AudioOutput::SetMasterVolume(float volume) {
    // NaN fails the comparison and becomes 0.
    masterVolume_ = volume > 0.0f ? std::min(volume, 1.0f) : 0.0f;
    backend_->SetMasterVolume(masterVolume_);
}

}  // namespace audio
