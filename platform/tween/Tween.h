#pragma once

#include <functional>
#include <glm/vec3.hpp>
#include <string>

#include "platform/core/Ref.h"
#include "platform/core/SceneObject.h"
#include "platform/tween/Ease.h"

namespace tween {

// One tween, described before it runs: a small value that owns nothing but its target handle
// and its calls. Make one with FloatTo, ScaleTo or ScaleBy, adjust it with the setters, and
// hand it to TweenSystem::Start, alone or as a step of a Sequence.
//
// A tween belongs to its target: from the moment the target is destroyed the tween ends without
// further writes or calls. It reads its from-value when it starts (after its delay), first advances
// in the frame after the one in which it was started, and lands exactly on its end value.
class Tween {
public:
    using Getter = std::function<float()>;
    using Setter = std::function<void(float)>;
    using Call = std::function<void()>;

    enum class Property { Float, LocalScale };

    // Drives a float through a getter and a setter. Give it a target (SetTarget) whenever the
    // setter reaches into a scene object, so that the tween dies with that object.
    friend Tween FloatTo(Getter get, Setter set, float to, float seconds);
    // Drives a scene object's local scale, which also makes the object the tween's target.
    friend Tween ScaleTo(engine::SceneObject& target, const glm::vec3& to, float seconds);
    // As ScaleTo, with the end value counted from the scale at the tween's start.
    friend Tween ScaleBy(engine::SceneObject& target, const glm::vec3& by, float seconds);

    Tween& SetEase(Ease ease) {
        ease_ = ease;
        return *this;
    }
    Tween& SetDelay(float seconds) {
        delay_ = seconds;
        return *this;
    }
    // Relative: the end value is the from-value plus the given value.
    Tween& SetRelative(bool relative = true) {
        relative_ = relative;
        return *this;
    }
    // Names the tween for TweenSystem::Complete. Inside a Sequence only the sequence's id counts.
    Tween& SetId(std::string id) {
        id_ = std::move(id);
        return *this;
    }
    Tween& SetTarget(engine::SceneObject& target) {
        target_ = engine::Ref<engine::SceneObject>(target);
        hasTarget_ = true;
        return *this;
    }
    // Called after every write of the value, the last one included.
    Tween& OnUpdate(Call call) {
        onUpdate_ = std::move(call);
        return *this;
    }
    // Called once the end value is written.
    Tween& OnComplete(Call call) {
        onComplete_ = std::move(call);
        return *this;
    }

    [[nodiscard]] Property GetProperty() const { return property_; }
    [[nodiscard]] Ease GetEase() const { return ease_; }
    [[nodiscard]] float Delay() const { return delay_; }
    [[nodiscard]] float Duration() const { return duration_; }
    [[nodiscard]] bool Relative() const { return relative_; }
    [[nodiscard]] const std::string& Id() const { return id_; }
    [[nodiscard]] bool HasTarget() const { return hasTarget_; }
    [[nodiscard]] const engine::Ref<engine::SceneObject>& Target() const { return target_; }
    // True when the tween had a target and that target is destroyed or queued for destruction.
    [[nodiscard]] bool TargetLost() const {
        if (!hasTarget_) return false;
        const engine::SceneObject* target = target_.Get();
        return target == nullptr || target->DestroyQueued();
    }

    // The current value of the driven property (a float is carried in x).
    [[nodiscard]] glm::vec3 Read() const;
    // Writes the property; nothing happens once the target is lost.
    void Write(const glm::vec3& value) const;
    [[nodiscard]] const glm::vec3& To() const { return to_; }
    void NotifyUpdate() const {
        if (onUpdate_) onUpdate_();
    }
    void NotifyComplete() const {
        if (onComplete_) onComplete_();
    }

private:
    Tween(Property property, const glm::vec3& to, float seconds)
        : property_(property), to_(to), duration_(seconds) {}

    Property property_;
    glm::vec3 to_;
    float duration_;
    float delay_ = 0.0f;
    Ease ease_ = kDefaultEase;
    bool relative_ = false;
    std::string id_;
    bool hasTarget_ = false;
    engine::Ref<engine::SceneObject> target_;
    Getter get_;
    Setter set_;
    Call onUpdate_;
    Call onComplete_;
};

Tween FloatTo(Tween::Getter get, Tween::Setter set, float to, float seconds);
Tween ScaleTo(engine::SceneObject& target, const glm::vec3& to, float seconds);
Tween ScaleBy(engine::SceneObject& target, const glm::vec3& by, float seconds);

}  // namespace tween
