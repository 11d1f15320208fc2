#pragma once

#include <memory>

#include "platform/core/Behaviour.h"
#include "platform/core/Engine.h"
#include "platform/core/Ref.h"

// Base of the managers that are found lazily: the first access looks for the first active
// object of the type in the loaded scenes and caches it. A destroyed manager counts as empty,
// so the first access after a scene change finds the new scene's manager.
template <class T>
class SceneSingleton : public engine::Behaviour {
public:
    static engine::Ref<T> Instance(engine::Engine& engine) {
        engine::Ref<T>& instance = CacheOf(engine).instance;
        if (!instance) instance = engine.FindFirstObjectOfType<T>();
        return instance;
    }

private:
    // The cached manager, kept by the engine it was found in: two engines in one process (a
    // restart in a test) never hand each other's managers out.
    struct Cache {
        engine::Ref<T> instance;
    };

    static Cache& CacheOf(engine::Engine& engine) {
        if (Cache* cache = engine.FindService<Cache>()) return *cache;
        return engine.AddService(std::make_unique<Cache>());
    }
};
