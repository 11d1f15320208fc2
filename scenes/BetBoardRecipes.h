#pragma once

namespace engine {
class Engine;
class SceneObject;
}  // namespace engine
class BallCareers;
class BetManager;

// The bet board of a level under `canvas`: a button at the bottom of the screen opens the bet
// panel, which lists one row per ball of the coming race, each with its 10 and 20 stakes, and
// closes again with the button at its top. Every row's win is its stake times `odd`. With the
// balls' careers, each row says under the ball's name how its races went.
BetManager& BuildBetBoard(engine::Engine& engine, engine::SceneObject& canvas, float odd,
                          const BallCareers* careers = nullptr);
