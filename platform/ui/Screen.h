#pragma once

#include <functional>
#include <glm/vec2.hpp>
#include <utility>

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

    // A window can fill the display: while it is open it hands the screen its switch, which
    // the player's keys (F11) and a settings panel share. Headless there is none.
    struct FullscreenSwitch {
        std::function<bool()> isFullscreen;
        std::function<void(bool)> setFullscreen;
    };
    void SetFullscreenSwitch(FullscreenSwitch fullscreen) { fullscreen_ = std::move(fullscreen); }
    [[nodiscard]] bool CanGoFullscreen() const {
        return fullscreen_.isFullscreen && fullscreen_.setFullscreen;
    }
    [[nodiscard]] bool IsFullscreen() const {
        return CanGoFullscreen() && fullscreen_.isFullscreen();
    }
    void SetFullscreen(bool fullscreen) {
        if (CanGoFullscreen()) fullscreen_.setFullscreen(fullscreen);
    }

private:
    glm::vec2 size_ = kReferenceResolution;
    FullscreenSwitch fullscreen_;
};

}  // namespace ui
