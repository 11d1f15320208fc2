#include "platform/camera/CameraNoise.h"

#include <cmath>
#include <glm/trigonometric.hpp>

#include "platform/camera/ValueNoise.h"

namespace camera {

void CameraNoise::Advance(float seconds) {
    phase_ += seconds * frequency * frequencyGain;
    // A small phase keeps its float precision; the noise repeats by this period, so no seam.
    if (std::abs(phase_) >= kValueNoisePeriod) phase_ = std::fmod(phase_, kValueNoisePeriod);
}

// Three independent curves per channel: one for each axis.
glm::vec3 CameraNoise::Sample(uint32_t channel) const {
    const uint32_t base = seed * 6U + channel * 3U;
    return glm::vec3(ValueNoise(phase_, base), ValueNoise(phase_, base + 1U),
                     ValueNoise(phase_, base + 2U));
}

glm::vec3 CameraNoise::PositionOffset() const {
    return Sample(0) * positionAmplitude * amplitudeGain;
}

glm::quat CameraNoise::RotationOffset() const {
    const glm::vec3 degrees = Sample(1) * rotationAmplitude * amplitudeGain;
    return glm::quat(glm::radians(degrees));
}

}  // namespace camera
