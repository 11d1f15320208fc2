#pragma once

#include <cstdint>
#include <string_view>

#include "platform/core/Object.h"
#include "platform/core/Ref.h"
#include "platform/core/Routine.h"

namespace engine {

class Engine;
class GameTime;
class Log;
class Random;
class SceneObject;
class Transform;

// A component with the engine's lifecycle calls. The engine calls, in this order over a life:
// OnCreate when the object is built (active or not), OnEnable whenever it becomes active and
// enabled, OnStart once before its first physics step or frame call, then OnPhysicsStep and
// OnFrame while active, OnTriggerEntry and OnCollisionBegin from the physics world, OnDisable
// when it stops being active (or is destroyed), and OnDestroy at the end-of-frame flush.
class Behaviour : public Object {
public:
    ~Behaviour() override = default;

    [[nodiscard]] SceneObject& GetObject() const { return *object_; }
    [[nodiscard]] Transform& GetTransform() const;
    [[nodiscard]] Engine& GetEngine() const;

    [[nodiscard]] bool Enabled() const { return enabled_; }
    void SetEnabled(bool enabled);
    [[nodiscard]] bool IsActiveAndEnabled() const;

    // Starts a timed routine on this behaviour: it runs now up to its first wait.
    void StartRoutine(Routine routine);

    // Entry points for the physics world; they do nothing unless this behaviour is created,
    // active and enabled.
    void DeliverTriggerEntry(SceneObject& other);
    void DeliverCollisionBegin(SceneObject& other);

protected:
    virtual void OnCreate() {}
    virtual void OnEnable() {}
    virtual void OnDisable() {}
    virtual void OnStart() {}
    // Most of a scene (colliders, renderers, UI parts) has no step or frame work of its own:
    // the first call of these leaves such a behaviour out of the passes for good.
    virtual void OnPhysicsStep() { stepsWithoutWork_ = true; }
    virtual void OnFrame() { framesWithoutWork_ = true; }
    virtual void OnTriggerEntry(SceneObject& other) {}
    virtual void OnCollisionBegin(SceneObject& other) {}
    virtual void OnDestroy() {}

    [[nodiscard]] Log& GetLog() const;
    void Write(std::string_view line) const;
    [[nodiscard]] Random& Rand() const;
    [[nodiscard]] const GameTime& Time() const;

    // A call through a manager's static accessor: skipped, with one log line, when it is empty.
    template <class T, class F, class... Args>
    auto Call(const Ref<T>& manager, F&& call, Args&&... args) const {
        return CallThrough(GetLog(), manager, std::forward<F>(call), std::forward<Args>(args)...);
    }

private:
    friend class Engine;
    friend class SceneObject;
    friend class BehaviourPass;

    [[nodiscard]] bool IsRunning() const;

    SceneObject* object_ = nullptr;
    bool enabled_ = true;
    bool created_ = false;
    bool started_ = false;
    bool enableNotified_ = false;
    bool destroyQueued_ = false;
    bool stepsWithoutWork_ = false;
    bool framesWithoutWork_ = false;
    bool inStepPass_ = false;
    bool inFramePass_ = false;
    // Its place among all behaviours ever made in its engine, oldest first.
    uint64_t buildOrder_ = 0;
    // Bumped whenever the object stops being active; routines started before then end.
    uint32_t routineEpoch_ = 0;
};

}  // namespace engine
