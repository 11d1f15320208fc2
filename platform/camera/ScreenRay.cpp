/*
 * Turns a pixel into a point on the plane one unit in front of the camera, then rotates that
 * direction into the world.
 */
#include "platform/camera/ScreenRay.h"

#include <algorithm>
#include <cmath>
#include <glm/geometric.hpp>
#include <glm/trigonometric.hpp>

namespace camera {

Ray ScreenRay(const Pose& pose, glm::vec2 screenSize, glm::vec2 point) {
    const glm::vec2 size = glm::max(screenSize, glm::vec2(1.0f));
    // The renderer keeps the field of view within these bounds.
    const float halfHeight =
        std::tan(glm::radians(std::clamp(pose.fieldOfView, 1.0f, 170.0f)) * 0.5f);
    const float aspect = size.x / size.y;
    // Pixel y grows downward, so it is flipped: (600, 150) on 800 x 600 gives (0.5, 0.5).
    const glm::vec2 ndc(point.x / size.x * 2.0f - 1.0f, 1.0f - point.y / size.y * 2.0f);
    const glm::vec3 inCamera(ndc.x * halfHeight * aspect, ndc.y * halfHeight, -1.0f);
    return {pose.position, glm::normalize(pose.rotation * inCamera)};
}

}  // namespace camera
