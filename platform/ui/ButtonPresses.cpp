/*
 * Keeps a list of listener pointers it does not own and calls them, in the order they were added,
 * for each press Button::Press reports; the engine holds the single instance that Install creates.
 */
#include "platform/ui/ButtonPresses.h"

#include <memory>

#include "platform/core/Engine.h"

namespace ui {

ButtonPresses& ButtonPresses::Install(engine::Engine& engine) {
    if (ButtonPresses* installed = engine.FindService<ButtonPresses>()) return *installed;
    return engine.AddService(std::make_unique<ButtonPresses>());
}

void ButtonPresses::AddListener(Listener& listener) { listeners_.push_back(&listener); }

void ButtonPresses::RemoveListener(Listener& listener) { std::erase(listeners_, &listener); }

void ButtonPresses::Pressed(const Button& button) const {
    for (Listener* listener : listeners_) listener->ButtonPressed(button);
}

}  // namespace ui
