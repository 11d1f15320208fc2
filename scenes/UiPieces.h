#pragma once

#include <glm/vec2.hpp>
#include <string>

#include "platform/core/SceneObject.h"
#include "platform/ui/RectTransform.h"

namespace engine {
class Engine;
}
namespace ui {
class Button;
class Text;
}  // namespace ui

// The building blocks of the game's screens, each one UI object with its editor values.
// Positions are canvas units of the 1080 x 1920 portrait canvas.

// A root object with the canvas that lays its UI out, drawn above canvases of lower order.
engine::SceneObject& UiCanvas(engine::Engine& engine, const std::string& name, int sortOrder = 0);
// The scene's one UI input dispatcher.
engine::SceneObject& UiEventSystem(engine::Engine& engine);

// A rectangle with nothing in it: a group that does not keep clicks from what lies behind.
engine::SceneObject& UiGroup(engine::Engine& engine, engine::SceneObject& parent,
                             const std::string& name,
                             const ui::RectPlacement& placement = ui::RectPlacement::Fill());
// A rectangle with a background picture, which takes the clicks that land on it.
engine::SceneObject& UiPanel(engine::Engine& engine, engine::SceneObject& parent,
                             const std::string& name,
                             const ui::RectPlacement& placement = ui::RectPlacement::Fill());
ui::Text& UiLabel(engine::Engine& engine, engine::SceneObject& parent, const std::string& name,
                  const std::string& text, const ui::RectPlacement& placement,
                  float fontSize = 48.0f);
// A button with a background picture and a caption label as its child.
ui::Button& UiButton(engine::Engine& engine, engine::SceneObject& parent, const std::string& name,
                     const std::string& caption, const ui::RectPlacement& placement);

// A rectangle of the given size centred at `centre`, measured from the parent's centre.
[[nodiscard]] ui::RectPlacement Centred(glm::vec2 centre, glm::vec2 size);
