/*
 * Registers the canvas with the engine's UiRegistry on creation and derives its scaling from the
 * screen size at each call.
 */
#include "platform/ui/Canvas.h"

#include "platform/core/SceneObject.h"
#include "platform/ui/Screen.h"
#include "platform/ui/UiRegistry.h"

namespace ui {

CanvasScaling Canvas::Scaling() const { return CanvasScaling::For(Screen::Of(GetEngine()).Size()); }

void Canvas::OnCreate() { UiRegistry::Of(GetEngine()).Add(*this); }

}  // namespace ui
