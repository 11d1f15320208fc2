#pragma once

#include <glm/vec2.hpp>
#include <ostream>
#include <string>

#include "platform/core/SceneObject.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/InputDispatcher.h"
#include "platform/ui/RectTransform.h"
#include "support/TestEngine.h"

namespace glm {
// Readable failure messages for positions and sizes.
inline void PrintTo(const vec2& v, std::ostream* out) { *out << "(" << v.x << ", " << v.y << ")"; }
}  // namespace glm

// A screen of the reference size, one canvas over it and the scene's input dispatcher; canvas
// units then equal pixels, with y flipped.
struct UiScene : TestEngine {
    UiScene() : canvasObject(engine.CreateObject("Canvas")) {
        canvasObject.AddComponent<ui::Canvas>();
        engine.CreateObject("Dispatcher").AddComponent<ui::InputDispatcher>();
    }

    engine::SceneObject& Rect(const std::string& name, engine::SceneObject* parent,
                              const ui::RectPlacement& placement = {}) {
        engine::SceneObject& o = engine.CreateObject(name, parent ? parent : &canvasObject);
        o.AddComponent<ui::RectTransform>(placement);
        return o;
    }

    // A full-screen panel with a background image.
    engine::SceneObject& Panel(const std::string& name, engine::SceneObject* parent = nullptr) {
        engine::SceneObject& o = Rect(name, parent, ui::RectPlacement::Fill());
        o.AddComponent<ui::Image>();
        return o;
    }

    // A button centred on the canvas point `centre` (canvas units from the canvas centre) that
    // counts its clicks.
    ui::Button& CountingButton(const std::string& name, int& clicks,
                               engine::SceneObject* parent = nullptr,
                               glm::vec2 centre = {0.0f, 0.0f}, glm::vec2 size = {300.0f, 300.0f}) {
        engine::SceneObject& o =
            Rect(name, parent, {.anchoredPosition = centre, .sizeDelta = size});
        auto& button = o.AddComponent<ui::Button>();
        button.AddListener([&clicks] { ++clicks; });
        return button;
    }

    engine::SceneObject& canvasObject;
};
