/*
 * Runs tweens as records in `running_`, a lone tween being a sequence of one step. Advance moves
 * the records along by game ticks, while Complete drives the same steps straight to their ends;
 * both use Begin to fix a step's two end points and FinishStep to write its end and move on. Calls
 * made on the way may re-enter the system, so an ended record is only flagged, and Compact erases
 * it once `walkDepth_` is back to zero.
 */
#include "platform/tween/TweenSystem.h"

#include <algorithm>

#include "platform/core/Engine.h"

namespace tween {

TweenHandle TweenSystem::Start(Tween tween) {
    // Copied out first, because the tween itself is moved into the list below.
    std::string id = tween.Id();
    std::vector<Tween> steps;
    steps.push_back(std::move(tween));
    return Add(std::move(steps), std::move(id), nullptr);
}

TweenHandle TweenSystem::Start(Sequence sequence) {
    return Add(std::move(sequence.steps_), std::move(sequence.id_),
               std::move(sequence.onComplete_));
}

TweenHandle TweenSystem::Add(std::vector<Tween> steps, std::string id,
                             std::function<void()> onComplete) {
    auto tween = std::make_unique<Running>();
    tween->serial = nextSerial_++;
    tween->steps = std::move(steps);
    tween->id = std::move(id);
    tween->onComplete = std::move(onComplete);
    tween->createdFrame = time_.FrameCount();
    tween->phaseTick = time_.Ticks();
    const TweenHandle handle{tween->serial};
    running_.push_back(std::move(tween));
    return handle;
}

void TweenSystem::Advance() {
    const int64_t frame = time_.FrameCount();
    const int64_t now = time_.Ticks();
    ++walkDepth_;
    // The count is fixed and the records are indexed because a call may append to the list and
    // move its storage. The reference to a record survives that, since the list holds pointers.
    const size_t count = running_.size();
    for (size_t i = 0; i < count; ++i) {
        Running& tween = *running_[i];
        if (tween.finished || tween.createdFrame >= frame) continue;
        AdvanceOne(tween, now);
    }
    --walkDepth_;
    Compact();
}

void TweenSystem::AdvanceOne(Running& tween, int64_t now) {
    while (!tween.finished) {
        // A sequence without steps ends on its first advance, completion call included.
        if (tween.steps.empty()) {
            tween.finished = true;
            if (tween.onComplete) tween.onComplete();
            return;
        }
        const Tween& step = tween.steps[tween.current];
        if (step.TargetLost()) {
            MarkKilled(tween);
            return;
        }
        if (!tween.started) {
            // The start can lie before this frame, and the step counts from there. With a phase
            // begun at tick 100 and a delay of 20 ticks, a frame at tick 125 finds the step
            // already 5 ticks in.
            const int64_t start = tween.phaseTick + engine::SecondsToTicks(step.Delay());
            if (now < start) return;
            Begin(tween, start);
        }
        // A step of zero length goes straight to FinishStep, so the division below has a positive
        // length and progress stays under 1. For a start at 100, a length of 40 and a frame at
        // 110, progress is 0.25, which OutQuad eases to 0.4375.
        const int64_t length = engine::SecondsToTicks(step.Duration());
        const int64_t end = tween.startTick + length;
        if (now < end) {
            const float progress =
                static_cast<float>(now - tween.startTick) / static_cast<float>(length);
            const float eased = Evaluate(step.GetEase(), progress);
            step.Write(tween.from + (tween.end - tween.from) * eased);
            step.NotifyUpdate();
            return;
        }
        // Steps that ended inside this frame hand the rest of it to the next step, so a chain
        // keeps the timing of its steps added up.
        FinishStep(tween, end, true);
    }
}

// Reading the value only now lets a relative step build on the one before it: two ScaleBy steps of
// 0.5 from scale 1 end at 1.5 and then at 2.
void TweenSystem::Begin(Running& tween, int64_t startTick) {
    const Tween& step = tween.steps[tween.current];
    tween.from = step.Read();
    tween.end = step.Relative() ? tween.from + step.To() : step.To();
    tween.startTick = startTick;
    tween.started = true;
}

void TweenSystem::FinishStep(Running& tween, int64_t endTick, bool withCallbacks) {
    // This reference outlives the move to the next step, since steps stay in the record until
    // Compact erases it.
    const Tween& step = tween.steps[tween.current];
    // The end value is written as given, not computed through the curve, so it lands exactly.
    step.Write(tween.end);
    // The record moves on before any call runs: a call that completes or kills this tween then
    // sees its true state instead of finishing the same step twice.
    ++tween.current;
    tween.started = false;
    // The next step's delay counts from the end of this one, not from the frame. If a step ends at
    // tick 30 and the frame is at 40, the next one has 10 ticks to use at once.
    tween.phaseTick = endTick;
    const bool last = tween.current == tween.steps.size();
    if (last) tween.finished = true;
    if (!withCallbacks) return;
    step.NotifyUpdate();
    if (tween.killed) return;
    step.NotifyComplete();
    if (last && !tween.killed && tween.onComplete) tween.onComplete();
}

// `finished` stops the loops that drive the record; `killed` also tells a FinishStep still in
// progress to make no further calls.
void TweenSystem::MarkKilled(Running& tween) {
    tween.finished = true;
    tween.killed = true;
}

int TweenSystem::Complete(std::string_view id, bool withCallbacks) {
    const int64_t now = time_.Ticks();
    int completed = 0;
    ++walkDepth_;
    // Tweens that a call starts under the same id fall outside this count. Otherwise a completion
    // call that restarts its own tween would keep this loop going.
    const size_t count = running_.size();
    for (size_t i = 0; i < count; ++i) {
        Running& tween = *running_[i];
        if (tween.finished || tween.id != id) continue;
        ++completed;
        while (!tween.finished) {
            if (tween.steps.empty()) {
                tween.finished = true;
                if (withCallbacks && tween.onComplete) tween.onComplete();
                break;
            }
            if (tween.steps[tween.current].TargetLost()) {
                MarkKilled(tween);
                break;
            }
            // A step not yet begun skips its delay here, but it still needs Begin to work out the
            // end value that FinishStep writes.
            if (!tween.started) Begin(tween, now);
            FinishStep(tween, now, withCallbacks);
        }
    }
    --walkDepth_;
    Compact();
    return completed;
}

bool TweenSystem::Drives(const Running& tween, const engine::SceneObject& target) {
    if (tween.finished) return false;
    // Steps already done are passed over, so a sequence no longer counts as driving a target it
    // has finished with.
    for (size_t i = tween.current; i < tween.steps.size(); ++i) {
        const Tween& step = tween.steps[i];
        if (step.HasTarget() && step.Target() == &target) return true;
    }
    return false;
}

int TweenSystem::Kill(const engine::SceneObject& target) {
    int killed = 0;
    // No tween's calls run in this loop, so it does not raise the walk count. Inside a walk the
    // records are only flagged, and the walk passes over them.
    for (auto& tween : running_) {
        if (!Drives(*tween, target)) continue;
        MarkKilled(*tween);
        ++killed;
    }
    Compact();
    return killed;
}

void TweenSystem::Kill(TweenHandle handle) {
    for (auto& tween : running_)
        if (tween->serial == handle.serial && !tween->finished) MarkKilled(*tween);
    Compact();
}

bool TweenSystem::IsTweening(const engine::SceneObject& target) const {
    return std::any_of(running_.begin(), running_.end(),
                       [&](const auto& tween) { return Drives(*tween, target); });
}

// Serials are handed out from 1, so a default handle, with serial 0, matches no record.
const TweenSystem::Running* TweenSystem::Find(TweenHandle handle) const {
    for (const auto& tween : running_)
        if (tween->serial == handle.serial) return tween.get();
    return nullptr;
}

bool TweenSystem::IsRunning(TweenHandle handle) const {
    const Running* tween = Find(handle);
    // Finding the record is not enough: during a walk an ended one stays in the list until the
    // outermost walk is over.
    return tween && !tween->finished;
}

size_t TweenSystem::RunningCount() const {
    return static_cast<size_t>(std::count_if(running_.begin(), running_.end(),
                                             [](const auto& tween) { return !tween->finished; }));
}

// Finished records leave the list only outside a walk, so no walk loses entries under it.
void TweenSystem::Compact() {
    // When a tween's call runs Complete during Advance, the depth goes from 1 to 2 and back to 1,
    // so the inner Compact does nothing and the record whose call is still running survives.
    if (walkDepth_ > 0) return;
    std::erase_if(running_, [](const auto& tween) { return tween->finished; });
}

TweenSystem& Install(engine::Engine& engine) {
    // Returning early also keeps Advance from being hooked into the frame a second time.
    if (TweenSystem* installed = engine.FindService<TweenSystem>()) return *installed;
    TweenSystem& system = engine.AddService(std::make_unique<TweenSystem>(engine.Time()));
    engine.AddFrameHook(engine::FrameStage::Tweens, [&system] { system.Advance(); });
    return system;
}

TweenSystem& Tweens(engine::Engine& engine) { return engine.Service<TweenSystem>(); }

}  // namespace tween
