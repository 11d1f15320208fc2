#pragma once

#include <vector>

namespace engine {
class Engine;
}

namespace ui {

class Button;

// Hears of every press of a clickable button, just before its listeners run: one place for what
// every button does alike (a click sound), so that no button's own code needs to know of it. An
// optional engine service: without it, buttons work the same.
class ButtonPresses {
public:
    class Listener {
    public:
        virtual ~Listener() = default;
        virtual void ButtonPressed(const Button& button) = 0;
    };

    // Adds the service to the engine; installing twice returns the one already there.
    static ButtonPresses& Install(engine::Engine& engine);

    // A listener is told until it is removed; it must be removed before it goes.
    void AddListener(Listener& listener);
    void RemoveListener(Listener& listener);

    void Pressed(const Button& button) const;

private:
    std::vector<Listener*> listeners_;
};

}  // namespace ui
