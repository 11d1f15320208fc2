#pragma once

#include <glm/vec2.hpp>

union SDL_Event;

namespace engine {
class Engine;
}

namespace window {

class Window;

// Hands the window's events to the engine: the mouse and fingers become the pointer with its
// presses and releases (the UI makes clicks of them), keys become key downs, and the window's
// pixel size becomes the UI's screen size. F11 and Alt+Enter switch between the window and
// the full screen. Minimising the window tells the game it went out of sight. The close
// button asks the game to end.
class EventPump {
public:
    EventPump(engine::Engine& engine, Window& window);

    // Takes every waiting event; false once the player has asked to quit.
    bool Pump();
    [[nodiscard]] bool QuitRequested() const { return quit_; }

private:
    void Handle(const SDL_Event& event);
    void PointerAt(glm::vec2 pixels, bool held);
    void Press(glm::vec2 pixels);
    void Release(glm::vec2 pixels);

    engine::Engine& engine_;
    Window& window_;
    bool quit_ = false;
    // From the button's own presses and releases, which a motion event reports as they were.
    bool mouseHeld_ = false;
};

}  // namespace window
