#pragma once

#include <vector>

#include "platform/core/Behaviour.h"
#include "platform/core/Ref.h"
#include "platform/core/SceneObject.h"

namespace ui {

class Button;

// The keyboard's way through a group of buttons: Tab, Down and Right give the focus to the next
// button that a click could reach, BackTab, Up and Left to the one before (both wrap round),
// and Return or Space press the focused one as a click would. Each button's halo, drawn under
// it, shows which one has the focus. The group listens only while it is on top: one of its
// buttons is what a click at its centre reaches, so a panel opened over it takes the keys.
// It hears the keys in paused frames too.
class KeyboardFocus : public engine::Behaviour {
public:
    struct Entry {
        engine::Ref<Button> button;
        engine::Ref<engine::SceneObject> halo;
    };
    // In focus order.
    std::vector<Entry> entries;

    KeyboardFocus() { RunWhilePaused(); }

    // The entry with the focus, or -1.
    [[nodiscard]] int Focused() const { return focused_; }
    // Gives the focus to an entry (-1 for none) and shows its halo alone.
    void Focus(int index);

protected:
    void OnDisable() override;
    void OnFrame() override;

private:
    [[nodiscard]] bool Reachable(int index) const;
    // The next reachable entry from the focused one in steps of `step` (+1 or -1), or -1.
    [[nodiscard]] int Next(int step) const;

    int focused_ = -1;
};

}  // namespace ui
