#pragma once

#include <cstdint>
#include <string_view>
#include <type_traits>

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

    // Whether behaviours of type T have physics-step or frame work of their own: T, or a class
    // between it and Behaviour, declares the call. Most of a scene (colliders, renderers, UI
    // parts) keeps the empty defaults below, and the engine's walks leave those out from the
    // start. Only Behaviour itself can name its protected defaults through T, so a T that
    // declares its own call (which hides the default from us) counts as having work, and an
    // override that calls the default, as C++ habit has it, keeps its calls.
    template <class T>
    static constexpr bool kStepsOf = !requires {
        requires std::is_same_v<decltype(&T::OnPhysicsStep), void (Behaviour::*)()>;
    };
    template <class T>
    static constexpr bool kFramesOf = !requires {
        requires std::is_same_v<decltype(&T::OnFrame), void (Behaviour::*)()>;
    };
    // Whether behaviours of type T hear of contacts: T declares OnTriggerEntry or
    // OnCollisionBegin. The physics world calls nobody on an object where none does.
    template <class T>
    static constexpr bool kContactsOf = !requires {
        requires std::is_same_v<decltype(&T::OnTriggerEntry), void (Behaviour::*)(SceneObject&)>;
    }
    || !requires {
        requires std::is_same_v<decltype(&T::OnCollisionBegin), void (Behaviour::*)(SceneObject&)>;
    };

protected:
    virtual void OnCreate() {}
    virtual void OnEnable() {}
    virtual void OnDisable() {}
    virtual void OnStart() {}
    virtual void OnPhysicsStep() {}
    virtual void OnFrame() {}
    virtual void OnTriggerEntry(SceneObject& other) {}
    virtual void OnCollisionBegin(SceneObject& other) {}
    virtual void OnDestroy() {}

    // A behaviour that lets the player go on while the game is paused (a resume key, a
    // settings panel) gets its frame calls in paused frames too, with no time passing.
    void RunWhilePaused() { runsWhilePaused_ = true; }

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
    // Set once, as the behaviour is added to its object: whether its type has the work of each
    // walk (kStepsOf, kFramesOf).
    void SetWork(bool steps, bool frames) {
        stepsWithoutWork_ = !steps;
        framesWithoutWork_ = !frames;
    }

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
    bool runsWhilePaused_ = false;
    // Its place among all behaviours ever made in its engine, oldest first.
    uint64_t buildOrder_ = 0;
    // Bumped whenever the object stops being active; routines started before then end.
    uint32_t routineEpoch_ = 0;
};

}  // namespace engine
