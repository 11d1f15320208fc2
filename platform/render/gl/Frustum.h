#pragma once

#include <array>
#include <glm/mat4x4.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

namespace render {

// The space a view-projection matrix sees (a camera's view, or the sun's box over it), as six
// planes: what lies wholly outside it is not drawn, as it would leave no pixel.
class Frustum {
public:
    explicit Frustum(const glm::mat4& viewProjection);

    // Whether a sphere lies wholly outside.
    [[nodiscard]] bool Outside(const glm::vec3& centre, float radius) const;

private:
    // Each with its normal pointing in and of unit length: a point's signed distance is
    // dot(plane.xyz, point) + plane.w.
    std::array<glm::vec4, 6> planes_;
};

}  // namespace render
