/*
 * Looks up the engine's one Markings service, adding it when a call finds none.
 */
#include "platform/render/Markings.h"

#include <memory>

#include "platform/core/Engine.h"

namespace engine {

Markings& Markings::Of(Engine& engine) {
    if (Markings* markings = engine.FindService<Markings>()) return *markings;
    return engine.AddService(std::make_unique<Markings>());
}

}  // namespace engine
