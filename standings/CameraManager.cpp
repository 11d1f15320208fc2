/*
 * Keeps the view on one target at a time by rotating through three virtual cameras. A request to
 * change focus is dropped if it is blocked or already met; otherwise the next camera is aimed and
 * made live through an animator state, and the one after it is aimed ahead. The current camera
 * number ties these steps together: it tells both what is being looked at and which camera comes
 * next. Shaking works apart from this, on the noise of all cameras at once.
 */
#include "standings/CameraManager.h"

#include <algorithm>
#include <string>

#include "platform/core/Engine.h"
#include "platform/core/Wiring.h"
#include "platform/tween/TweenSystem.h"

namespace {

using CameraNumbers = CameraManager::CameraNumbers;

// With a cycle of two, the camera that ChangeTarget aims ahead would be the one just left, so the
// view being blended out of would swing to the new target.
constexpr int kCycleLength = 3;

int NumberOf(CameraNumbers number) { return static_cast<int>(number); }

// Camera 3 is followed by camera 1. A number outside the cycle (set by a direct SwitchCamera)
// counts as camera 1, so the cycle goes on from there.
CameraNumbers NextInCycle(CameraNumbers number) {
    const int n = NumberOf(number);
    if (n < 1 || n > kCycleLength) return CameraNumbers::Two;
    return static_cast<CameraNumbers>(n == kCycleLength ? 1 : n + 1);
}

// Zero plays camera 1's state, like One.
const char* StateOf(CameraNumbers number) {
    switch (number) {
        case CameraNumbers::Two:
            return "2";
        case CameraNumbers::Three:
            return "3";
        case CameraNumbers::Four:
            return "4";
        case CameraNumbers::Five:
            return "5";
        default:
            return "1";
    }
}

}  // namespace

void CameraManager::OnCreate() {
    const engine::Wiring wiring(*this);
    wiring.Needs(animator, "animator");
    // The focus cycle needs cameras 1 to 3; Four and Five may be absent, and SwitchCamera then
    // refuses them.
    for (int number = 1; number <= kCycleLength; ++number) {
        const auto at = static_cast<size_t>(number - 1);
        wiring.Needs(at < cams.size() && cams[at], "virtual camera " + std::to_string(number));
    }
    if (CameraManager* older = Instance.Get(); older && older != this)
        GetEngine().Destroy(older->GetObject());
    Instance = engine::Ref<CameraManager>(this);
}

void CameraManager::OnStart() {
    for (const auto& cam : cams) perlins.emplace_back(cam ? cam->Noise() : nullptr);
}

engine::Ref<camera::VirtualCamera> CameraManager::GetVirtualCamera(
    CameraNumbers cameraNumber) const {
    // Zero and One both give index 0; Five gives 4, which a list of three cameras answers with an
    // empty Ref.
    const int index = std::max(NumberOf(cameraNumber), 1) - 1;
    if (static_cast<size_t>(index) >= cams.size()) return nullptr;
    return cams[index];
}

engine::Ref<camera::VirtualCamera> CameraManager::CurrentVirtualCamera() const {
    return GetVirtualCamera(_currentCameraNumber);
}

engine::Ref<engine::SceneObject> CameraManager::CurrentLookAt() const {
    if (camera::VirtualCamera* live = CurrentVirtualCamera().Get()) return live->LookAt();
    return nullptr;
}

void CameraManager::ChangeFocus(engine::Ref<engine::SceneObject> target) {
    // Without the second test, asking again for the same target would move on a camera and start a
    // needless blend.
    if (_focusChangeBlocked || CurrentLookAt() == target) return;
    ChangeTarget(std::move(target));
}

// Ignores the focus block, so the view can return to the start while ChangeFocus is held off.
void CameraManager::GoToStartTarget() {
    if (CurrentLookAt() == _startTarget) return;
    ChangeTarget(_startTarget);
}

// The camera after the next one is aimed too: when the target changes again, that camera is
// the one made live, and it then blends in from a view of this target rather than of an old one.
void CameraManager::ChangeTarget(engine::Ref<engine::SceneObject> target) {
    // From camera 1, camera 2 is aimed and made live and camera 3 is aimed ahead, while camera 1
    // keeps the old target. Aiming comes before the switch so that the blend heads for the new
    // target from the outset.
    const CameraNumbers next = NextInCycle(_currentCameraNumber);
    Aim(next, target);
    SwitchCamera(next);
    Aim(NextInCycle(next), target);
}

void CameraManager::Aim(CameraNumbers cameraNumber,
                        const engine::Ref<engine::SceneObject>& target) const {
    if (camera::VirtualCamera* cam = GetVirtualCamera(cameraNumber).Get()) {
        cam->SetLookAt(target);
        cam->SetFollow(target);
    }
}

void CameraManager::SwitchCamera(CameraNumbers cameraNumbers) {
    // Leaving before the number changes keeps it in step with the state the animator plays.
    if (!GetVirtualCamera(cameraNumbers)) {
        Write("[camera] CameraManager has no camera " + std::to_string(NumberOf(cameraNumbers)) +
              ": switch skipped");
        return;
    }
    _currentCameraNumber = cameraNumbers;
    animator->Play(StateOf(cameraNumbers));
}

void CameraManager::ShakeCamera(float power, float time, CameraShakeTypes cameraShakeTypes) {
    tween::TweenSystem& tweens = tween::Tweens(GetEngine());
    for (const auto& perlin : perlins) {
        camera::CameraNoise* noise = perlin.Get();
        if (!noise) continue;
        float up = 0.0f;
        float down = 0.0f;
        switch (cameraShakeTypes) {
            case CameraShakeTypes::Hard:
                noise->frequencyGain = hardFrequencyGain;
                up = hardShakeIncreaseSoftness;
                down = hardShakeDecreaseSoftness;
                break;
            case CameraShakeTypes::Soft:
                noise->frequencyGain = softFrequencyGain;
                up = softShakeIncreaseSoftness;
                down = softShakeDecreaseSoftness;
                break;
        }
        // Both tweens belong to the camera's object, so a destroyed camera stops shaking.
        engine::Ref<camera::CameraNoise> ref(noise);
        auto get = [ref] { return ref ? ref->amplitudeGain : 0.0f; };
        auto set = [ref](float value) {
            if (ref) ref->amplitudeGain = value;
        };
        // The softness values are shares of the time: with the defaults, a soft shake of 2 s rises
        // for 0.6 s, holds until 2 s, then fades over 1 s.
        tweens.Start(tween::FloatTo(get, set, power, up * time).SetTarget(noise->GetObject()));
        tweens.Start(tween::FloatTo(get, set, 0.0f, down * time)
                         .SetDelay(time)
                         .SetTarget(noise->GetObject()));
    }
}

void CameraManager::ShakeForceStop() {
    for (const auto& perlin : perlins)
        if (camera::CameraNoise* noise = perlin.Get()) noise->amplitudeGain = 0.0f;
}

void CameraManager::CacheStartTarget(engine::Ref<engine::SceneObject> target) {
    _startTarget = std::move(target);
}

void CameraManager::BlockFocusChange() { _focusChangeBlocked = true; }

void CameraManager::UnblockFocusChange() { _focusChangeBlocked = false; }
