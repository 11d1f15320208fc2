#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <glm/vec3.hpp>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/GameTime.h"
#include "platform/core/SceneObject.h"
#include "platform/tween/Ease.h"
#include "platform/tween/Sequence.h"
#include "platform/tween/Tween.h"

namespace engine {
class Engine;
}

namespace tween {

// Names one started tween or sequence; it stays valid, and simply stops matching, once that
// tween has ended.
struct TweenHandle {
    uint64_t serial = 0;
};

// The engine service that runs tweens. It advances every running tween once a frame, after the
// frame calls and before the routines resume, so a routine that waits as long as a tween it
// started sees the tween's end value. Progress is counted in whole game ticks from the tween's
// start, so a 4 s tween ends in the same frame as a 4 s wait begun alongside it.
//
// A tween whose caller names no ease uses kDefaultEase (Ease.h): out-quad.
class TweenSystem {
public:
    explicit TweenSystem(const engine::GameTime& time) : time_(time) {}

    TweenHandle Start(Tween tween);
    TweenHandle Start(Sequence sequence);

    // Ends every running tween or sequence with this id at once: each writes its end value (the
    // steps of a sequence one after another). With callbacks, the update and completion calls run
    // as at a normal end; without, none does. Returns how many were completed.
    int Complete(std::string_view id, bool withCallbacks);
    // Ends every tween that drives the target, where it stands and without any calls. A sequence
    // with a step left on the target ends whole. Returns how many were killed.
    int Kill(const engine::SceneObject& target);
    void Kill(TweenHandle handle);

    // Whether any running tween, delayed ones included, drives the target.
    [[nodiscard]] bool IsTweening(const engine::SceneObject& target) const;
    [[nodiscard]] bool IsRunning(TweenHandle handle) const;
    [[nodiscard]] size_t RunningCount() const;

    // Once a frame, from the engine's tween stage. Tweens started during this frame wait for the
    // next one, so what a completion call starts begins cleanly in the following frame.
    void Advance();

private:
    struct Running {
        uint64_t serial = 0;
        std::vector<Tween> steps;
        std::string id;
        std::function<void()> onComplete;
        size_t current = 0;
        int64_t createdFrame = 0;
        // When the current step's delay began, and (once started) when the step itself began.
        int64_t phaseTick = 0;
        int64_t startTick = 0;
        bool started = false;
        bool finished = false;
        bool killed = false;
        glm::vec3 from{0.0f};
        glm::vec3 end{0.0f};
    };

    TweenHandle Add(std::vector<Tween> steps, std::string id, std::function<void()> onComplete);
    void AdvanceOne(Running& tween, int64_t now);
    static void Begin(Running& tween, int64_t startTick);
    static void FinishStep(Running& tween, int64_t endTick, bool withCallbacks);
    static void MarkKilled(Running& tween);
    [[nodiscard]] static bool Drives(const Running& tween, const engine::SceneObject& target);
    [[nodiscard]] const Running* Find(TweenHandle handle) const;
    void Compact();

    const engine::GameTime& time_;
    // Records keep their address while the list grows, because a call made during the walk may
    // start new tweens.
    std::vector<std::unique_ptr<Running>> running_;
    uint64_t nextSerial_ = 1;
    int walkDepth_ = 0;
};

// Adds the tween service to the engine and hooks it into the frame; installing twice returns
// the service already there.
TweenSystem& Install(engine::Engine& engine);
// The engine's tween service; the engine must have it installed.
TweenSystem& Tweens(engine::Engine& engine);

}  // namespace tween
