#include "platform/ui/KeyboardFocus.h"

#include "platform/core/Engine.h"
#include "platform/ui/Button.h"
#include "platform/ui/HitTest.h"
#include "platform/ui/PointerClicks.h"

namespace ui {

void KeyboardFocus::Focus(int index) {
    focused_ = index >= 0 && index < static_cast<int>(entries.size()) ? index : -1;
    for (int i = 0; i < static_cast<int>(entries.size()); ++i)
        if (const auto& halo = entries[static_cast<size_t>(i)].halo) halo->SetActive(i == focused_);
}

void KeyboardFocus::OnDisable() { Focus(-1); }

bool KeyboardFocus::Reachable(int index) const {
    const Button* button = entries[static_cast<size_t>(index)].button.Get();
    if (!button || !button->IsActiveAndEnabled() || !button->IsClickable()) return false;
    return ButtonActingOnClickAt(GetEngine(), ScreenCentre(*button)) == button;
}

int KeyboardFocus::Next(int step) const {
    const int count = static_cast<int>(entries.size());
    // With nothing focused, forward starts at the first entry and back at the last.
    int at = focused_ >= 0 ? focused_ : (step > 0 ? -1 : count);
    for (int tried = 0; tried < count; ++tried) {
        at = ((at + step) % count + count) % count;
        if (Reachable(at)) return at;
    }
    return -1;
}

void KeyboardFocus::OnFrame() {
    if (entries.empty()) return;
    const engine::Input& input = GetEngine().GetInput();
    const auto down = [&input](std::initializer_list<engine::Key> keys) {
        for (engine::Key key : keys)
            if (input.GetKeyDown(key)) return true;
        return false;
    };
    const bool forward = down({engine::Key::Tab, engine::Key::Down, engine::Key::Right});
    const bool back = !forward && down({engine::Key::BackTab, engine::Key::Up, engine::Key::Left});
    // With no focus to lose and no key to move it, there is nothing to hit-test: that is every
    // frame of a game played with the mouse, and a hit test walks the whole drawn UI.
    if (focused_ < 0 && !forward && !back) return;

    bool onTop = false;
    for (int i = 0; i < static_cast<int>(entries.size()) && !onTop; ++i) onTop = Reachable(i);
    if (!onTop) {
        if (focused_ >= 0) Focus(-1);
        return;
    }
    // A focused button that went out of reach (hidden, greyed) loses the focus.
    if (focused_ >= 0 && !Reachable(focused_)) Focus(-1);

    if (forward) {
        Focus(Next(+1));
    } else if (back) {
        Focus(Next(-1));
    } else if (focused_ >= 0 && down({engine::Key::Return, engine::Key::Space})) {
        entries[static_cast<size_t>(focused_)].button->Press();
    }
}

}  // namespace ui
