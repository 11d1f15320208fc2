#pragma once

#include <glm/vec2.hpp>
#include <memory>
#include <string>

struct SDL_Window;

namespace window {

struct WindowSettings {
    std::string title = "Ball Race";
    // In screen points; a high-density screen gives more pixels.
    glm::ivec2 size{540, 960};
};

// The game's window with its OpenGL 3.3 core context, current on this thread. Portrait,
// resizable, and drawn at the screen's full pixel density.
class Window {
public:
    // Null, with the reason in `error`, when no display or no such context can be had.
    [[nodiscard]] static std::unique_ptr<Window> Open(const WindowSettings& settings,
                                                      std::string& error);
    ~Window();
    Window(const Window&) = delete;
    Window& operator=(const Window&) = delete;

    // The size in pixels of what is drawn, which the UI's screen takes.
    [[nodiscard]] glm::ivec2 DrawableSize() const;
    // Pixels per screen point along each axis: pointer positions come in points.
    [[nodiscard]] glm::vec2 PixelsPerPoint() const;
    // Shows the frame drawn into the back buffer.
    void Present();
    [[nodiscard]] SDL_Window* Handle() const { return window_; }

private:
    Window(SDL_Window* window, void* context) : window_(window), context_(context) {}

    SDL_Window* window_;
    void* context_;
};

}  // namespace window
