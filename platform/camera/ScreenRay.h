#pragma once

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include "platform/camera/Pose.h"

namespace camera {

// The line of sight through a point of the screen: from the camera's position, along the unit
// direction that the renderer draws at that pixel (the pose's vertical field of view across the
// screen's height, the screen's shape across its width).
struct Ray {
    glm::vec3 origin{0.0f};
    glm::vec3 direction{0.0f, 0.0f, -1.0f};
};

// `point` in pixels from the screen's top-left corner; a screen of no size counts as 1 x 1.
[[nodiscard]] Ray ScreenRay(const Pose& pose, glm::vec2 screenSize, glm::vec2 point);

}  // namespace camera
