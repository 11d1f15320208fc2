/*
 * Builds tweens and moves values between them and what they drive. Either kind of property travels
 * as a vec3, so the code that runs a tween can interpolate without knowing the kind; Read and
 * Write convert at the edges.
 */
#include "platform/tween/Tween.h"

namespace tween {

Tween FloatTo(Tween::Getter get, Tween::Setter set, float to, float seconds) {
    Tween tween(Tween::Property::Float, glm::vec3(to, 0.0f, 0.0f), seconds);
    tween.get_ = std::move(get);
    tween.set_ = std::move(set);
    return tween;
}

Tween ScaleTo(engine::SceneObject& target, const glm::vec3& to, float seconds) {
    Tween tween(Tween::Property::LocalScale, to, seconds);
    tween.SetTarget(target);
    return tween;
}

Tween ScaleBy(engine::SceneObject& target, const glm::vec3& by, float seconds) {
    // `by` becomes an end scale only when the tween begins: from scale 1, a `by` of 0.5 ends at
    // 1.5.
    Tween tween = ScaleTo(target, by, seconds);
    tween.SetRelative();
    return tween;
}

glm::vec3 Tween::Read() const {
    switch (property_) {
        case Property::Float:
            return glm::vec3(get_ ? get_() : 0.0f, 0.0f, 0.0f);
        case Property::LocalScale:
            if (engine::SceneObject* object = target_.Get())
                return object->GetTransform().LocalScale();
            return glm::vec3(0.0f);
    }
    return glm::vec3(0.0f);
}

void Tween::Write(const glm::vec3& value) const {
    // Checked ahead of the switch so that a float setter is not called either once its target is
    // lost.
    if (TargetLost()) return;
    switch (property_) {
        case Property::Float:
            if (set_) set_(value.x);
            return;
        case Property::LocalScale:
            if (engine::SceneObject* object = target_.Get())
                object->GetTransform().SetLocalScale(value);
            return;
    }
}

}  // namespace tween
