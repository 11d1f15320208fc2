/*
 * Holds an object's position, rotation and scale relative to its parent, and derives world values
 * through the owner's parent chain when asked. The local setters only store, so children follow a
 * move without being notified.
 */
#pragma once

#include <glm/gtc/quaternion.hpp>
#include <glm/mat4x4.hpp>
#include <glm/vec3.hpp>

namespace engine {

class SceneObject;

// Placement of a scene object relative to its parent.
class Transform {
public:
    explicit Transform(SceneObject& owner) : owner_(owner) {}

    [[nodiscard]] const glm::vec3& LocalPosition() const { return localPosition_; }
    [[nodiscard]] const glm::quat& LocalRotation() const { return localRotation_; }
    [[nodiscard]] const glm::vec3& LocalScale() const { return localScale_; }
    void SetLocalPosition(const glm::vec3& position) { localPosition_ = position; }
    void SetLocalRotation(const glm::quat& rotation) { localRotation_ = rotation; }
    void SetLocalScale(const glm::vec3& scale) { localScale_ = scale; }

    [[nodiscard]] glm::mat4 LocalMatrix() const;
    [[nodiscard]] glm::mat4 WorldMatrix() const;
    [[nodiscard]] glm::vec3 WorldPosition() const;
    [[nodiscard]] glm::quat WorldRotation() const;
    // Writes the local position only, so a later move of the parent carries the object away from
    // the point set here.
    void SetWorldPosition(const glm::vec3& position);
    void SetWorldRotation(const glm::quat& rotation);

    [[nodiscard]] SceneObject& Owner() const { return owner_; }

private:
    // The way to the parent, which is looked up at each call because it can change.
    SceneObject& owner_;
    glm::vec3 localPosition_{0.0f};
    // GLM's constructor takes w first, so this is the identity, no rotation.
    glm::quat localRotation_{1.0f, 0.0f, 0.0f, 0.0f};
    glm::vec3 localScale_{1.0f};
};

}  // namespace engine
