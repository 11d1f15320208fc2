/*
 * Turns a frame's clicks into button presses: an input-stage hook, held only while the dispatcher
 * is enabled, hit-tests and presses each click in turn.
 */
#include "platform/ui/InputDispatcher.h"

#include <vector>

#include "platform/core/Engine.h"
#include "platform/ui/Button.h"
#include "platform/ui/HitTest.h"
#include "platform/ui/UiRegistry.h"

namespace ui {

void InputDispatcher::OnCreate() { UiRegistry::Of(GetEngine()).Add(*this); }

// The hook captures a bare this, so OnDisable has to remove it.
void InputDispatcher::OnEnable() {
    inputHook_ =
        GetEngine().AddFrameHook(engine::FrameStage::Input, [this] { DispatchFrameClicks(); });
}

void InputDispatcher::OnDisable() {
    GetEngine().RemoveFrameHook(inputHook_);
    inputHook_ = 0;
}

bool InputDispatcher::Dispatch(glm::vec2 screenPosition) {
    Button* button = ButtonActingOnClickAt(GetEngine(), screenPosition);
    if (!button) return false;
    // A listener may destroy the button or this dispatcher, so nothing after the press touches
    // either.
    button->Press();
    return true;
}

void InputDispatcher::DispatchFrameClicks() {
    engine::Engine& engine = GetEngine();
    if (engine.GetInput().Clicks().empty()) return;
    if (UiRegistry::Of(engine).CurrentDispatcher() != this) return;
    // A copy, so the loop does not depend on the input's own list while listeners run.
    const std::vector<engine::PointerClick> clicks = engine.GetInput().Clicks();
    const engine::Ref<InputDispatcher> self(this);
    for (const engine::PointerClick& click : clicks) {
        // A listener may have switched this dispatcher off, or torn down its scene.
        if (!self || !IsActiveAndEnabled() || GetObject().DestroyQueued()) return;
        Dispatch(click.position);
    }
}

}  // namespace ui
