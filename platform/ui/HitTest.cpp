/*
 * Finds what a click lands on by walking the UI in draw order, then climbs from that object to the
 * button that acts.
 */
#include "platform/ui/HitTest.h"

#include "platform/core/SceneObject.h"
#include "platform/ui/Button.h"
#include "platform/ui/DrawOrder.h"
#include "platform/ui/Image.h"

namespace ui {

engine::SceneObject* TopmostClickTargetAt(engine::Engine& engine, glm::vec2 screenPosition) {
    engine::SceneObject* topmost = nullptr;
    ForEachDrawn(engine, [&](const DrawnObject& drawn) {
        const bool imageTarget =
            drawn.image && drawn.image->Enabled() && drawn.image->RaycastTarget();
        const bool buttonTarget = drawn.button && drawn.button->Enabled();
        // Objects come back to front, so each match replaces the one behind it and the last one
        // left is on top.
        if ((imageTarget || buttonTarget) && drawn.screenRect.Contains(screenPosition) &&
            drawn.clipRect.Contains(screenPosition))
            topmost = &drawn.object;
    });
    return topmost;
}

Button* ButtonActingOnClickAt(engine::Engine& engine, glm::vec2 screenPosition) {
    engine::SceneObject* target = TopmostClickTargetAt(engine, screenPosition);
    for (engine::SceneObject* o = target; o; o = o->Parent()) {
        // A disabled button is passed over and the climb goes on, but an enabled one that is not
        // clickable ends it.
        if (Button* button = o->GetComponent<Button>(); button && button->Enabled())
            return button->IsClickable() ? button : nullptr;
    }
    return nullptr;
}

}  // namespace ui
