#pragma once

#include <memory>
#include <string>
#include <vector>

namespace audio {

// Mono float PCM in [-1, 1], shared by every source that plays it.
struct AudioClip {
    std::string name;
    int sampleRate = 44100;
    std::vector<float> samples;

    [[nodiscard]] float LengthSeconds() const {
        return sampleRate > 0 ? static_cast<float>(samples.size()) / static_cast<float>(sampleRate)
                              : 0.0f;
    }
};

using AudioClipRef = std::shared_ptr<const AudioClip>;

}  // namespace audio
