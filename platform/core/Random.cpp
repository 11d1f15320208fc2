/*
 * Turns raw generator output into bounded integers and floats by its own arithmetic. Every draw
 * advances the same bits_, so the order of calls decides what a seed yields.
 */
#include "platform/core/Random.h"

namespace engine {

// bound must be above zero. For 10 the limit is 4294967290, a multiple of 10, and the six values
// from there up are drawn again.
uint32_t Random::Below(uint32_t bound) {
    // Rejection keeps every value equally likely.
    const uint32_t limit = UINT32_MAX - UINT32_MAX % bound;
    uint32_t value;
    do {
        value = static_cast<uint32_t>(bits_());
    } while (value >= limit);
    return value % bound;
}

int Random::Range(int minInclusive, int maxExclusive) {
    // Returns before drawing, so an empty range leaves the sequence where it was.
    if (maxExclusive <= minInclusive) return minInclusive;
    const auto span = static_cast<uint32_t>(static_cast<int64_t>(maxExclusive) - minInclusive);
    return static_cast<int>(static_cast<int64_t>(minInclusive) + Below(span));
}

float Random::Value() {
    // 24 random bits over 2^24 - 1 steps reach both 0 and 1 exactly.
    const uint32_t bits = static_cast<uint32_t>(bits_()) >> 8;
    return static_cast<float>(bits) / 16777215.0f;
}

float Random::Range(float min, float max) {
    const float t = Value();
    return t >= 1.0f ? max : min + (max - min) * t;
}

}  // namespace engine
