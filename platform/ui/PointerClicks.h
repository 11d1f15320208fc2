#pragma once

#include <glm/vec2.hpp>

namespace engine {
class Engine;
}

namespace ui {

class Button;

// Clicks as a player makes them, for tests and the bot player: each is queued on the engine's
// input and routed by the input dispatcher at the next frame's input stage, so it reaches
// whatever is on top at that spot then, as a real click would.

// The centre of the button's rectangle on the screen, in pixels from the top-left.
[[nodiscard]] glm::vec2 ScreenCentre(const Button& button);
void ClickAt(engine::Engine& engine, glm::vec2 screenPosition);
// Queues a click at the button's centre and returns where it was queued.
glm::vec2 Click(const Button& button);

}  // namespace ui
