/*
 * Works out one pose a frame and writes it to the object's transform: the held pose, the live
 * camera's, or a blend towards the live camera. Advance does this from a frame hook that exists
 * only while the component is enabled. pose_ carries the last result over, so a blend can start
 * from it when there is no camera to follow.
 */
#include "platform/camera/OutputCamera.h"

#include <algorithm>

#include "platform/core/Engine.h"

namespace camera {

void OutputCamera::OnEnable() {
    hookId_ = GetEngine().AddFrameHook(engine::FrameStage::CameraRig, [this] { Advance(); });
}

void OutputCamera::OnDisable() {
    GetEngine().RemoveFrameHook(hookId_);
    hookId_ = 0;
}

// Must run before live_ is replaced, as it keeps the old camera in blendFrom_ for Advance to
// refresh. In mid-blend the shown pose belongs to neither camera, so it is frozen as the start
// instead.
void OutputCamera::BeginBlend(int64_t now) {
    if (blending_) {
        blendFrom_.Reset();
        blendFromPose_ = pose_;
    } else {
        blendFrom_ = live_;
        blendFromPose_ = pose_;
    }
    // The switch happened during this frame; the blend counts from the frame's start.
    blendStartTick_ = advanced_ ? lastAdvanceTick_ : now;
    blending_ = blendSeconds > 0.0f;
}

void OutputCamera::Hold(const Pose& pose) {
    held_ = true;
    pose_ = pose;
    hasPose_ = true;
    Place();
}

void OutputCamera::LetGo() {
    if (!held_) return;
    held_ = false;
    // Whichever camera went live meanwhile is blended to once, from the held pose, which no
    // camera keeps up to date.
    if (engine::Ref<VirtualCamera> live = selector ? selector->LiveCamera() : nullptr) live_ = live;
    blendFrom_.Reset();
    blendFromPose_ = pose_;
    blendStartTick_ = Time().Ticks();
    blending_ = blendSeconds > 0.0f;
}

void OutputCamera::Place() {
    GetTransform().SetWorldPosition(pose_.position);
    GetTransform().SetWorldRotation(pose_.rotation);
}

void OutputCamera::Advance() {
    const int64_t now = Time().Ticks();
    if (held_) {
        Place();
        advanced_ = true;
        lastAdvanceTick_ = now;
        return;
    }
    engine::Ref<VirtualCamera> live = selector ? selector->LiveCamera() : nullptr;
    if (live && live != live_) {
        // The first live camera has no earlier pose to blend from and is shown at once.
        if (hasPose_) BeginBlend(now);
        live_ = live;
    }

    // Once this camera is destroyed, blendFromPose_ stays at the last pose it gave.
    if (VirtualCamera* from = blendFrom_.Get(); from && blending_) {
        from->UpdatePose();
        blendFromPose_ = from->CurrentPose();
    }
    if (VirtualCamera* camera = live_.Get()) {
        camera->UpdatePose();
        if (blending_) {
            const int64_t length = engine::SecondsToTicks(blendSeconds);
            // Counted from the previous frame, a 0.6 second blend at 60 frames a second shows t =
            // 1/36 on its first frame, not 0. A length of 0 set in mid-blend ends it without a
            // division by zero.
            const float t = length > 0 ? std::min(1.0f, static_cast<float>(now - blendStartTick_) /
                                                            static_cast<float>(length))
                                       : 1.0f;
            pose_ = Blend(blendFromPose_, camera->CurrentPose(), tween::Evaluate(blendEase, t));
            if (t >= 1.0f) {
                blending_ = false;
                blendFrom_.Reset();
                pose_ = camera->CurrentPose();
            }
        } else {
            pose_ = camera->CurrentPose();
        }
        hasPose_ = true;
    }

    Place();
    advanced_ = true;
    lastAdvanceTick_ = now;
}

}  // namespace camera
