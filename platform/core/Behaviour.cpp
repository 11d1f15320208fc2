#include "platform/core/Behaviour.h"

#include <cstdio>
#include <cstdlib>

#include "platform/core/Engine.h"

namespace engine {

void AbortOnMissingWire(const std::string& line) {
    // The lines that led here go out first, and before this one.
    FlushAllLogs();
    std::fprintf(stderr, "%s\n", line.c_str());
    std::abort();
}

void AbortOnEmptyReference(const std::string& typeName) {
    AbortOnMissingWire("[core] an empty " + typeName +
                       " reference was used; the scene's recipe must fill it");
}

Transform& Behaviour::GetTransform() const { return object_->GetTransform(); }
Engine& Behaviour::GetEngine() const { return object_->GetEngine(); }
Log& Behaviour::GetLog() const { return GetEngine().GetLog(); }
void Behaviour::Write(std::string_view line) const { GetLog().Write(line); }
Random& Behaviour::Rand() const { return GetEngine().GetRandom(); }
const GameTime& Behaviour::Time() const { return GetEngine().Time(); }

void Behaviour::SetEnabled(bool enabled) {
    if (enabled_ == enabled) return;
    enabled_ = enabled;
    GetEngine().RefreshEnableState(*this);
}

bool Behaviour::IsActiveAndEnabled() const { return enabled_ && object_->ActiveInHierarchy(); }

bool Behaviour::IsRunning() const { return started_ && !destroyQueued_ && IsActiveAndEnabled(); }

void Behaviour::StartRoutine(Routine routine) {
    GetEngine().StartRoutine(*this, std::move(routine));
}

// Contacts reach every created, active behaviour, started or not: the physics world reports a
// pair only once, so a call held back from a behaviour cloned between two steps of one frame
// would be lost for good.
void Behaviour::DeliverTriggerEntry(SceneObject& other) {
    if (created_ && !destroyQueued_ && IsActiveAndEnabled()) OnTriggerEntry(other);
}

void Behaviour::DeliverCollisionBegin(SceneObject& other) {
    if (created_ && !destroyQueued_ && IsActiveAndEnabled()) OnCollisionBegin(other);
}

}  // namespace engine
