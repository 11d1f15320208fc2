/*
 * Makes the UI objects that the scene recipes put together, with the simple pieces serving as the
 * base of the richer ones. UiGroup creates the child with its rectangle, UiPanel adds a picture to
 * a group, and UiButton adds a button and a caption to a panel. Colours are set by painting
 * afterwards, so a later Paint replaces the default one.
 */
#include "scenes/UiPieces.h"

#include "platform/core/Engine.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/InputDispatcher.h"
#include "platform/ui/Text.h"

engine::SceneObject& UiCanvas(engine::Engine& engine, const std::string& name, int sortOrder) {
    engine::SceneObject& canvas = engine.CreateObject(name);
    canvas.AddComponent<ui::Canvas>(sortOrder);
    return canvas;
}

engine::SceneObject& UiEventSystem(engine::Engine& engine) {
    engine::SceneObject& eventSystem = engine.CreateObject("EventSystem");
    eventSystem.AddComponent<ui::InputDispatcher>();
    return eventSystem;
}

engine::SceneObject& UiGroup(engine::Engine& engine, engine::SceneObject& parent,
                             const std::string& name, const ui::RectPlacement& placement) {
    engine::SceneObject& group = engine.CreateObject(name, &parent);
    group.AddComponent<ui::RectTransform>(placement);
    return group;
}

engine::SceneObject& UiPanel(engine::Engine& engine, engine::SceneObject& parent,
                             const std::string& name, const ui::RectPlacement& placement) {
    engine::SceneObject& panel = UiGroup(engine, parent, name, placement);
    // Having an image is what sets a panel apart from a group, and what Paint looks for.
    panel.AddComponent<ui::Image>().SetColor(look::kPanel);
    return panel;
}

ui::Text& UiLabel(engine::Engine& engine, engine::SceneObject& parent, const std::string& name,
                  const std::string& text, const ui::RectPlacement& placement, float fontSize) {
    return UiGroup(engine, parent, name, placement).AddComponent<ui::Text>(text, fontSize);
}

ui::Button& UiButton(engine::Engine& engine, engine::SceneObject& parent, const std::string& name,
                     const std::string& caption, const ui::RectPlacement& placement) {
    engine::SceneObject& object = UiPanel(engine, parent, name, placement);
    // Replaces the panel colour that UiPanel has just set.
    Paint(object, look::kButton);
    auto& button = object.AddComponent<ui::Button>();
    // The caption fills the button, so it sits on the button's own object and is drawn over its
    // image: a bet board of a thousand rows builds two thousand objects fewer.
    object.AddComponent<ui::Text>(caption, 56.0f).SetStyle(ui::FontStyle::Bold);
    return button;
}

// Only for buttons with a text on their own object, as UiButton makes them. The result is
// dereferenced without a check, so a standings row, whose labels are child objects, must not be
// passed.
ui::Text& Caption(const ui::Button& button) { return *button.GetObject().GetComponent<ui::Text>(); }

void Paint(engine::SceneObject& object, const glm::vec4& color) {
    // An object without an image, such as a plain group, is left as it is.
    if (auto* image = object.GetComponent<ui::Image>()) image->SetColor(color);
}

void Paint(ui::Button& button, const glm::vec4& color) { Paint(button.GetObject(), color); }

// Leaves the anchors at their defaults. A caller that hangs the rectangle from an edge or corner
// changes them afterwards, and the same centre then counts from there.
ui::RectPlacement Centred(glm::vec2 centre, glm::vec2 size) {
    ui::RectPlacement placement;
    placement.anchoredPosition = centre;
    placement.sizeDelta = size;
    return placement;
}
