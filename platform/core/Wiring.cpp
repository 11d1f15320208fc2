/*
 * Builds the line that names a missing wire and aborts with it.
 */
#include "platform/core/Wiring.h"

#include <string>

#include "platform/core/Behaviour.h"
#include "platform/core/SceneObject.h"
#include "platform/core/TypeName.h"

namespace engine {

void Wiring::Missing(std::string_view what) const {
    // typeid looks through the reference to the object's dynamic type, so the line names the
    // derived behaviour.
    AbortOnMissingWire("[core] " + DemangledName(typeid(owner_)) + " on \"" +
                       owner_.GetObject().Name() + "\" has no " + std::string(what) +
                       ": the scene's recipe must lay it");
}

}  // namespace engine
