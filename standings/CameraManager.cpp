#include "standings/CameraManager.h"

// Placeholder bodies until the camera rig lands; the race only needs the calls to exist.
void CameraManager::CacheStartTarget(engine::Ref<engine::SceneObject> target) { _startTarget = target; }
void CameraManager::GoToStartTarget() {}
void CameraManager::ChangeFocus(engine::Ref<engine::SceneObject> target) {}
void CameraManager::BlockFocusChange() { _focusChangeBlocked = true; }
void CameraManager::UnblockFocusChange() { _focusChangeBlocked = false; }
