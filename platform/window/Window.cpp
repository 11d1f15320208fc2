#include "platform/window/Window.h"

#include <SDL.h>
#include <epoxy/gl.h>
#include <stb_image.h>

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <glm/common.hpp>
#include <string>
#include <string_view>

namespace window {

namespace {

// Smaller than this, nothing on the screens can be read.
constexpr glm::ivec2 kSmallestSize{160, 160};

bool IsInvisible(std::string_view driver) { return driver == "offscreen" || driver == "dummy"; }

// Named in SDL_VIDEODRIVER, which may list several, comma-separated, in any case.
bool AskedFor(std::string_view driver) {
    const char* asked = std::getenv("SDL_VIDEODRIVER");
    if (!asked) return false;
    const auto sameLetter = [](char a, char b) {
        return std::tolower(static_cast<unsigned char>(a)) ==
               std::tolower(static_cast<unsigned char>(b));
    };
    for (std::string_view rest(asked);;) {
        const size_t comma = rest.find(',');
        const std::string_view name = rest.substr(0, comma);
        if (std::equal(name.begin(), name.end(), driver.begin(), driver.end(), sameLetter))
            return true;
        if (comma == std::string_view::npos) return false;
        rest.remove_prefix(comma + 1);
    }
}

// A picture that does not decode leaves the system's icon: the game plays the same without.
void SetIcon(SDL_Window* window, std::span<const unsigned char> png) {
    if (png.empty()) return;
    int width = 0, height = 0, channels = 0;
    stbi_uc* pixels = stbi_load_from_memory(png.data(), static_cast<int>(png.size()), &width,
                                            &height, &channels, 4);
    if (!pixels) return;
    if (SDL_Surface* icon = SDL_CreateRGBSurfaceWithFormatFrom(pixels, width, height, 32, width * 4,
                                                               SDL_PIXELFORMAT_RGBA32)) {
        SDL_SetWindowIcon(window, icon);
        SDL_FreeSurface(icon);
    }
    stbi_image_free(pixels);
}

}  // namespace

std::unique_ptr<Window> Window::Open(const WindowSettings& settings, std::string& error) {
    // Touch comes as touch only: the pointer is fed from fingers and the mouse separately, so a
    // tap is never a click twice.
    SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
    SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
    // SIGINT and SIGTERM are the game's to handle (it stops at the end of a frame and says so
    // in its exit code), not a quit event of the window's.
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        error = std::string("no display: ") + SDL_GetError();
        return nullptr;
    }
    // With no display SDL falls back to a driver that draws where nobody sees: that is no
    // window for a player, unless one asked for it (as the window tests do).
    if (const std::string driver = SDL_GetCurrentVideoDriver() ? SDL_GetCurrentVideoDriver() : "";
        IsInvisible(driver) && !AskedFor(driver)) {
        error = "no display: SDL found only its " + driver + " video driver";
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        return nullptr;
    }
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 0);
    SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, 0);
    // The scene is multisampled in a buffer of its own; the window's needs no samples.
    SDL_GL_SetAttribute(SDL_GL_MULTISAMPLEBUFFERS, 0);
    const glm::ivec2 size = glm::max(settings.placement.size, kSmallestSize);
    SDL_Window* window = SDL_CreateWindow(
        settings.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, size.x, size.y,
        SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
    if (!window) {
        error = std::string("no window: ") + SDL_GetError();
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        return nullptr;
    }
    SetIcon(window, settings.iconPng);
    SDL_GLContext context = SDL_GL_CreateContext(window);
    if (!context) {
        error = std::string("no OpenGL 3.3 context: ") + SDL_GetError();
        SDL_DestroyWindow(window);
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        return nullptr;
    }
    if (epoxy_gl_version() < 33) {
        error = "no OpenGL 3.3: the driver offers " + std::to_string(epoxy_gl_version());
        SDL_GL_DeleteContext(context);
        SDL_DestroyWindow(window);
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        return nullptr;
    }
    // The loop keeps its own pace, so a driver without vertical sync runs the same.
    SDL_GL_SetSwapInterval(0);
    std::unique_ptr<Window> opened(new Window(window, context, size));
    if (settings.placement.fullscreen) opened->SetFullscreen(true);
    return opened;
}

Window::~Window() {
    SDL_GL_DeleteContext(static_cast<SDL_GLContext>(context_));
    SDL_DestroyWindow(window_);
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

glm::ivec2 Window::DrawableSize() const {
    int width = 0, height = 0;
    SDL_GL_GetDrawableSize(window_, &width, &height);
    return {width, height};
}

glm::vec2 Window::PixelsPerPoint() const {
    int width = 0, height = 0;
    SDL_GetWindowSize(window_, &width, &height);
    const glm::ivec2 drawable = DrawableSize();
    if (width <= 0 || height <= 0) return glm::vec2(1.0f);
    return glm::vec2(drawable) / glm::vec2(static_cast<float>(width), static_cast<float>(height));
}

void Window::Present() { SDL_GL_SwapWindow(window_); }

glm::ivec2 Window::Size() const {
    int width = 0, height = 0;
    SDL_GetWindowSize(window_, &width, &height);
    return {width, height};
}

bool Window::IsFullscreen() const {
    return (SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN_DESKTOP) != 0;
}

void Window::SetFullscreen(bool fullscreen) {
    if (fullscreen == IsFullscreen()) return;
    if (fullscreen) windowedSize_ = Size();
    SDL_SetWindowFullscreen(window_, fullscreen ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0);
    if (!fullscreen) SDL_SetWindowSize(window_, windowedSize_.x, windowedSize_.y);
}

WindowPlacement Window::Placement() const {
    if (IsFullscreen()) return {windowedSize_, true};
    return {Size(), false};
}

}  // namespace window
