/*
 * Finds the engine's Screen service, adding a default one when there is none yet.
 */
#include "platform/ui/Screen.h"

#include <memory>

#include "platform/core/Engine.h"

namespace ui {

Screen& Screen::Of(engine::Engine& engine) {
    if (Screen* screen = engine.FindService<Screen>()) return *screen;
    return engine.AddService(std::make_unique<Screen>());
}

}  // namespace ui
