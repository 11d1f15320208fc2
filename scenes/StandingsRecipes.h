#pragma once

#include "contentreader/CameraRigContent.h"

namespace engine {
class Engine;
class SceneObject;
}  // namespace engine
class BallLeaderBoard;
class CameraManager;

// The live standings down the left of the screen under `canvas`: `rows` rows, each showing a
// ball's name and bet win and acting as the button that makes the camera follow that row.
BallLeaderBoard& BuildStandings(engine::Engine& engine, engine::SceneObject& canvas, int rows);

// The camera director with its three virtual cameras, each with a noise for the shakes, the
// animation states "1" to "5" that make a camera live, and the output camera that blends
// between them.
CameraManager& BuildCameraDirector(engine::Engine& engine, const CamerasContent& rig);
// The same with the default rig.
CameraManager& BuildCameraDirector(engine::Engine& engine);
