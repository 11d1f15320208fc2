#include "platform/render/RenderRegistry.h"

#include <algorithm>
#include <memory>

#include "platform/core/Engine.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/ParticleEffect.h"

namespace engine {

namespace {

template <class T>
void Drop(std::vector<Ref<T>>& list, T& item) {
    std::erase_if(list, [&item](const Ref<T>& ref) { return ref == &item || ref == nullptr; });
}

template <class T>
std::vector<T*> Live(std::vector<Ref<T>>& list) {
    std::erase_if(list, [](const Ref<T>& ref) { return ref == nullptr; });
    std::vector<T*> live;
    live.reserve(list.size());
    for (const Ref<T>& ref : list) live.push_back(ref.Get());
    return live;
}

}  // namespace

RenderRegistry& RenderRegistry::Of(Engine& engine) {
    if (RenderRegistry* registry = engine.FindService<RenderRegistry>()) return *registry;
    return engine.AddService(std::make_unique<RenderRegistry>());
}

void RenderRegistry::Add(MeshRenderer& renderer) { renderers_.emplace_back(&renderer); }
void RenderRegistry::Remove(MeshRenderer& renderer) { Drop(renderers_, renderer); }
void RenderRegistry::Add(ParticleEffect& effect) { effects_.emplace_back(&effect); }
void RenderRegistry::Remove(ParticleEffect& effect) { Drop(effects_, effect); }

std::vector<MeshRenderer*> RenderRegistry::Renderers() { return Live(renderers_); }
std::vector<ParticleEffect*> RenderRegistry::Effects() { return Live(effects_); }

}  // namespace engine
