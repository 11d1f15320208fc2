#pragma once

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
        if (!instance) instance = engine.FindFirstObjectOfType<T>();
        return instance;
    }

private:
    static inline engine::Ref<T> instance;
};
