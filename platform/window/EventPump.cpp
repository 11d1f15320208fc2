/*
 * Empties SDL's event queue on each pump and turns what it finds into calls on the engine's input.
 * Mouse positions and finger positions are both converted to drawable pixels first, so they drive
 * one shared pointer. A press or release updates the pointer before it is queued. The screen size
 * is set at construction and again after each drain.
 */
#include "platform/window/EventPump.h"

#include <SDL.h>

#include <glm/common.hpp>
#include <optional>

#include "platform/core/Engine.h"
#include "platform/ui/Screen.h"
#include "platform/window/Window.h"

namespace window {

namespace {

std::optional<engine::Key> KeyOf(const SDL_Keysym& key) {
    switch (key.sym) {
        case SDLK_SPACE:
            return engine::Key::Space;
        case SDLK_RETURN:
        case SDLK_KP_ENTER:
            return engine::Key::Return;
        case SDLK_ESCAPE:
            return engine::Key::Escape;
        case SDLK_LEFT:
            return engine::Key::Left;
        case SDLK_RIGHT:
            return engine::Key::Right;
        case SDLK_UP:
            return engine::Key::Up;
        case SDLK_DOWN:
            return engine::Key::Down;
        case SDLK_TAB:
            // SDL reports Shift+Tab as plain Tab with a modifier, so the backward key has to be
            // told apart here.
            return (key.mod & KMOD_SHIFT) != 0 ? engine::Key::BackTab : engine::Key::Tab;
        case SDLK_p:
            return engine::Key::P;
        default:
            return std::nullopt;
    }
}

// F11, or Alt with Enter, as desktop games have it.
bool IsFullscreenToggle(const SDL_Keysym& key) {
    if (key.sym == SDLK_F11) return true;
    return (key.sym == SDLK_RETURN || key.sym == SDLK_KP_ENTER) && (key.mod & KMOD_ALT) != 0;
}

}  // namespace

EventPump::EventPump(engine::Engine& engine, Window& window) : engine_(engine), window_(window) {
    ui::Screen::Of(engine_).SetSize(glm::vec2(window_.DrawableSize()));
}

bool EventPump::Pump() {
    SDL_Event event;
    while (SDL_PollEvent(&event)) Handle(event);
    // The drawable size can change without an event of its own (moving to another screen).
    ui::Screen::Of(engine_).SetSize(glm::vec2(glm::max(window_.DrawableSize(), glm::ivec2(1))));
    // Nothing clears the flag, so every later pump returns false too; events queued behind the
    // quit are still handled.
    return !quit_;
}

void EventPump::PointerAt(glm::vec2 pixels, bool held) {
    engine_.GetInput().SetPointer({pixels, held});
}

void EventPump::Press(glm::vec2 pixels) {
    PointerAt(pixels, true);
    engine_.GetInput().QueuePress(pixels);
}

void EventPump::Release(glm::vec2 pixels) {
    PointerAt(pixels, false);
    engine_.GetInput().QueueRelease(pixels);
}

void EventPump::Handle(const SDL_Event& event) {
    // Mouse events come in points: with a 540-point window drawn 1080 pixels wide the factor is 2,
    // so x = 100 becomes pixel 200.
    const glm::vec2 perPoint = window_.PixelsPerPoint();
    const glm::vec2 drawable(window_.DrawableSize());
    switch (event.type) {
        case SDL_QUIT:
            quit_ = true;
            break;
        case SDL_KEYDOWN:
            // A held key sends repeats; dropping them keeps a held F11 from flipping the window
            // back and forth.
            if (event.key.repeat) break;
            // Tested before the key mapping, or Alt+Enter would also reach the game as Return.
            if (IsFullscreenToggle(event.key.keysym)) {
                window_.ToggleFullscreen();
                break;
            }
            if (auto key = KeyOf(event.key.keysym)) engine_.GetInput().QueueKeyDown(*key);
            break;
        case SDL_WINDOWEVENT:
            if (event.window.event == SDL_WINDOWEVENT_MINIMIZED) engine_.GetInput().QueueHidden();
            break;
        case SDL_MOUSEMOTION:
            // Mouse events that SDL makes from touches carry this id; the finger cases cover those
            // touches already.
            if (event.motion.which == SDL_TOUCH_MOUSEID) break;
            PointerAt(glm::vec2(event.motion.x, event.motion.y) * perPoint, mouseHeld_);
            break;
        case SDL_MOUSEBUTTONDOWN:
            if (event.button.which == SDL_TOUCH_MOUSEID || event.button.button != SDL_BUTTON_LEFT)
                break;
            mouseHeld_ = true;
            Press(glm::vec2(event.button.x, event.button.y) * perPoint);
            break;
        case SDL_MOUSEBUTTONUP:
            if (event.button.which == SDL_TOUCH_MOUSEID || event.button.button != SDL_BUTTON_LEFT)
                break;
            mouseHeld_ = false;
            Release(glm::vec2(event.button.x, event.button.y) * perPoint);
            break;
        // Fingers come as fractions of the window.
        case SDL_FINGERDOWN:
            Press(glm::vec2(event.tfinger.x, event.tfinger.y) * drawable);
            break;
        case SDL_FINGERMOTION:
            // A finger only reports motion while it touches, so the pointer counts as held without
            // a flag like the mouse's.
            PointerAt(glm::vec2(event.tfinger.x, event.tfinger.y) * drawable, true);
            break;
        case SDL_FINGERUP:
            Release(glm::vec2(event.tfinger.x, event.tfinger.y) * drawable);
            break;
        default:
            break;
    }
}

}  // namespace window
