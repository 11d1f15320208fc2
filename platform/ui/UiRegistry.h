#pragma once

#include <vector>

#include "platform/core/Ref.h"

namespace engine {
class Engine;
}

namespace ui {

class Canvas;
class InputDispatcher;

// The canvases and input dispatchers of an engine, in the order they were created, so that
// drawing and click routing never have to search every behaviour of the scene. One per engine,
// kept as an engine service; destroyed entries drop out by themselves.
class UiRegistry {
public:
    [[nodiscard]] static UiRegistry& Of(engine::Engine& engine);

    void Add(Canvas& canvas);
    void Add(InputDispatcher& dispatcher);

    // Canvases that are running and not inside another canvas, in drawing order: rising sort
    // order, equal orders in creation order.
    [[nodiscard]] std::vector<Canvas*> RootCanvasesInDrawOrder();
    // The dispatcher that routes clicks: the first created of those running. A scene that
    // briefly holds two (one kept across a load) still dispatches every click once.
    [[nodiscard]] InputDispatcher* CurrentDispatcher();

private:
    std::vector<engine::Ref<Canvas>> canvases_;
    std::vector<engine::Ref<InputDispatcher>> dispatchers_;
};

}  // namespace ui
