#pragma once

#include <coroutine>
#include <cstdint>
#include <exception>
#include <utility>

#include "platform/core/GameTime.h"

namespace engine {

// A timed routine: a coroutine that waits game seconds with `co_await Wait(2.0f)`.
// Started through Behaviour::StartRoutine, it runs at once up to its first wait, belongs to the
// behaviour that started it, and ends for good when that behaviour's object is deactivated or
// destroyed.
class Routine {
public:
    struct promise_type {
        const GameTime* time = nullptr;
        int64_t wakeTick = 0;
        int64_t suspendedInFrame = 0;

        Routine get_return_object() {
            return Routine(std::coroutine_handle<promise_type>::from_promise(*this));
        }
        std::suspend_always initial_suspend() noexcept { return {}; }
        std::suspend_always final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception() { std::terminate(); }
    };
    using Handle = std::coroutine_handle<promise_type>;

    Routine(Routine&& other) noexcept : handle_(std::exchange(other.handle_, {})) {}
    Routine& operator=(Routine&& other) noexcept {
        if (this != &other) {
            if (handle_) handle_.destroy();
            handle_ = std::exchange(other.handle_, {});
        }
        return *this;
    }
    ~Routine() {
        if (handle_) handle_.destroy();
    }

    // Hands the coroutine over to the engine's scheduler.
    [[nodiscard]] Handle Release() { return std::exchange(handle_, {}); }

private:
    explicit Routine(Handle handle) : handle_(handle) {}
    Handle handle_;
};

// Suspends the routine for a number of game seconds; it resumes in the first frame whose game
// time has reached the end of the wait, and never in the frame in which the wait began.
struct Wait {
    explicit Wait(float waitSeconds) : seconds(waitSeconds) {}
    float seconds;

    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle handle) const noexcept {
        auto& promise = handle.promise();
        promise.wakeTick = promise.time->Ticks() + SecondsToTicks(seconds);
        promise.suspendedInFrame = promise.time->FrameCount();
    }
    void await_resume() const noexcept {}
};

}  // namespace engine
