#pragma once

#include "platform/core/Behaviour.h"
#include "platform/core/Ref.h"
#include "platform/core/SceneObject.h"

// Points the camera rig at the followed ball, or at the start bench between races.
class CameraManager : public engine::Behaviour {
public:
    static inline engine::Ref<CameraManager> Instance;

    void CacheStartTarget(engine::Ref<engine::SceneObject> target);
    void GoToStartTarget();
    void ChangeFocus(engine::Ref<engine::SceneObject> target);
    void BlockFocusChange();
    void UnblockFocusChange();

private:
    engine::Ref<engine::SceneObject> _startTarget;
    bool _focusChangeBlocked = false;
};
