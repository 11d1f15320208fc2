#pragma once

#include <functional>
#include <memory>
#include <vector>

#include "platform/core/Behaviour.h"

namespace ui {

// A click target that runs its click listeners when a click reaches it and it is clickable.
// A button that is not clickable still takes the click, so nothing behind it acts either.
class Button final : public engine::Behaviour {
public:
    using Listener = std::function<void()>;

    ~Button() override;

    void AddListener(Listener listener);
    // Every listener goes, the ones a scene's recipe added included.
    void RemoveAllListeners() { listeners_.clear(); }
    [[nodiscard]] int ListenerCount() const { return static_cast<int>(listeners_.size()); }

    [[nodiscard]] bool IsClickable() const { return clickable_; }
    void SetClickable(bool clickable) { clickable_ = clickable; }

    // What a click that reaches this button does: when clickable, tells the engine's
    // ButtonPresses, if it has one, then runs the listeners as they stood when the click came,
    // in the order they were added. Listeners added or removed by
    // a listener take effect from the next click; a listener may destroy the button or its
    // panel.
    void Press();

private:
    std::vector<std::shared_ptr<const Listener>> listeners_;
    bool clickable_ = true;
};

}  // namespace ui
