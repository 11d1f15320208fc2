#pragma once

#include <glm/vec2.hpp>

namespace engine {
class Engine;
class SceneObject;
}  // namespace engine

namespace ui {

class Button;

// The topmost click target under a screen position (pixels from the top-left): of every
// running image that is a raycast target and every running button whose rectangle holds the
// point (in the part its masks leave), the one drawn last. Null when the point is over no
// target.
[[nodiscard]] engine::SceneObject* TopmostClickTargetAt(engine::Engine& engine,
                                                        glm::vec2 screenPosition);

// The button that a click at that position makes act: the button of the topmost target (on
// its object, else on the nearest object above it, as a button's icon forwards its clicks to
// the button), when that button is clickable. Null when the click lands on no button, on a
// panel, or on a button that is not clickable.
[[nodiscard]] Button* ButtonActingOnClickAt(engine::Engine& engine, glm::vec2 screenPosition);

}  // namespace ui
