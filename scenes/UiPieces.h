#pragma once

#include <glm/vec2.hpp>
#include <glm/vec4.hpp>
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

// The game's colours: deep blue glass for panels, bright buttons with bold white captions.
namespace look {
inline constexpr glm::vec4 kPanel{0.07f, 0.09f, 0.2f, 0.9f};
inline constexpr glm::vec4 kRow{0.12f, 0.16f, 0.32f, 0.82f};
inline constexpr glm::vec4 kButton{0.2f, 0.48f, 0.96f, 1.0f};
inline constexpr glm::vec4 kGo{0.16f, 0.74f, 0.36f, 1.0f};
inline constexpr glm::vec4 kGold{1.0f, 0.72f, 0.16f, 1.0f};
inline constexpr glm::vec4 kAccent{1.0f, 0.5f, 0.16f, 1.0f};
inline constexpr glm::vec4 kStop{0.92f, 0.26f, 0.32f, 1.0f};
inline constexpr glm::vec4 kText{1.0f, 1.0f, 1.0f, 1.0f};
inline constexpr glm::vec4 kDarkText{0.12f, 0.1f, 0.2f, 1.0f};
inline constexpr glm::vec4 kSoftText{0.78f, 0.84f, 1.0f, 1.0f};
}  // namespace look

// Colours the background picture of a panel or button.
void Paint(engine::SceneObject& object, const glm::vec4& color);
void Paint(ui::Button& button, const glm::vec4& color);

// A root object with the canvas that lays its UI out, drawn above canvases of lower order.
engine::SceneObject& UiCanvas(engine::Engine& engine, const std::string& name, int sortOrder = 0);
// The scene's one UI input dispatcher.
engine::SceneObject& UiEventSystem(engine::Engine& engine);

// A rectangle with nothing in it: a group that does not keep clicks from what lies behind.
engine::SceneObject& UiGroup(engine::Engine& engine, engine::SceneObject& parent,
                             const std::string& name,
                             const ui::RectPlacement& placement = ui::RectPlacement::Fill());
// A rectangle with a background picture, which takes the clicks that land on it. Panels are
// deep blue glass unless painted.
engine::SceneObject& UiPanel(engine::Engine& engine, engine::SceneObject& parent,
                             const std::string& name,
                             const ui::RectPlacement& placement = ui::RectPlacement::Fill());
ui::Text& UiLabel(engine::Engine& engine, engine::SceneObject& parent, const std::string& name,
                  const std::string& text, const ui::RectPlacement& placement,
                  float fontSize = 48.0f);
// A button with a background picture and a caption label on its own object, drawn over the
// picture: blue, with a bold white caption, unless painted.
ui::Button& UiButton(engine::Engine& engine, engine::SceneObject& parent, const std::string& name,
                     const std::string& caption, const ui::RectPlacement& placement);
// The caption label of a button UiButton built.
[[nodiscard]] ui::Text& Caption(const ui::Button& button);

// A rectangle of the given size centred at `centre`, measured from the parent's centre.
[[nodiscard]] ui::RectPlacement Centred(glm::vec2 centre, glm::vec2 size);
