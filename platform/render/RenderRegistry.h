#pragma once

#include <unordered_map>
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
    // One list in the order of joining. Leaving leaves a gap, found through the item's place
    // and closed up with the others once gaps are half the list, so that a race's end, which
    // hides a thousand balls, costs one pass over the list and not one per ball.
    template <class T>
    class Listing {
    public:
        void Add(T& item);
        void Remove(T& item);
        [[nodiscard]] std::vector<T*> Live();

    private:
        void CloseGaps();

        std::vector<Ref<T>> items_;
        std::unordered_map<const T*, size_t> places_;
        size_t gaps_ = 0;
    };

    Listing<MeshRenderer> renderers_;
    Listing<ParticleEffect> effects_;
};

}  // namespace engine
