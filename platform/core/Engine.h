#pragma once

#include <functional>
#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>
#include <map>
#include <memory>
#include <string>
#include <type_traits>
#include <typeindex>
#include <utility>
#include <vector>

#include "platform/core/BehaviourPass.h"
#include "platform/core/GameTime.h"
#include "platform/core/Input.h"
#include "platform/core/Log.h"
#include "platform/core/Random.h"
#include "platform/core/Ref.h"
#include "platform/core/Routine.h"
#include "platform/core/SceneObject.h"

namespace engine {

// A template object: a recipe that builds a fresh subtree of root objects and returns its root.
using Template = std::function<SceneObject&(Engine&)>;
// Builds every object of a scene, with its editor values.
using SceneRecipe = std::function<void(Engine&)>;

// Engine layers that run at fixed places of the frame (UI input, tweens, camera rig, renderer),
// and what must happen before anything of a frame runs or once the whole frame has run (the
// preference store holds the frame's changes and commits them together).
enum class FrameStage { Begin, Input, Tweens, CameraRig, End, Render };

// The physics world, stepped by the frame at every fixed step.
class PhysicsStepper {
public:
    virtual ~PhysicsStepper() = default;
    // Advances the world and delivers the step's trigger and collision calls.
    virtual void Step(float seconds) = 0;
};

// Owns the scenes, their objects and the engine services, and runs frames.
//
// One frame, in this order:
//  0. begin: the frame-begin hooks
//  1. input: the frame takes over queued keys and clicks, and the UI dispatches clicks
//  2. first-start calls of every active behaviour that has not started (clones made here join)
//  3. fixed physics steps of 0.02 s, as many as the accumulated time holds; each step runs the
//     physics-step calls, then the world step, then the step's trigger and collision calls
//  4. frame calls
//  5. tweens advance
//  6. routines whose wait has elapsed resume (after tweens: a routine waiting as long as a
//     tween it started sees the tween's end value)
//  7. camera rig
//  8. end of frame: queued destructions, then a requested scene load, then the frame-end hooks
//     (what the frame changed in the preference store is committed in one transaction)
//  9. render, unless step 8 opened a scene (none of its objects has started yet): the render
//     hooks, headless too, where the layout groups lay out what the frame changed and the
//     windowed runner draws the 3D scene and the UI
// 10. the log hands the frame's lines to the console and the log file
//
// A paused frame (GameTime::Paused as the frame begins) passes no game time and runs 0 to 2,
// then only the frame calls of the behaviours that run while paused, then 8 to 10: the player's
// clicks and keys are heard and the screen is drawn, but no step, routine, tween or camera
// moves, so the game goes on from the next unpaused frame exactly as it would have without
// the pause.
class Engine {
public:
    Engine();
    ~Engine();
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;

    // Runs one frame that advances game time by `ticks` (1/600 s each) times the time scale,
    // or by nothing while paused.
    void Frame(int64_t ticks);

    [[nodiscard]] GameTime& Time() { return time_; }
    [[nodiscard]] const GameTime& Time() const { return time_; }
    [[nodiscard]] Random& GetRandom() { return random_; }
    [[nodiscard]] Input& GetInput() { return input_; }
    [[nodiscard]] Log& GetLog() { return log_; }

    // Objects ------------------------------------------------------------------------------
    SceneObject& CreateObject(std::string name, SceneObject* parent = nullptr);
    Ref<SceneObject> Instantiate(const Template& recipe, const glm::vec3& position,
                                 const glm::quat& rotation = glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
    // Builds the template as a child of `parent`, keeping the template's local placement.
    Ref<SceneObject> Instantiate(const Template& recipe, SceneObject& parent);
    // Queues the object and its children for destruction at the end of the frame.
    void Destroy(SceneObject& object);
    void KeepAcrossLoads(SceneObject& object);

    // The first behaviour of type T, in build order, on an object active in the hierarchy.
    template <class T>
    [[nodiscard]] T* FindFirstObjectOfType() const {
        for (Behaviour* b : behaviours_)
            if (auto* typed = dynamic_cast<T*>(b); typed && IsFindable(*b)) return typed;
        return nullptr;
    }
    template <class T>
    [[nodiscard]] std::vector<T*> FindObjectsOfType() const {
        std::vector<T*> found;
        for (Behaviour* b : behaviours_)
            if (auto* typed = dynamic_cast<T*>(b); typed && IsFindable(*b)) found.push_back(typed);
        return found;
    }
    // What the engine holds now: a run that plays the same thing over and over (race after
    // race) must come back to the same counts, or something it makes is never let go.
    [[nodiscard]] size_t ObjectCount() const { return objects_.size(); }
    [[nodiscard]] size_t BehaviourCount() const { return behaviours_.size(); }
    // Routines that have yet to finish, waiting ones included.
    [[nodiscard]] size_t RoutineCount() const;

    // The game asks to end: the runner ends the run once this frame is over.
    void Quit() { quitRequested_ = true; }
    [[nodiscard]] bool QuitRequested() const { return quitRequested_; }

    // Scenes -------------------------------------------------------------------------------
    void RegisterScene(const std::string& name, SceneRecipe recipe);
    [[nodiscard]] bool HasScene(const std::string& name) const { return scenes_.count(name) > 0; }
    // Replaces the open scene at the end of the current frame.
    void LoadScene(const std::string& name);
    // Replaces the open scene at once; for start-up and tests, outside a frame.
    void OpenScene(const std::string& name);
    [[nodiscard]] const std::string& ActiveSceneName() const { return activeScene_; }
    // A scene load has been asked for and happens at the end of this frame.
    [[nodiscard]] bool SceneLoadPending() const { return !requestedScene_.empty(); }

    // Engine layers -------------------------------------------------------------------------
    int AddFrameHook(FrameStage stage, std::function<void()> hook);
    void RemoveFrameHook(int id);
    void SetPhysics(PhysicsStepper* physics) { physics_ = physics; }

    template <class T>
    T& AddService(std::unique_ptr<T> service) {
        T& ref = *service;
        services_.push_back(
            {std::type_index(typeid(T)), std::shared_ptr<void>(std::move(service))});
        return ref;
    }
    template <class T>
    [[nodiscard]] T* FindService() const {
        for (const auto& [type, service] : services_)
            if (type == std::type_index(typeid(T))) return static_cast<T*>(service.get());
        return nullptr;
    }
    // A service the game cannot play without: a scene's recipe asks for it as it builds the
    // scene, so that one the engine lacks stops the game there, not in the middle of a race.
    template <class T>
    [[nodiscard]] T& Service() const {
        if (T* service = FindService<T>()) return *service;
        AbortOnMissingWire("[core] the engine has no " + TypeName<T>() +
                           " service, which the game cannot play without");
    }
    // A call to a service the game plays on without (the sound output, the haptics, the
    // publisher's SDK): with none, one line naming it, and the call has no effect.
    template <class T, class F, class... Args>
    auto CallService(F&& call, Args&&... args) {
        using Result = std::invoke_result_t<F, T&, Args...>;
        if (T* service = FindService<T>())
            return std::invoke(std::forward<F>(call), *service, std::forward<Args>(args)...);
        log_.Write("[core] no " + TypeName<T>() + " service: call skipped");
        if constexpr (std::is_void_v<Result>) {
            return;
        } else {
            return Result{};
        }
    }

private:
    friend class Behaviour;
    friend class BuildScope;
    friend class SceneObject;

    struct RoutineRecord {
        Routine::Handle handle;
        Ref<Behaviour> owner;
        uint32_t epoch;
    };
    struct Hook {
        int id;
        FrameStage stage;
        std::function<void()> run;
        // Removed while a stage ran: skipped, and dropped once the stage is over.
        bool removed = false;
    };

    void Attach(SceneObject& object, std::unique_ptr<Behaviour> component);
    void OnActiveChanged(SceneObject& object, bool wasActive);
    void RefreshEnableState(Behaviour& behaviour);
    void StartRoutine(Behaviour& owner, Routine routine);
    [[nodiscard]] bool IsFindable(const Behaviour& behaviour) const;

    void BeginBuild();
    void EndBuild();
    void RunStage(FrameStage stage);
    void StartPass();
    void PhysicsSteps(int64_t ticks);
    void FramePass();
    void PausedFramePass();
    void RoutinePass();
    // True when it opened a scene.
    bool EndOfFrame();
    void FlushDestroyed();
    void DestroyNow(std::vector<SceneObject*> roots);
    void BuildScene(const std::string& name);

    GameTime time_;
    Random random_;
    Input input_;
    Log log_;

    std::vector<std::pair<std::type_index, std::shared_ptr<void>>> services_;
    PhysicsStepper* physics_ = nullptr;
    // Each hook on the heap, so that a hook that adds hooks never moves the one running.
    std::vector<std::unique_ptr<Hook>> hooks_;
    int nextHookId_ = 1;
    bool runningStage_ = false;

    std::map<std::string, SceneRecipe> scenes_;
    std::string activeScene_;
    std::string requestedScene_;

    // Build order: every pass walks these in the order in which they were made.
    std::vector<std::unique_ptr<SceneObject>> objects_;
    std::vector<Behaviour*> behaviours_;
    // The same behaviours, less those each pass has no call for any more: the started ones for
    // the start pass, and those without step or frame work of their own for the other two.
    std::vector<Behaviour*> unstarted_;
    // Whether one of the unstarted may start: set when one begins to run. Behaviours whose
    // object stays inactive wait in `unstarted_`, and the start pass need not walk them each frame.
    bool anyMayStart_ = false;
    BehaviourPass stepPass_{&Behaviour::inStepPass_, &Behaviour::stepsWithoutWork_};
    BehaviourPass framePass_{&Behaviour::inFramePass_, &Behaviour::framesWithoutWork_};
    uint64_t nextBuildOrder_ = 0;
    std::vector<SceneObject*> destroyQueue_;
    std::vector<RoutineRecord> routines_;
    int buildDepth_ = 0;
    std::vector<Behaviour*> awaitingCreation_;
    int64_t physicsAccumulator_ = 0;
    bool quitRequested_ = false;
};

// Builds as a scene's recipe does while it lasts: the behaviours added meanwhile get their
// creation calls when the outermost scope (or the scene's build around it) ends, once everything
// is built and wired, and then the active ones their enable calls. Outside any, a behaviour is
// created as it is added. A recipe that wires what it adds opens one, so that it builds the
// same inside a scene's build and outside it (a test, a clone):
//     const engine::BuildScope building(engine);
class BuildScope {
public:
    explicit BuildScope(Engine& engine) : engine_(engine) { engine_.BeginBuild(); }
    ~BuildScope() { engine_.EndBuild(); }
    BuildScope(const BuildScope&) = delete;
    BuildScope& operator=(const BuildScope&) = delete;

private:
    Engine& engine_;
};

}  // namespace engine
