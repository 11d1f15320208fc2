/*
 * Hashes the whole-number cells on either side of x with the seed and eases between the two
 * values, storing nothing between calls.
 */
#include "platform/camera/ValueNoise.h"

#include <cmath>

#include "platform/core/BitMix.h"

namespace camera {

namespace {

float LatticeValue(int64_t cell, uint32_t seed) {
    constexpr auto kPeriod = static_cast<int64_t>(kValueNoisePeriod);
    // The % operator keeps the sign, hence the second step: cell -1 becomes 4095, and 4096 becomes
    // 0, joining the curve's end to its start.
    const auto wrapped = static_cast<uint32_t>(((cell % kPeriod) + kPeriod) % kPeriod);
    const uint32_t bits = engine::MixBits(wrapped ^ engine::MixBits(seed + 0x9e3779b9U));
    // The top 24 bits fit a float exactly; dividing by 2^23 gives [0, 2), shifted to [-1, 1).
    return static_cast<float>(bits >> 8) / static_cast<float>(1U << 23) - 1.0f;
}

}  // namespace

float ValueNoise(float x, uint32_t seed) {
    if (!std::isfinite(x)) return 0.0f;
    x = std::fmod(x, kValueNoisePeriod);
    const float cell = std::floor(x);
    const float t = x - cell;
    // Quintic fade: the slope is zero at the lattice points, so segments join smoothly.
    const float fade = t * t * t * (t * (t * 6.0f - 15.0f) + 10.0f);
    const auto index = static_cast<int64_t>(cell);
    const float a = LatticeValue(index, seed);
    const float b = LatticeValue(index + 1, seed);
    return a + (b - a) * fade;
}

}  // namespace camera
