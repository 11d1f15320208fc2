#pragma once

#include <cmath>

namespace tween {

// Easing curves: stateless functions of progress, 0 at the start and 1 at the end.
enum class Ease {
    Linear,
    InOutSine,
    // Overshoots past the end before settling, with the usual overshoot of 1.70158.
    OutBack,
    InOutBack,
    OutQuad,
};

// What a tween uses when its caller names no ease: quick at first, settling gently.
inline constexpr Ease kDefaultEase = Ease::OutQuad;

inline constexpr float kBackOvershoot = 1.70158f;

// Eased progress for a progress t in [0, 1].
[[nodiscard]] inline float Evaluate(Ease ease, float t) {
    constexpr float kPi = 3.14159265358979f;
    switch (ease) {
        case Ease::Linear:
            return t;
        case Ease::InOutSine:
            return -(std::cos(kPi * t) - 1.0f) / 2.0f;
        case Ease::OutBack: {
            const float u = t - 1.0f;
            return 1.0f + (kBackOvershoot + 1.0f) * u * u * u + kBackOvershoot * u * u;
        }
        case Ease::InOutBack: {
            constexpr float c = kBackOvershoot * 1.525f;
            if (t < 0.5f) {
                const float u = 2.0f * t;
                return u * u * ((c + 1.0f) * u - c) / 2.0f;
            }
            const float u = 2.0f * t - 2.0f;
            return (u * u * ((c + 1.0f) * u + c) + 2.0f) / 2.0f;
        }
        case Ease::OutQuad:
            return 1.0f - (1.0f - t) * (1.0f - t);
    }
    return t;
}

}  // namespace tween
