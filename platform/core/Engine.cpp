#include "platform/core/Engine.h"

#include <algorithm>

namespace engine {

namespace {

void CollectSubtree(SceneObject& root, std::vector<SceneObject*>& out) {
    out.push_back(&root);
    for (SceneObject* child : root.Children()) CollectSubtree(*child, out);
}

}  // namespace

Engine::Engine() = default;

Engine::~Engine() {
    for (auto& r : routines_)
        if (r.handle) r.handle.destroy();
    routines_.clear();
    // Teardown makes no lifecycle calls: game code never runs against a half-dismantled world.
    // Each component's destructor releases what it holds (a body leaves the physics world).
    for (auto& o : objects_) {
        o->MarkDead();
        for (auto& c : o->components_) c->MarkDead();
    }
    behaviours_.clear();
    unstarted_.clear();
    stepPass_.Clear();
    framePass_.Clear();
    objects_.clear();
    // Services go last and newest first: behaviours and older services may still use them.
    while (!services_.empty()) services_.pop_back();
}

// Objects ----------------------------------------------------------------------------------

SceneObject& Engine::CreateObject(std::string name, SceneObject* parent) {
    objects_.push_back(std::make_unique<SceneObject>(*this, std::move(name)));
    SceneObject& object = *objects_.back();
    if (parent) object.SetParent(parent);
    return object;
}

void Engine::BeginBuild() { ++buildDepth_; }

// Creation calls of everything built since the outermost BeginBuild, then the enable calls of
// the active ones: a whole scene or clone is wired up before any of it runs.
void Engine::EndBuild() {
    if (--buildDepth_ > 0) return;
    std::vector<Behaviour*> built = std::move(awaitingCreation_);
    awaitingCreation_.clear();
    std::vector<Ref<Behaviour>> refs(built.begin(), built.end());
    for (auto& ref : refs) {
        if (Behaviour* b = ref.Get()) {
            b->created_ = true;
            b->OnCreate();
        }
    }
    for (auto& ref : refs)
        if (Behaviour* b = ref.Get()) RefreshEnableState(*b);
}

Ref<SceneObject> Engine::Instantiate(const Template& recipe, const glm::vec3& position,
                                     const glm::quat& rotation) {
    BeginBuild();
    SceneObject& root = recipe(*this);
    root.GetTransform().SetLocalPosition(position);
    root.GetTransform().SetLocalRotation(rotation);
    EndBuild();
    return Ref<SceneObject>(&root);
}

Ref<SceneObject> Engine::Instantiate(const Template& recipe, SceneObject& parent) {
    BeginBuild();
    SceneObject& root = recipe(*this);
    root.SetParent(&parent);
    EndBuild();
    return Ref<SceneObject>(&root);
}

void Engine::Attach(SceneObject& object, std::unique_ptr<Behaviour> component) {
    Behaviour& b = *component;
    b.object_ = &object;
    b.destroyQueued_ = object.destroyQueued_;
    b.buildOrder_ = nextBuildOrder_++;
    // Most objects carry two to four components: one allocation instead of three.
    if (object.components_.empty()) object.components_.reserve(4);
    object.components_.push_back(std::move(component));
    behaviours_.push_back(&b);
    unstarted_.push_back(&b);
    if (!b.stepsWithoutWork_) stepPass_.Append(b);
    if (!b.framesWithoutWork_) framePass_.Append(b);
    if (buildDepth_ > 0) {
        awaitingCreation_.push_back(&b);
        return;
    }
    b.created_ = true;
    b.OnCreate();
    RefreshEnableState(b);
}

void Engine::RefreshEnableState(Behaviour& b) {
    if (!b.created_) return;
    const bool running = b.IsActiveAndEnabled() && !b.destroyQueued_;
    if (running && !b.enableNotified_) {
        b.enableNotified_ = true;
        stepPass_.Rejoin(b);
        framePass_.Rejoin(b);
        if (!b.started_) anyMayStart_ = true;
        b.OnEnable();
    } else if (!running && b.enableNotified_) {
        b.enableNotified_ = false;
        b.OnDisable();
    }
}

void Engine::OnActiveChanged(SceneObject& object, bool wasActive) {
    const bool nowActive = object.ActiveInHierarchy();
    if (wasActive == nowActive) return;
    std::vector<SceneObject*> subtree;
    CollectSubtree(object, subtree);
    std::vector<Ref<Behaviour>> affected;
    for (SceneObject* o : subtree)
        for (auto& c : o->components_) {
            // Routines end for good when their object stops being active.
            if (!nowActive) ++c->routineEpoch_;
            // One still being built is told its state when its creation call has run.
            if (c->created_) affected.emplace_back(c.get());
        }
    for (auto& ref : affected)
        if (Behaviour* b = ref.Get()) RefreshEnableState(*b);
}

void Engine::Destroy(SceneObject& object) {
    if (object.destroyQueued_) return;
    std::vector<SceneObject*> subtree;
    CollectSubtree(object, subtree);
    std::vector<Behaviour*> disabling;
    for (SceneObject* o : subtree) {
        o->destroyQueued_ = true;
        for (auto& c : o->components_) {
            c->destroyQueued_ = true;
            ++c->routineEpoch_;
            disabling.push_back(c.get());
        }
    }
    // The object leaves the world (physics, UI, audio) now; its fields answer until the flush.
    for (Behaviour* b : disabling) RefreshEnableState(*b);
    destroyQueue_.push_back(&object);
}

void Engine::KeepAcrossLoads(SceneObject& object) { object.Root().keptAcrossLoads_ = true; }

bool Engine::IsFindable(const Behaviour& b) const {
    return b.IsAlive() && !b.destroyQueued_ && b.object_->ActiveInHierarchy();
}

// The one place where objects are deleted: the end of the frame, after every call of the frame
// has run, so no pass ever walks a list that loses entries under it.
void Engine::FlushDestroyed() {
    while (!destroyQueue_.empty()) {
        std::vector<SceneObject*> roots = std::move(destroyQueue_);
        destroyQueue_.clear();
        DestroyNow(std::move(roots));
    }
}

void Engine::DestroyNow(std::vector<SceneObject*> roots) {
    // Each object once, in the order its roots came, even when one root lies under another.
    std::vector<SceneObject*> doomed;
    std::vector<SceneObject*> subtree;
    for (SceneObject* root : roots) {
        if (!root->IsAlive()) continue;
        Destroy(*root);  // marks and disables what was not queued yet
        subtree.clear();
        CollectSubtree(*root, subtree);
        for (SceneObject* o : subtree)
            if (!o->doomed_) {
                o->doomed_ = true;
                doomed.push_back(o);
            }
    }
    // Whatever of these is still queued (a root, or a child queued on its own) goes now.
    std::erase_if(destroyQueue_, [](const SceneObject* o) { return o->doomed_; });
    for (SceneObject* o : doomed)
        for (auto& c : o->components_)
            if (c->created_) c->OnDestroy();
    for (SceneObject* o : doomed) {
        o->MarkDead();
        for (auto& c : o->components_) c->MarkDead();
    }
    // A surviving parent loses its destroyed children in one sweep, however many it had.
    std::vector<SceneObject*> parents;
    for (SceneObject* root : roots)
        if (SceneObject* parent = root->parent_; parent && parent->IsAlive()) {
            parents.push_back(parent);
            root->parent_ = nullptr;
        }
    std::sort(parents.begin(), parents.end());
    parents.erase(std::unique(parents.begin(), parents.end()), parents.end());
    for (SceneObject* parent : parents)
        std::erase_if(parent->children_, [](const SceneObject* c) { return !c->IsAlive(); });
    const auto dead = [](Behaviour* b) { return !b->IsAlive(); };
    std::erase_if(behaviours_, dead);
    std::erase_if(unstarted_, dead);
    stepPass_.RemoveDead();
    framePass_.RemoveDead();
    std::erase_if(awaitingCreation_, [](Behaviour* b) { return !b->IsAlive(); });
    std::erase_if(objects_, [](const std::unique_ptr<SceneObject>& o) { return !o->IsAlive(); });
    for (auto& r : routines_)
        if (r.handle && !r.owner) {
            r.handle.destroy();
            r.handle = {};
        }
}

// Scenes -----------------------------------------------------------------------------------

void Engine::RegisterScene(const std::string& name, SceneRecipe recipe) {
    scenes_[name] = std::move(recipe);
}

void Engine::LoadScene(const std::string& name) { requestedScene_ = name; }

void Engine::OpenScene(const std::string& name) { BuildScene(name); }

void Engine::BuildScene(const std::string& name) {
    auto it = scenes_.find(name);
    if (it == scenes_.end()) {
        log_.Write("[core] no scene named \"" + name + "\"");
        return;
    }
    std::vector<SceneObject*> oldRoots;
    for (auto& o : objects_)
        if (!o->Parent() && !o->keptAcrossLoads_) oldRoots.push_back(o.get());
    DestroyNow(std::move(oldRoots));

    activeScene_ = name;
    physicsAccumulator_ = 0;
    SceneRecipe recipe = it->second;
    BeginBuild();
    recipe(*this);
    EndBuild();
    // Objects the creation calls destroyed are gone before anything of the new scene starts.
    FlushDestroyed();
}

// Routines ---------------------------------------------------------------------------------

void Engine::StartRoutine(Behaviour& owner, Routine routine) {
    Routine::Handle handle = routine.Release();
    if (!handle) return;
    if (owner.destroyQueued_ || !owner.object_->ActiveInHierarchy()) {
        log_.Write("[core] routine not started: " + owner.object_->Name() + " is not active");
        handle.destroy();
        return;
    }
    handle.promise().time = &time_;
    routines_.push_back({handle, Ref<Behaviour>(&owner), owner.routineEpoch_});
    const size_t index = routines_.size() - 1;
    handle.resume();
    if (handle.done()) {
        handle.destroy();
        routines_[index].handle = {};
    }
}

void Engine::RoutinePass() {
    const size_t count = routines_.size();
    for (size_t i = 0; i < count; ++i) {
        Routine::Handle handle = routines_[i].handle;
        if (!handle) continue;
        Behaviour* owner = routines_[i].owner.Get();
        if (!owner || owner->destroyQueued_ || owner->routineEpoch_ != routines_[i].epoch) {
            handle.destroy();
            routines_[i].handle = {};
            continue;
        }
        const auto& promise = handle.promise();
        if (time_.Ticks() < promise.wakeTick || time_.FrameCount() <= promise.suspendedInFrame)
            continue;
        handle.resume();
        if (handle.done()) {
            handle.destroy();
            routines_[i].handle = {};
        }
    }
    std::erase_if(routines_, [](const RoutineRecord& r) { return !r.handle; });
}

size_t Engine::RoutineCount() const {
    return static_cast<size_t>(
        std::count_if(routines_.begin(), routines_.end(), [](const RoutineRecord& r) {
            const Behaviour* owner = r.owner.Get();
            return r.handle && owner && !owner->destroyQueued_ && owner->routineEpoch_ == r.epoch;
        }));
}

// Frame ------------------------------------------------------------------------------------

int Engine::AddFrameHook(FrameStage stage, std::function<void()> hook) {
    hooks_.push_back(std::make_unique<Hook>(Hook{nextHookId_, stage, std::move(hook)}));
    return nextHookId_++;
}

void Engine::RemoveFrameHook(int id) {
    if (!runningStage_) {
        std::erase_if(hooks_, [id](const auto& h) { return h->id == id; });
        return;
    }
    for (auto& h : hooks_)
        if (h->id == id) h->removed = true;
}

// The hooks of the stage that were there when it began, in the order they were added. A hook
// added by one of them waits for the next frame; one removed by one of them is skipped, and
// the list closes up only after the stage, so the walk never loses its place.
void Engine::RunStage(FrameStage stage) {
    const bool outermost = !runningStage_;
    runningStage_ = true;
    const size_t count = hooks_.size();
    for (size_t i = 0; i < count; ++i) {
        Hook& hook = *hooks_[i];
        if (hook.stage == stage && !hook.removed) hook.run();
    }
    if (!outermost) return;
    runningStage_ = false;
    std::erase_if(hooks_, [](const auto& h) { return h->removed; });
}

void Engine::StartPass() {
    if (!anyMayStart_) return;
    // One that begins to run during the pass, behind the walk, starts at the next pass.
    anyMayStart_ = false;
    // Indexed walk: behaviours cloned by a start call are appended and start in this pass.
    bool anyStarted = false;
    for (size_t i = 0; i < unstarted_.size(); ++i) {
        Behaviour* b = unstarted_[i];
        if (b->created_ && !b->started_ && !b->destroyQueued_ && b->IsActiveAndEnabled()) {
            b->started_ = true;
            anyStarted = true;
            b->OnStart();
        }
    }
    if (anyStarted) std::erase_if(unstarted_, [](Behaviour* b) { return b->started_; });
}

void Engine::PhysicsSteps(int64_t ticks) {
    physicsAccumulator_ += ticks;
    while (physicsAccumulator_ >= kPhysicsStepTicks) {
        physicsAccumulator_ -= kPhysicsStepTicks;
        // What a step call clones takes its first step at the next one.
        stepPass_.Walk([](Behaviour& b) { b.OnPhysicsStep(); });
        if (physics_) physics_->Step(time_.FixedDeltaTime());
    }
}

void Engine::FramePass() {
    framePass_.Walk([](Behaviour& b) { b.OnFrame(); });
}

void Engine::PausedFramePass() {
    framePass_.Walk([](Behaviour& b) {
        if (b.runsWhilePaused_) b.OnFrame();
    });
}

bool Engine::EndOfFrame() {
    FlushDestroyed();
    if (requestedScene_.empty()) return false;
    const std::string name = std::move(requestedScene_);
    requestedScene_.clear();
    BuildScene(name);
    return true;
}

void Engine::Frame(int64_t ticks) {
    const bool paused = time_.Paused();
    const int64_t gameTicks = paused ? 0 : ticks * time_.Scale();
    time_.BeginFrame(gameTicks);
    input_.BeginFrame();
    RunStage(FrameStage::Begin);
    RunStage(FrameStage::Input);
    StartPass();
    if (paused) {
        PausedFramePass();
    } else {
        PhysicsSteps(gameTicks);
        FramePass();
        RunStage(FrameStage::Tweens);
        RoutinePass();
        RunStage(FrameStage::CameraRig);
    }
    const bool sceneOpened = EndOfFrame();
    RunStage(FrameStage::End);
    // A scene opened just now has had no first start: its labels still read as built. Its
    // first picture is the next frame's, drawn after that frame's start pass.
    if (!sceneOpened) RunStage(FrameStage::Render);
    log_.Flush();
}

}  // namespace engine
