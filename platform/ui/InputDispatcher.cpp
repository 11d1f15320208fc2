/*
 * Turns the frame's pointer events into button presses and scene taps. While enabled, a hook at
 * the input stage runs DispatchFramePointerEvents, which hands each event to Route. A press only
 * records what it landed on, in pressed_ or scenePress_; the release compares its own target with
 * that record and acts. Dispatch bypasses the record and presses at once.
 */
#include "platform/ui/InputDispatcher.h"

#include <glm/geometric.hpp>
#include <utility>
#include <vector>

#include "platform/core/Engine.h"
#include "platform/ui/Button.h"
#include "platform/ui/HitTest.h"
#include "platform/ui/SceneTaps.h"
#include "platform/ui/UiRegistry.h"

namespace ui {

void InputDispatcher::OnCreate() { UiRegistry::Of(GetEngine()).Add(*this); }

void InputDispatcher::OnEnable() {
    inputHook_ = GetEngine().AddFrameHook(engine::FrameStage::Input,
                                          [this] { DispatchFramePointerEvents(); });
}

void InputDispatcher::OnDisable() {
    GetEngine().RemoveFrameHook(inputHook_);
    inputHook_ = 0;
    // A press held while the dispatcher was away is no press of its own.
    pressed_ = {};
    scenePress_.reset();
}

bool InputDispatcher::Dispatch(glm::vec2 screenPosition) {
    Button* button = ButtonActingOnClickAt(GetEngine(), screenPosition);
    if (!button) return false;
    button->Press();
    return true;
}

const Button* InputDispatcher::HeldButton() const {
    const engine::PointerState& pointer = GetEngine().GetInput().Pointer();
    if (!pointer.held || !pressed_) return nullptr;
    const Button* under = ButtonActingOnClickAt(GetEngine(), pointer.position);
    return under == pressed_.Get() ? under : nullptr;
}

void InputDispatcher::Route(const engine::PointerEvent& event) {
    engine::Engine& engine = GetEngine();
    Button* under = ButtonActingOnClickAt(engine, event.position);
    // Not the same as finding no button: a panel takes the click without a button to act, and such
    // an event counts for neither.
    const bool onTheScene = !TopmostClickTargetAt(engine, event.position);
    if (event.kind == engine::PointerEvent::Kind::Press) {
        pressed_ = engine::Ref<Button>(under);
        scenePress_ = onTheScene ? std::optional(event.position) : std::nullopt;
        return;
    }
    // The null test matters: away from buttons, under and pressed_ can both be null and would
    // compare equal.
    const bool sameButton = under && under == pressed_.Get();
    // Both records are cleared before Press runs, since its listeners may destroy this dispatcher;
    // no member is touched after that call.
    pressed_ = {};
    const std::optional<glm::vec2> scenePress = std::exchange(scenePress_, std::nullopt);
    if (sameButton) {
        under->Press();
        return;
    }
    if (!onTheScene || !scenePress) return;
    if (glm::distance(*scenePress, event.position) > SceneTaps::kSlopPixels) return;
    if (SceneTaps* taps = engine.FindService<SceneTaps>()) taps->Tapped(event.position);
}

void InputDispatcher::DispatchFramePointerEvents() {
    engine::Engine& engine = GetEngine();
    if (engine.GetInput().PointerEvents().empty()) return;
    if (UiRegistry::Of(engine).CurrentDispatcher() != this) return;
    // Copied so that the loop does not depend on the input's own list while listeners run.
    const std::vector<engine::PointerEvent> events = engine.GetInput().PointerEvents();
    const engine::Ref<InputDispatcher> self(this);
    for (const engine::PointerEvent& event : events) {
        // A listener may have switched this dispatcher off, or torn down its scene.
        if (!self || !IsActiveAndEnabled() || GetObject().DestroyQueued()) return;
        Route(event);
    }
}

}  // namespace ui
