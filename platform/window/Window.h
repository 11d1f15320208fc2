#pragma once

#include <glm/vec2.hpp>
#include <memory>
#include <span>
#include <string>

struct SDL_Window;

namespace window {

// How the window stands: its size in screen points while it is a window (a high-density screen
// gives more pixels), and whether it fills the screen instead.
struct WindowPlacement {
    glm::ivec2 size{540, 960};
    bool fullscreen = false;

    friend bool operator==(const WindowPlacement&, const WindowPlacement&) = default;
};

struct WindowSettings {
    std::string title = "Ball Race";
    // The window's icon as a PNG file's bytes; none leaves the system's own.
    std::span<const unsigned char> iconPng;
    WindowPlacement placement;
};

// The game's window with its OpenGL 3.3 core context, current on this thread. Portrait unless
// told otherwise, resizable, and drawn at the screen's full pixel density. It can fill the
// screen and go back to the size it had.
class Window {
public:
    // Null, with the reason in `error`, when no display or no such context can be had. SDL's
    // offscreen and dummy drivers count as no display, unless SDL_VIDEODRIVER names them.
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

    // Fills the screen (without changing the display's mode), or goes back to the window's size.
    void SetFullscreen(bool fullscreen);
    void ToggleFullscreen() { SetFullscreen(!IsFullscreen()); }
    [[nodiscard]] bool IsFullscreen() const;
    // While fullscreen, the size it goes back to.
    [[nodiscard]] WindowPlacement Placement() const;
    [[nodiscard]] SDL_Window* Handle() const { return window_; }

private:
    Window(SDL_Window* window, void* context, glm::ivec2 windowedSize)
        : window_(window), context_(context), windowedSize_(windowedSize) {}
    [[nodiscard]] glm::ivec2 Size() const;

    SDL_Window* window_;
    void* context_;
    // The size as a window, kept while it fills the screen.
    glm::ivec2 windowedSize_;
};

}  // namespace window
