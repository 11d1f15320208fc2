#pragma once

#include <cstdint>

#include "platform/camera/Pose.h"
#include "platform/camera/StateDrivenCamera.h"
#include "platform/camera/VirtualCamera.h"
#include "platform/core/Behaviour.h"
#include "platform/core/Ref.h"
#include "platform/tween/Ease.h"

namespace camera {

// The camera the renderer draws from. Once a frame, at the engine's camera-rig stage, it takes
// the pose of the live virtual camera; when the live camera changes it blends from the camera
// that was live before (still following its own target) to the new one. A switch during a
// blend blends on from the pose shown at that moment. With no live camera, or once it is
// destroyed, it keeps its last pose.
class OutputCamera : public engine::Behaviour {
public:
    engine::Ref<StateDrivenCamera> selector;
    float blendSeconds = 0.6f;
    tween::Ease blendEase = tween::Ease::InOutSine;

    [[nodiscard]] const Pose& CurrentPose() const { return pose_; }
    [[nodiscard]] const engine::Ref<VirtualCamera>& LiveCamera() const { return live_; }
    [[nodiscard]] bool IsBlending() const { return blending_; }

    // Shows this pose from now on, whatever the live camera does, until LetGo.
    void Hold(const Pose& pose);
    // Back to the live camera, blending over from the pose held last.
    void LetGo();
    [[nodiscard]] bool IsHeld() const { return held_; }

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    void Advance();
    void Place();
    void BeginBlend(int64_t now);

    int hookId_ = 0;
    engine::Ref<VirtualCamera> live_;
    engine::Ref<VirtualCamera> blendFrom_;
    Pose blendFromPose_;
    bool blending_ = false;
    int64_t blendStartTick_ = 0;
    bool hasPose_ = false;
    bool held_ = false;
    bool advanced_ = false;
    int64_t lastAdvanceTick_ = 0;
    Pose pose_;
};

}  // namespace camera
