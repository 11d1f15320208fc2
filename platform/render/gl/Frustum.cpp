#include "platform/render/gl/Frustum.h"

#include <glm/geometric.hpp>
#include <glm/matrix.hpp>

namespace render {

Frustum::Frustum(const glm::mat4& viewProjection) {
    // Clip space keeps -w <= x, y, z <= w: each bound is a plane through the rows of the matrix.
    const glm::mat4 rows = glm::transpose(viewProjection);
    for (int axis = 0; axis < 3; ++axis) {
        planes_[static_cast<size_t>(2 * axis)] = rows[3] + rows[axis];
        planes_[static_cast<size_t>(2 * axis + 1)] = rows[3] - rows[axis];
    }
    for (glm::vec4& plane : planes_) plane /= glm::length(glm::vec3(plane));
}

bool Frustum::Outside(const glm::vec3& centre, float radius) const {
    for (const glm::vec4& plane : planes_)
        if (glm::dot(glm::vec3(plane), centre) + plane.w < -radius) return true;
    return false;
}

}  // namespace render
