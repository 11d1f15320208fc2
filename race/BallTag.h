#pragma once

namespace engine {
class SceneObject;
}
class Ball;

// The scene tag of every racing ball.
inline constexpr const char* kBallTag = "Ball";

// The Ball behaviour of an object tagged "Ball" that races in the current race. A tagged object
// without one is a scene mistake: it is reported in one log line and answered with nullptr. A
// ball spawned for an earlier race is no racer of this one, whatever its index: it is answered
// with nullptr, so that it neither finishes, falls out nor scores in the race now running.
Ball* RacingBall(engine::SceneObject& taggedObject);
