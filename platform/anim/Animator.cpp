/*
 * Keeps one current state and one normalized time per layer, and moves that time on in OnFrame.
 * Play finds the layer, switches its state, sets the time and then tells the listeners; OnFrame
 * advances layers that have a current state of positive length, at a speed that a float parameter
 * may scale. Both pass the time through Settle, so a stored time is finite and lies from 0 to 1.
 */
#include "platform/anim/Animator.h"

#include <algorithm>
#include <cmath>

#include "platform/core/GameTime.h"
#include "platform/core/SceneObject.h"

namespace anim {

namespace {

// CurrentStateName returns a reference, so its empty answer needs a string that outlives the call.
const std::string kNoState;

}  // namespace

void Animator::AddState(StateSettings state) {
    // A negative layer, kAnyLayer included, lands on layer 0.
    if (state.layer < 0) state.layer = 0;
    // A first state on layer 2 creates layers 0 to 2; the lower two have no current state until
    // one is added to them.
    if (static_cast<size_t>(state.layer) >= layers_.size()) layers_.resize(state.layer + 1);
    Layer& layer = layers_[state.layer];
    layer.states.push_back(std::move(state));
    // The starting state is set without Tell, so listeners do not hear of it.
    if (layer.current < 0) layer.current = 0;
}

void Animator::AddFloat(std::string name, float value) {
    // Adding a name again sets its value, which keeps names unique for the searches that stop at
    // the first match.
    for (Parameter& parameter : parameters_)
        if (parameter.name == name) {
            parameter.value = value;
            return;
        }
    parameters_.push_back({std::move(name), value});
}

int Animator::FindState(const Layer& layer, std::string_view state) const {
    for (size_t i = 0; i < layer.states.size(); ++i)
        if (layer.states[i].name == state) return static_cast<int>(i);
    return -1;
}

int Animator::FindLayer(std::string_view state, int layer) const {
    if (layer == kAnyLayer) {
        // When several layers have a state of that name, the lowest layer wins.
        for (size_t i = 0; i < layers_.size(); ++i)
            if (FindState(layers_[i], state) >= 0) return static_cast<int>(i);
        return -1;
    }
    if (layer < 0 || static_cast<size_t>(layer) >= layers_.size()) return -1;
    return FindState(layers_[layer], state) >= 0 ? layer : -1;
}

bool Animator::HasState(std::string_view state, int layer) const {
    return FindLayer(state, layer) >= 0;
}

void Animator::Play(std::string_view state, int layer, float normalizedTime) {
    const int found = FindLayer(state, layer);
    if (found < 0) {
        const std::string where =
            layer == kAnyLayer ? "any layer" : "layer " + std::to_string(layer);
        Write("[anim] " + GetObject().Name() + " has no state \"" + std::string(state) + "\" on " +
              where);
        return;
    }
    Layer& target = layers_[found];
    // FindLayer has already found the name on this layer, so the index cannot be -1.
    target.current = FindState(target, state);
    const StateSettings& settings = target.states[target.current];
    target.normalizedTime = Settle(settings, normalizedTime);
    // Told last, so a listener that queries the layer sees the new state and time. Tell takes the
    // name by value, because a listener may add states and so move the one that settings refers
    // to.
    Tell(found, settings.name);
}

// A looping state wraps into its cycle; any other stops at either end.
float Animator::Settle(const StateSettings& state, float normalizedTime) {
    // NaN and infinity would survive the arithmetic below, so they restart the state at 0.
    if (!std::isfinite(normalizedTime)) return 0.0f;
    // 2.25 becomes 0.25 and -0.25 becomes 0.75, so a negative speed runs a loop backwards.
    if (state.loop) return normalizedTime - std::floor(normalizedTime);
    return std::clamp(normalizedTime, 0.0f, 1.0f);
}

const Animator::Parameter* Animator::FindParameter(std::string_view name) const {
    for (const Parameter& parameter : parameters_)
        if (parameter.name == name) return &parameter;
    return nullptr;
}

void Animator::SetFloat(std::string_view name, float value) {
    for (Parameter& parameter : parameters_)
        if (parameter.name == name) {
            parameter.value = value;
            return;
        }
    Write("[anim] " + GetObject().Name() + " has no parameter \"" + std::string(name) + "\"");
}

float Animator::GetFloat(std::string_view name) const {
    if (const Parameter* parameter = FindParameter(name)) return parameter->value;
    Write("[anim] " + GetObject().Name() + " has no parameter \"" + std::string(name) + "\"");
    return 0.0f;
}

const std::string& Animator::CurrentStateName(int layer) const {
    if (layer < 0 || static_cast<size_t>(layer) >= layers_.size()) return kNoState;
    const Layer& l = layers_[layer];
    return l.current < 0 ? kNoState : l.states[l.current].name;
}

float Animator::NormalizedTime(int layer) const {
    if (layer < 0 || static_cast<size_t>(layer) >= layers_.size()) return 0.0f;
    return layers_[layer].normalizedTime;
}

float Animator::SpeedOf(const StateSettings& state) const {
    if (state.speedParameter.empty()) return state.speed;
    const Parameter* parameter = FindParameter(state.speedParameter);
    // A missing parameter counts as 1 and, unlike in GetFloat, writes no line, which would
    // otherwise repeat on every frame.
    return state.speed * (parameter ? parameter->value : 1.0f);
}

void Animator::OnFrame() {
    const float deltaTime = Time().DeltaTime();
    for (Layer& layer : layers_) {
        if (layer.current < 0) continue;
        const StateSettings& state = layer.states[layer.current];
        // The negated test skips a NaN length as well as 0, before the division below.
        if (!(state.length > 0.0f)) continue;
        // With a length of 2 seconds and speed 1, a frame of 0.5 seconds adds 0.25.
        layer.normalizedTime =
            Settle(state, layer.normalizedTime + deltaTime * SpeedOf(state) / state.length);
    }
}

void Animator::AddStatePlayedListener(engine::Object& owner, StatePlayedListener listener) {
    listeners_.push_back({engine::Ref<engine::Object>(owner), std::move(listener)});
}

void Animator::Tell(int layer, std::string state) {
    // Listeners of destroyed owners are removed here, when a state is played, and not at the
    // moment of destruction.
    std::erase_if(listeners_, [](const Listener& l) { return l.owner == nullptr; });
    // A listener may add listeners; those hear only of later states.
    const std::vector<Listener> listening = listeners_;
    // The owner is checked again because an earlier listener in this round may have destroyed it.
    for (const Listener& listener : listening)
        if (listener.owner != nullptr) listener.call(layer, state);
}

}  // namespace anim
