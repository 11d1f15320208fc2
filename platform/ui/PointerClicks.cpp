/*
 * Simulates clicks by queueing positions on the engine's input; no button is pressed here.
 */
#include "platform/ui/PointerClicks.h"

#include "platform/core/Engine.h"
#include "platform/ui/Button.h"
#include "platform/ui/Placement.h"

namespace ui {

glm::vec2 ScreenCentre(const Button& button) {
    const engine::SceneObject& object = button.GetObject();
    // Both calls resolve the same outermost canvas, so the rectangle and the scale belong
    // together.
    return ScalingOf(object).ToScreen(Place(object).CanvasRect()).Centre();
}

void ClickAt(engine::Engine& engine, glm::vec2 screenPosition) {
    engine.GetInput().QueueClick(screenPosition);
}

glm::vec2 Click(const Button& button) {
    const glm::vec2 centre = ScreenCentre(button);
    ClickAt(button.GetEngine(), centre);
    return centre;
}

}  // namespace ui
