#pragma once

#include <string_view>
#include <vector>

#include "platform/core/Ref.h"

namespace engine {

class Behaviour;

// The wires a scene's recipe lays for a behaviour, which the behaviour cannot do its work
// without. It checks them as it is created, once the whole scene (or the whole clone) around it
// is built, and a missing one stops the game there, with one line naming the behaviour, its
// object and the wire:
//     [core] BetManager on "BetBoard" has no panelOpenButton: the scene's recipe must lay it
// rather than later, in the middle of a race.
//     engine::Wiring(*this).Needs(panel, "panel").Needs(closeButton, "closeButton");
class Wiring {
public:
    explicit Wiring(const Behaviour& owner) : owner_(owner) {}

    template <class T>
    const Wiring& Needs(const Ref<T>& wire, std::string_view name) const {
        if (!wire) Missing(name);
        return *this;
    }
    // Each of the list, and at least one.
    template <class T>
    const Wiring& NeedsEach(const std::vector<Ref<T>>& wires, std::string_view name) const {
        if (wires.empty()) Missing(name);
        for (const Ref<T>& wire : wires)
            if (!wire) Missing(name);
        return *this;
    }
    // A wire of another kind, laid or not: "a template", "a ui::Button on its object".
    const Wiring& Needs(bool laid, std::string_view what) const {
        if (!laid) Missing(what);
        return *this;
    }

    [[noreturn]] void Missing(std::string_view what) const;

private:
    const Behaviour& owner_;
};

}  // namespace engine
