/*
 * Works out matrices and world placement from the local values by recursing through the owner's
 * parents up to the root. Nothing is cached, so a change to an ancestor shows at the next call,
 * and the cost grows with depth. The setters solve for the local value that gives the wanted world
 * value under the current parent.
 */
#include "platform/core/Transform.h"

#include <glm/gtc/matrix_transform.hpp>

#include "platform/core/SceneObject.h"

namespace engine {

glm::mat4 Transform::LocalMatrix() const {
    // A point is scaled first, then rotated, then moved, the reverse of the order written here.
    glm::mat4 m = glm::translate(glm::mat4(1.0f), localPosition_);
    m *= glm::mat4_cast(localRotation_);
    return glm::scale(m, localScale_);
}

glm::mat4 Transform::WorldMatrix() const {
    const SceneObject* parent = owner_.Parent();
    return parent ? parent->GetTransform().WorldMatrix() * LocalMatrix() : LocalMatrix();
}

glm::vec3 Transform::WorldPosition() const {
    const SceneObject* parent = owner_.Parent();
    if (!parent) return localPosition_;
    return glm::vec3(parent->GetTransform().WorldMatrix() * glm::vec4(localPosition_, 1.0f));
}

glm::quat Transform::WorldRotation() const {
    const SceneObject* parent = owner_.Parent();
    return parent ? parent->GetTransform().WorldRotation() * localRotation_ : localRotation_;
}

void Transform::SetWorldPosition(const glm::vec3& position) {
    const SceneObject* parent = owner_.Parent();
    if (!parent) {
        localPosition_ = position;
        return;
    }
    // Under a parent at x 10 with no rotation or scale, a world x of 12 is stored as 2. The
    // parent's matrix must be invertible, so no scale axis above may be zero.
    localPosition_ =
        glm::vec3(glm::inverse(parent->GetTransform().WorldMatrix()) * glm::vec4(position, 1.0f));
}

void Transform::SetWorldRotation(const glm::quat& rotation) {
    const SceneObject* parent = owner_.Parent();
    localRotation_ =
        parent ? glm::inverse(parent->GetTransform().WorldRotation()) * rotation : rotation;
}

}  // namespace engine
