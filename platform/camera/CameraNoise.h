#pragma once

#include <cstdint>
#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

#include "platform/core/Behaviour.h"

namespace camera {

// A shake for the virtual camera on the same scene object: smooth noise on its position and
// rotation. The two gains scale the authored profile, so a shake can be dialled up and down
// without touching the profile: amplitude gain 0 holds the camera still.
class CameraNoise : public engine::Behaviour {
public:
    float amplitudeGain = 0.0f;
    float frequencyGain = 1.0f;

    // The profile, at both gains 1.
    glm::vec3 positionAmplitude{0.1f};  // world units on each axis
    glm::vec3 rotationAmplitude{0.5f};  // degrees of pitch, yaw and roll
    float frequency = 1.0f;             // noise cycles per second
    uint32_t seed = 1;

    // Moves the noise on; the frequency gain sets how fast, so changing it never jumps.
    void Advance(float seconds);
    [[nodiscard]] glm::vec3 PositionOffset() const;
    [[nodiscard]] glm::quat RotationOffset() const;

private:
    [[nodiscard]] glm::vec3 Sample(uint32_t channel) const;

    float phase_ = 0.0f;
};

}  // namespace camera
