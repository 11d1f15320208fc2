#pragma once

#include <vector>

#include "platform/core/Ref.h"

namespace engine {

class Engine;
class MeshRenderer;
class ParticleEffect;

// What the renderer draws: the mesh renderers and particle effects that are enabled on active
// objects. They join when they are enabled and leave when they are disabled, deactivated or
// destroyed, so a frame draws this list without searching the scene. One per engine, kept as
// an engine service and made on first use.
class RenderRegistry {
public:
    [[nodiscard]] static RenderRegistry& Of(Engine& engine);

    void Add(MeshRenderer& renderer);
    void Remove(MeshRenderer& renderer);
    void Add(ParticleEffect& effect);
    void Remove(ParticleEffect& effect);

    // Drawn renderers, in the order they were enabled. A renderer freed without a disable call
    // (the engine's teardown) drops out by itself.
    [[nodiscard]] std::vector<MeshRenderer*> Renderers();
    // Effects that may be playing; each says whether it plays.
    [[nodiscard]] std::vector<ParticleEffect*> Effects();

private:
    std::vector<Ref<MeshRenderer>> renderers_;
    std::vector<Ref<ParticleEffect>> effects_;
};

}  // namespace engine
