#include "platform/camera/StateDrivenCamera.h"

namespace camera {

void StateDrivenCamera::Bind(std::string state, VirtualCamera& camera) {
    for (auto& [name, bound] : bindings_)
        if (name == state) {
            bound = engine::Ref<VirtualCamera>(camera);
            return;
        }
    bindings_.emplace_back(std::move(state), engine::Ref<VirtualCamera>(camera));
}

engine::Ref<VirtualCamera> StateDrivenCamera::Bound(const std::string& state) const {
    for (const auto& [name, bound] : bindings_)
        if (name == state) return bound;
    return nullptr;
}

// Until it starts listening, the selector answers from the controller's current state, so
// states played by objects that start before it are not missed.
engine::Ref<VirtualCamera> StateDrivenCamera::LiveCamera() const {
    if (!listening_ && animator) return Bound(animator->CurrentStateName(layer));
    return live_;
}

void StateDrivenCamera::Select(const std::string& state) {
    if (engine::Ref<VirtualCamera> bound = Bound(state)) live_ = bound;
}

void StateDrivenCamera::OnStart() {
    if (!animator) return;
    live_ = Bound(animator->CurrentStateName(layer));
    animator->AddStatePlayedListener(*this, [this](int playedLayer, const std::string& state) {
        if (playedLayer == layer) Select(state);
    });
    listening_ = true;
}

}  // namespace camera
