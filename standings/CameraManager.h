#pragma once

#include <string_view>
#include <vector>

#include "platform/anim/Animator.h"
#include "platform/camera/CameraNoise.h"
#include "platform/camera/StateDrivenCamera.h"
#include "platform/camera/VirtualCamera.h"
#include "platform/core/Behaviour.h"
#include "platform/core/Ref.h"
#include "platform/core/SceneObject.h"

// Points the camera rig at the followed ball, or at the start bench between races. It never
// moves a camera itself: it aims the next of three virtual cameras at the new target and makes
// that one live, so the rig blends over from the previous camera, still on the old target.
class CameraManager : public engine::Behaviour {
public:
    enum class CameraNumbers { Zero = 0, One = 1, Two = 2, Three = 3, Four = 4, Five = 5 };
    enum class CameraShakeTypes { Soft = 0, Hard = 1 };

    // The newest director; an older one is destroyed when a newer one is created.
    static inline engine::Ref<CameraManager> Instance;

    engine::Ref<anim::Animator> animator;
    // Camera number k is element k - 1.
    std::vector<engine::Ref<camera::VirtualCamera>> cams;
    // The noise of each camera of `cams`, in the same order; empty for a camera without one.
    std::vector<engine::Ref<camera::CameraNoise>> perlins;
    engine::Ref<camera::StateDrivenCamera> stateDrivenCamera;

    // Soft shake.
    float softFrequencyGain = 1.0f;
    float softShakeIncreaseSoftness = 0.3f;  // 0 to 1
    float softShakeDecreaseSoftness = 0.5f;  // 0 to 1
    // Hard shake.
    float hardFrequencyGain = 3.0f;
    float hardShakeIncreaseSoftness = 0.1f;  // 0 to 1
    float hardShakeDecreaseSoftness = 0.3f;  // 0 to 1

    void CacheStartTarget(engine::Ref<engine::SceneObject> target);
    void GoToStartTarget();
    void ChangeFocus(engine::Ref<engine::SceneObject> target);
    void BlockFocusChange();
    void UnblockFocusChange();
    void SwitchCamera(CameraNumbers cameraNumbers);
    // The shakes (`time` in seconds), kept for the rest of the scene: nothing in the game shakes
    // the camera yet, though cameras.json authors how each kind feels.
    void ShakeCamera(float power, float time, CameraShakeTypes cameraShakeTypes);
    void ShakeForceStop();

    [[nodiscard]] CameraNumbers CurrentCameraNumber() const { return _currentCameraNumber; }
    [[nodiscard]] bool FocusChangeBlocked() const { return _focusChangeBlocked; }

protected:
    void OnCreate() override;
    void OnStart() override;

private:
    // Empty when the list lacks that camera; Zero reads camera 1.
    [[nodiscard]] engine::Ref<camera::VirtualCamera> GetVirtualCamera(
        CameraNumbers cameraNumber) const;
    [[nodiscard]] engine::Ref<camera::VirtualCamera> CurrentVirtualCamera() const;
    [[nodiscard]] engine::Ref<engine::SceneObject> CurrentLookAt() const;
    void ChangeTarget(engine::Ref<engine::SceneObject> target);
    void Aim(CameraNumbers cameraNumber, const engine::Ref<engine::SceneObject>& target) const;

    engine::Ref<engine::SceneObject> _startTarget;
    bool _focusChangeBlocked = false;
    CameraNumbers _currentCameraNumber = CameraNumbers::One;
};
