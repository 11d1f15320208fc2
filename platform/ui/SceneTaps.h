#pragma once

#include <glm/vec2.hpp>
#include <vector>

namespace engine {
class Engine;
}

namespace ui {

// Taps that land on nothing of the UI: the pointer's way into the 3D scene behind it. The input
// dispatcher tells of a press and its release that both land on no click target (no button, no
// panel) and lie close together; a tap on a control is the control's. An optional engine
// service: without it, or without listeners, clicks work the same.
class SceneTaps {
public:
    // How far a release may lie from its press, in pixels, and still be the same tap: a
    // finger wobbles, but a drag across the screen is no tap.
    static constexpr float kSlopPixels = 24.0f;

    class Listener {
    public:
        virtual ~Listener() = default;
        // At the frame's input stage, at the release's position (pixels from the top-left).
        virtual void SceneTapped(glm::vec2 screenPosition) = 0;
    };

    // Adds the service to the engine; installing twice returns the one already there.
    static SceneTaps& Install(engine::Engine& engine);

    // A listener is told until it is removed; it must be removed before it goes. One removed
    // while the listeners are told hears nothing more.
    void AddListener(Listener& listener);
    void RemoveListener(Listener& listener);

    void Tapped(glm::vec2 screenPosition);

private:
    std::vector<Listener*> listeners_;
};

}  // namespace ui
