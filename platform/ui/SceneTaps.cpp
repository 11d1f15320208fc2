/*
 * Keeps a list of unowned listener pointers and passes each tap to them in the order they were
 * added.
 */
#include "platform/ui/SceneTaps.h"

#include <algorithm>
#include <memory>

#include "platform/core/Engine.h"

namespace ui {

SceneTaps& SceneTaps::Install(engine::Engine& engine) {
    if (SceneTaps* installed = engine.FindService<SceneTaps>()) return *installed;
    return engine.AddService(std::make_unique<SceneTaps>());
}

void SceneTaps::AddListener(Listener& listener) { listeners_.push_back(&listener); }

void SceneTaps::RemoveListener(Listener& listener) { std::erase(listeners_, &listener); }

void SceneTaps::Tapped(glm::vec2 screenPosition) {
    // Walks a copy, since a listener may add or remove others from its callback; one added then
    // waits for the next tap.
    const std::vector<Listener*> told = listeners_;
    for (Listener* listener : told)
        if (std::find(listeners_.begin(), listeners_.end(), listener) != listeners_.end())
            listener->SceneTapped(screenPosition);
}

}  // namespace ui
