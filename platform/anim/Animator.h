#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/Behaviour.h"
#include "platform/core/Ref.h"

namespace anim {

// One state of an animation controller, as the scene's recipe authors it.
struct StateSettings {
    std::string name{};
    int layer = 0;
    // Seconds of one cycle; 0 for a state that does not move on its own (a pose).
    float length = 0.0f;
    bool loop = false;
    float speed = 1.0f;
    // A float parameter that multiplies the speed, or empty for none.
    std::string speedParameter{};
};

// An animation controller: named states on layers, each layer with one current state whose
// normalized time (0 at the start of the cycle, 1 at its end) moves on by the frame time times
// the state's speed over its length. Float parameters can scale a state's speed. Listeners hear
// of every state played, which is how a camera rig follows the controller.
class Animator : public engine::Behaviour {
public:
    using StatePlayedListener = std::function<void(int layer, const std::string& state)>;
    // Means "the first layer that has a state of that name" in Play and HasState.
    static constexpr int kAnyLayer = -1;

    // The first state added to a layer is the state that layer starts in.
    void AddState(StateSettings state);
    void AddFloat(std::string name, float value = 0.0f);

    // Makes the named state current on the layer, from the given normalized time. An unknown
    // state writes one log line and changes nothing.
    void Play(std::string_view state, int layer = kAnyLayer, float normalizedTime = 0.0f);
    [[nodiscard]] bool HasState(std::string_view state, int layer = kAnyLayer) const;

    // An unknown parameter writes one log line; it reads as 0.
    void SetFloat(std::string_view name, float value);
    [[nodiscard]] float GetFloat(std::string_view name) const;

    // Empty when the layer has no state.
    [[nodiscard]] const std::string& CurrentStateName(int layer = 0) const;
    [[nodiscard]] float NormalizedTime(int layer = 0) const;
    [[nodiscard]] int LayerCount() const { return static_cast<int>(layers_.size()); }

    // The listener lives as long as its owner: once the owner is destroyed it is dropped.
    void AddStatePlayedListener(engine::Object& owner, StatePlayedListener listener);

protected:
    void OnFrame() override;

private:
    struct Layer {
        std::vector<StateSettings> states;
        int current = -1;
        float normalizedTime = 0.0f;
    };
    struct Parameter {
        std::string name;
        float value;
    };
    struct Listener {
        engine::Ref<engine::Object> owner;
        StatePlayedListener call;
    };

    [[nodiscard]] int FindState(const Layer& layer, std::string_view state) const;
    [[nodiscard]] int FindLayer(std::string_view state, int layer) const;
    [[nodiscard]] const Parameter* FindParameter(std::string_view name) const;
    [[nodiscard]] float SpeedOf(const StateSettings& state) const;
    static float Settle(const StateSettings& state, float normalizedTime);
    void Tell(int layer, std::string state);

    std::vector<Layer> layers_;
    std::vector<Parameter> parameters_;
    std::vector<Listener> listeners_;
};

}  // namespace anim
