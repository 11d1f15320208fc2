#pragma once

#include <cstdint>
#include <random>

namespace engine {

// The game's shared random generator. The mapping from raw bits to ranges is our own code, not
// the standard library's distributions, whose results differ between library builds: a fixed
// seed must replay a race exactly everywhere.
class Random {
public:
    explicit Random(uint64_t seed = 0x5eed) { Seed(seed); }
    void Seed(uint64_t seed) { bits_.seed(seed); }

    // Uniform integer in [minInclusive, maxExclusive); minInclusive when the range is empty.
    int Range(int minInclusive, int maxExclusive);
    // Uniform float in [min, max], both ends included.
    float Range(float min, float max);
    // Uniform float in [0, 1], both ends included.
    float Value();

private:
    uint32_t Below(uint32_t bound);
    std::mt19937 bits_;
};

}  // namespace engine
