/*
 * Keeps the mesh renderers and particle effects to draw, in joining order, in a service that Of
 * creates on first use. Each Listing pairs an array of handles with a map from address to place,
 * so joining and leaving need no search. Leaving blanks a slot, and CloseGaps later compacts the
 * array.
 */
#include "platform/render/RenderRegistry.h"

#include <algorithm>
#include <memory>

#include "platform/core/Engine.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/ParticleEffect.h"

namespace engine {

template <class T>
void RenderRegistry::Listing<T>::Add(T& item) {
    if (auto found = places_.find(&item); found != places_.end()) {
        // Listed already, unless the one listed at this address was freed without leaving.
        if (items_[found->second]) return;
        items_[found->second] = nullptr;
        ++gaps_;
    }
    // Overwrites a stale place left under a reused address, which a plain emplace would keep.
    places_.insert_or_assign(&item, items_.size());
    items_.emplace_back(&item);
}

template <class T>
void RenderRegistry::Listing<T>::Remove(T& item) {
    const auto found = places_.find(&item);
    if (found == places_.end()) return;
    items_[found->second] = nullptr;
    places_.erase(found);
    // Compacts once more than half the slots are blank: of four items, the third removal does it
    // (6 > 4). This spreads the cost of a sweep over many removals.
    if (++gaps_ * 2 > items_.size()) CloseGaps();
}

template <class T>
void RenderRegistry::Listing<T>::CloseGaps() {
    // Also drops what was freed without leaving (the engine's teardown).
    const size_t listed = items_.size();
    std::erase_if(items_, [](const Ref<T>& ref) { return ref == nullptr; });
    // Drawn every frame: the places stand as they are while nothing left.
    if (items_.size() == listed) return;
    places_.clear();
    // Compacting shifts later items down, so every place is numbered afresh.
    for (size_t i = 0; i < items_.size(); ++i) places_.emplace(items_[i].Get(), i);
    gaps_ = 0;
}

// Closing the gaps first leaves no null in the result. The pointers are plain ones, good only
// while their objects live.
template <class T>
std::vector<T*> RenderRegistry::Listing<T>::Live() {
    CloseGaps();
    std::vector<T*> live;
    live.reserve(items_.size());
    for (const Ref<T>& ref : items_) live.push_back(ref.Get());
    return live;
}

RenderRegistry& RenderRegistry::Of(Engine& engine) {
    if (RenderRegistry* registry = engine.FindService<RenderRegistry>()) return *registry;
    return engine.AddService(std::make_unique<RenderRegistry>());
}

void RenderRegistry::Add(MeshRenderer& renderer) { renderers_.Add(renderer); }
void RenderRegistry::Remove(MeshRenderer& renderer) { renderers_.Remove(renderer); }
void RenderRegistry::Add(ParticleEffect& effect) { effects_.Add(effect); }
void RenderRegistry::Remove(ParticleEffect& effect) { effects_.Remove(effect); }

std::vector<MeshRenderer*> RenderRegistry::Renderers() { return renderers_.Live(); }
std::vector<ParticleEffect*> RenderRegistry::Effects() { return effects_.Live(); }

}  // namespace engine
