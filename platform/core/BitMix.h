#pragma once

#include <cstdint>

namespace engine {

// An integer mixer with good avalanche: neighbouring inputs give unrelated bits. For values
// that must look random yet come out the same for the same input on every run (camera noise
// lattices, confetti pieces), apart from the game's seeded generator.
constexpr uint32_t MixBits(uint32_t x) {
    x ^= x >> 16;
    x *= 0x7feb352dU;
    x ^= x >> 15;
    x *= 0x846ca68bU;
    x ^= x >> 16;
    return x;
}

}  // namespace engine
