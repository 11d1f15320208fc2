#pragma once

namespace engine {
class SceneObject;
}
class Ball;

// The scene tag of every racing ball.
inline constexpr const char* kBallTag = "Ball";

// The Ball behaviour of an object tagged "Ball". A tagged object without one is a scene
// mistake: it is reported in one log line and answered with nullptr.
Ball* RacingBall(engine::SceneObject& taggedObject);
