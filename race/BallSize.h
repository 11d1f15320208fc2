#pragma once

// The size of every racing ball, in world units: the course and its rules are laid out around
// it (a ball is 1 across).
inline constexpr float kBallRadius = 0.5f;
inline constexpr float kBallDiameter = 2.0f * kBallRadius;
