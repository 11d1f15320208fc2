#pragma once

#include <string>
#include <utility>
#include <vector>

#include "platform/anim/Animator.h"
#include "platform/camera/VirtualCamera.h"
#include "platform/core/Behaviour.h"
#include "platform/core/Ref.h"

namespace camera {

// Picks the live virtual camera from the state of an animation controller: playing a bound
// state makes its camera live. A state with no camera bound leaves the live camera as it is.
class StateDrivenCamera : public engine::Behaviour {
public:
    engine::Ref<anim::Animator> animator;
    int layer = 0;

    void Bind(std::string state, VirtualCamera& camera);
    [[nodiscard]] engine::Ref<VirtualCamera> LiveCamera() const;

protected:
    void OnStart() override;

private:
    [[nodiscard]] engine::Ref<VirtualCamera> Bound(const std::string& state) const;
    void Select(const std::string& state);

    std::vector<std::pair<std::string, engine::Ref<VirtualCamera>>> bindings_;
    engine::Ref<VirtualCamera> live_;
    bool listening_ = false;
};

}  // namespace camera
