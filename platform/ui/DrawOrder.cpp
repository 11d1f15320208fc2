#include "platform/ui/DrawOrder.h"

#include <type_traits>
#include <typeinfo>

#include "platform/core/SceneObject.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/Placement.h"
#include "platform/ui/RectMask.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiRegistry.h"
#include "platform/ui/VerticalLayoutGroup.h"

namespace ui {

namespace {

struct UiParts {
    RectTransform* rect = nullptr;
    Image* image = nullptr;
    Button* button = nullptr;
    Text* text = nullptr;
    VerticalLayoutGroup* layout = nullptr;
    RectMask* mask = nullptr;
};

template <class T>
void Take(engine::Behaviour& component, const std::type_info* type, T*& slot) {
    static_assert(std::is_final_v<T>,
                  "an exact type match finds every instance only of a final class");
    if (!slot && type == &typeid(T)) slot = static_cast<T*>(&component);
}

// One look at each component, by the address of its exact type's type_info: a click walks
// every object of the canvas, and a dynamic_cast (or a type_info comparison, which compares
// names) per component and part is what would dominate it. The address is unique because each
// of these final classes has an out-of-line destructor, which gives its type_info one home.
UiParts PartsOf(const engine::SceneObject& object) {
    UiParts parts;
    for (const auto& component : object.Components()) {
        engine::Behaviour& part = *component;
        const std::type_info* type = &typeid(part);
        Take(part, type, parts.rect);
        Take(part, type, parts.image);
        Take(part, type, parts.button);
        Take(part, type, parts.text);
        Take(part, type, parts.layout);
        Take(part, type, parts.mask);
    }
    return parts;
}

class Walk {
public:
    Walk(const Canvas& canvas, const std::function<void(const DrawnObject&)>& visit)
        : canvas_(canvas), scaling_(canvas.Scaling()), visit_(visit) {}

    void Run(engine::SceneObject& object) {
        const UiParts parts = PartsOf(object);
        // Unclipped until a mask says otherwise (a test may click past the screen's edge).
        const Rect everywhere{glm::vec2(-1e30f), glm::vec2(2e30f)};
        Visit(object, PlaceCanvas(scaling_.CanvasSize()), parts, everywhere);
    }

private:
    void Visit(engine::SceneObject& object, const PlacedRect& placed, const UiParts& parts,
               const Rect& clip) {
        const Rect canvasRect = placed.CanvasRect();
        const Rect screenRect = scaling_.ToScreen(canvasRect);
        visit_({object, canvas_, canvasRect, screenRect, clip, parts.rect, parts.image,
                parts.button, parts.text});
        if (parts.layout && parts.layout->IsActiveAndEnabled()) parts.layout->LayOutIfChanged();
        const Rect childClip =
            parts.mask && parts.mask->IsActiveAndEnabled() ? clip.Intersect(screenRect) : clip;
        for (engine::SceneObject* child : object.Children()) {
            if (!child->ActiveSelf() || child->DestroyQueued()) continue;
            const UiParts childParts = PartsOf(*child);
            const glm::vec3& scale = child->GetTransform().LocalScale();
            Visit(*child, PlaceUnder(placed, childParts.rect, {scale.x, scale.y}), childParts,
                  childClip);
        }
    }

    const ui::Canvas& canvas_;
    CanvasScaling scaling_;
    const std::function<void(const DrawnObject&)>& visit_;
};

}  // namespace

void ForEachDrawn(engine::Engine& engine, const std::function<void(const DrawnObject&)>& visit) {
    for (Canvas* canvas : UiRegistry::Of(engine).RootCanvasesInDrawOrder())
        Walk(*canvas, visit).Run(canvas->GetObject());
}

}  // namespace ui
