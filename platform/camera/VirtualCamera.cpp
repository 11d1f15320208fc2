/*
 * Works out a camera's pose at most once a frame: position first, then the rotation that looks
 * from it, then the shake. The unshaken result stays in base_, which supplies the held values when
 * a target is gone, and readers get pose_.
 */
#include "platform/camera/VirtualCamera.h"

#include "platform/camera/CameraNoise.h"
#include "platform/core/GameTime.h"

namespace camera {

void VirtualCamera::SetFollow(engine::Ref<engine::SceneObject> target) {
    // Remembers the assignment, so a reference that later turns empty can be told from one never
    // set.
    followAssigned_ = target != nullptr;
    follow_ = std::move(target);
}

void VirtualCamera::SetLookAt(engine::Ref<engine::SceneObject> target) {
    lookAtAssigned_ = target != nullptr;
    lookAt_ = std::move(target);
}

CameraNoise* VirtualCamera::Noise() const { return GetObject().GetComponent<CameraNoise>(); }

void VirtualCamera::UpdatePose() {
    const int64_t frame = Time().FrameCount();
    if (placed_ && placedInFrame_ == frame) return;

    const engine::Transform& own = GetTransform();
    if (engine::SceneObject* target = follow_.Get()) {
        base_.position = target->GetTransform().WorldPosition() + followOffset;
    } else if (!followAssigned_ || !placed_) {
        // Also used when an assigned target was gone before the first placement, as there is no
        // earlier position to hold.
        base_.position = own.WorldPosition();
    }
    if (engine::SceneObject* target = lookAt_.Get()) {
        const glm::quat fallback = placed_ ? base_.rotation : own.WorldRotation();
        base_.rotation =
            LookRotation(base_.position, target->GetTransform().WorldPosition(), fallback);
    } else if (!lookAtAssigned_ || !placed_) {
        base_.rotation = own.WorldRotation();
    }
    base_.fieldOfView = fieldOfView;
    placed_ = true;
    placedInFrame_ = frame;

    // Shake goes on a copy, so offsets never add up from frame to frame.
    pose_ = base_;
    if (CameraNoise* noise = Noise(); noise && noise->IsActiveAndEnabled()) {
        noise->Advance(Time().DeltaTime());
        pose_.position += noise->PositionOffset();
        // Multiplying on the right turns the camera about its own axes, while the position offset
        // above is in world axes.
        pose_.rotation = pose_.rotation * noise->RotationOffset();
    }
}

}  // namespace camera
