#pragma once

#include <cstddef>
#include <functional>
#include <memory>
#include <type_traits>
#include <utility>

#include "platform/core/Log.h"
#include "platform/core/Object.h"
#include "platform/core/TypeName.h"

namespace engine {

// The first tier of the game's errors (docs/design.md, Conventions): a wire the game cannot play
// without is missing. The log's lines go out, then this one to standard error, and the game
// aborts.
[[noreturn]] void AbortOnMissingWire(const std::string& line);
[[noreturn]] void AbortOnEmptyReference(const std::string& typeName);

// The one handle for every reference between engine objects and for the managers' static
// accessors. It shares the object's liveness block, so once the engine destroys the object the
// handle compares equal to an empty one, wherever it is kept.
template <class T>
class Ref {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T* object) : ptr_(object) {
        if (object) liveness_ = static_cast<const Object*>(object)->LivenessBlock();
    }
    Ref(T& object) : Ref(&object) {}
    template <class U>
    requires std::is_convertible_v<U*, T*> Ref(const Ref<U>& other) : Ref(other.Get()) {}

    // The object, or nullptr once it is destroyed or when none was set.
    [[nodiscard]] T* Get() const { return liveness_ && liveness_->alive ? ptr_ : nullptr; }
    explicit operator bool() const { return Get() != nullptr; }

    // For references the scene's recipe must fill; using an empty one is a scene-authoring bug.
    T* operator->() const {
        T* object = Get();
        if (!object) AbortOnEmptyReference(TypeName<T>());
        return object;
    }
    T& operator*() const { return *operator->(); }

    void Reset() {
        liveness_.reset();
        ptr_ = nullptr;
    }

    friend bool operator==(const Ref& a, const Ref& b) { return a.Get() == b.Get(); }
    friend bool operator==(const Ref& a, std::nullptr_t) { return a.Get() == nullptr; }
    friend bool operator==(const Ref& a, const T* b) { return a.Get() == b; }

private:
    std::shared_ptr<Liveness> liveness_;
    T* ptr_ = nullptr;
};

template <class T>
Ref<T> MakeRef(T& object) {
    return Ref<T>(&object);
}

// The second tier: calls through a manager's static accessor. When the accessor is empty (the
// scene lacks that manager, or it was destroyed), one line naming the type goes to the log and
// the call has no effect: the result is the default value of the call's result type.
template <class T, class F, class... Args>
auto CallThrough(Log& log, const Ref<T>& ref, F&& call, Args&&... args) {
    using Result = std::invoke_result_t<F, T&, Args...>;
    if (T* object = ref.Get()) {
        return std::invoke(std::forward<F>(call), *object, std::forward<Args>(args)...);
    }
    log.Write("[core] no live " + TypeName<T>() + ": call skipped");
    if constexpr (std::is_void_v<Result>) {
        return;
    } else {
        return Result{};
    }
}

}  // namespace engine
