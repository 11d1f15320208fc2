#pragma once

#include <cstdint>

#include "platform/core/Engine.h"
#include "platform/core/GameTime.h"
#include "race/Ball.h"

// A race's balls leave the bench this long after the start.
inline constexpr int64_t kReleaseTicks = 3 * engine::kTicksPerSecond;

// The ball of the running race with this index, if any.
inline Ball* RacingBall(engine::Engine& engine, int index) {
    for (Ball* ball : engine.FindObjectsOfType<Ball>())
        if (ball->Index() == index) return ball;
    return nullptr;
}
