#pragma once

#include <glm/vec2.hpp>

#include "platform/ui/CanvasScaling.h"

namespace engine {
class Engine;
}

namespace ui {

// The size of the screen the canvases cover, in pixels: the window's drawable size when
// windowed, the reference resolution when headless unless a test sets another. One per engine,
// kept as an engine service and made on first use.
class Screen {
public:
    [[nodiscard]] static Screen& Of(engine::Engine& engine);

    [[nodiscard]] glm::vec2 Size() const { return size_; }
    void SetSize(glm::vec2 pixels) { size_ = pixels; }

private:
    glm::vec2 size_ = kReferenceResolution;
};

}  // namespace ui
