#pragma once

#include <vector>

#include "race/BallData.h"

namespace engine {
class Engine;
class SceneObject;
}  // namespace engine
class CameraManager;
class RaceRecordings;
class ReplayScreen;
class UIManager;

// The replay of a level scene, built after the level's screens so that its controls lie over
// theirs: the playback, on the camera of `director`, and on the screen the Replay button
// beside the bets with the replay's own controls. With `recordings` the scene also records
// every race and offers the newest of this level; without, it only plays what it is handed.
// The balls of `roster`, which outlives the scene, are drawn as the race drew them.
ReplayScreen& BuildReplay(engine::Engine& engine, engine::SceneObject& canvas,
                          const CameraManager& director, const UIManager& flow,
                          RaceRecordings* recordings, const std::vector<BallData>& roster);
