/*
 * Keeps an engine's canvases and input dispatchers in registration order, and answers which
 * canvases to draw and which dispatcher routes clicks. Nothing unregisters: each query first drops
 * the references that have become null, then passes over entries that are not running.
 */
#include "platform/ui/UiRegistry.h"

#include <algorithm>
#include <memory>

#include "platform/core/Engine.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/InputDispatcher.h"

namespace ui {

namespace {

bool IsRunning(const engine::Behaviour& b) {
    return b.IsActiveAndEnabled() && !b.GetObject().DestroyQueued();
}

// Counts an outer canvas even when it is disabled, so a nested canvas does not become a root in
// its place.
bool InsideAnotherCanvas(const Canvas& canvas) {
    for (const engine::SceneObject* o = canvas.GetObject().Parent(); o; o = o->Parent())
        if (o->GetComponent<Canvas>()) return true;
    return false;
}

}  // namespace

UiRegistry& UiRegistry::Of(engine::Engine& engine) {
    if (UiRegistry* registry = engine.FindService<UiRegistry>()) return *registry;
    return engine.AddService(std::make_unique<UiRegistry>());
}

void UiRegistry::Add(Canvas& canvas) { canvases_.emplace_back(&canvas); }

void UiRegistry::Add(InputDispatcher& dispatcher) { dispatchers_.emplace_back(&dispatcher); }

std::vector<Canvas*> UiRegistry::RootCanvasesInDrawOrder() {
    // Has to come first, as the loop below dereferences each entry without a null check.
    std::erase_if(canvases_, [](const engine::Ref<Canvas>& c) { return c == nullptr; });
    std::vector<Canvas*> drawn;
    for (const auto& ref : canvases_)
        if (Canvas* c = ref.Get(); IsRunning(*c) && !InsideAnotherCanvas(*c)) drawn.push_back(c);
    // Stable, so canvases with equal sort orders stay in registration order.
    std::stable_sort(drawn.begin(), drawn.end(), [](const Canvas* a, const Canvas* b) {
        return a->SortOrder() < b->SortOrder();
    });
    return drawn;
}

InputDispatcher* UiRegistry::CurrentDispatcher() {
    std::erase_if(dispatchers_, [](const engine::Ref<InputDispatcher>& d) { return d == nullptr; });
    for (const auto& ref : dispatchers_)
        if (InputDispatcher* d = ref.Get(); IsRunning(*d)) return d;
    return nullptr;
}

}  // namespace ui
