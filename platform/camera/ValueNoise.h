#pragma once

#include <cstdint>

namespace camera {

// Smooth one-dimensional value noise in [-1, 1]: random values at whole x, eased in between, so
// it is continuous with a continuous slope. Each seed gives its own independent curve, and the
// same seed and x always give the same value. It repeats every kValueNoisePeriod units, so a
// caller can wrap its x by that period without a seam.
inline constexpr float kValueNoisePeriod = 4096.0f;
[[nodiscard]] float ValueNoise(float x, uint32_t seed);

}  // namespace camera
