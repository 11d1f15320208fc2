#pragma once

#include <cstdint>

#include "platform/core/GameTime.h"
#include "platform/tween/Ease.h"

// What a tween of `seconds` shows `elapsedTicks` after it was started, worked out the way the
// tween service does it: progress in whole ticks, then the ease, between the from- and end-value.
// Tests compare what is on screen with it to pin a tween's ease and length. Sample a quarter or
// three quarters of the way through, not the middle or the ends, where different eases agree.
inline float TweenedValue(tween::Ease ease, float from, float to, int64_t elapsedTicks,
                          double seconds) {
    const int64_t length = engine::SecondsToTicks(seconds);
    if (elapsedTicks <= 0) return from;
    if (elapsedTicks >= length) return to;
    const float progress = static_cast<float>(elapsedTicks) / static_cast<float>(length);
    return from + (to - from) * tween::Evaluate(ease, progress);
}
