#include "platform/ui/Button.h"

#include "platform/core/Engine.h"
#include "platform/ui/ButtonPresses.h"

namespace ui {

// Defined here so that the type has one home: see PartsOf in DrawOrder.cpp.
Button::~Button() = default;

void Button::AddListener(Listener listener) {
    if (listener) listeners_.push_back(std::make_shared<const Listener>(std::move(listener)));
}

void Button::Press() {
    if (!clickable_) return;
    if (const ButtonPresses* presses = GetEngine().FindService<ButtonPresses>())
        presses->Pressed(*this);
    // A copy that owns the listeners: one that clears the list, or frees the whole scene, does
    // not pull the running function out from under itself. Nothing of `this` is read after.
    const std::vector<std::shared_ptr<const Listener>> pressed = listeners_;
    for (const auto& listener : pressed) (*listener)();
}

}  // namespace ui
