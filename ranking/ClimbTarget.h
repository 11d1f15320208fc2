#pragma once

#include <cstdint>

namespace engine {
class Random;
}

// Where one climb from `playerOrder` (2 or more) ends: 50 to 74 ranks up from rank 1001 on,
// 20 to 39 from 101 to 1000, 1 to 4 from 2 to 100, and never past rank 1.
[[nodiscard]] int32_t DrawClimbTarget(engine::Random& random, int32_t playerOrder);
