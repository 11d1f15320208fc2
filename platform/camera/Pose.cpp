/*
 * Computes in-between poses and look-at rotations from their arguments alone.
 */
#include "platform/camera/Pose.h"

#include <cmath>
#include <glm/geometric.hpp>

namespace camera {

Pose Blend(const Pose& from, const Pose& to, float t) {
    Pose pose;
    pose.position = from.position + (to.position - from.position) * t;
    pose.rotation = glm::slerp(from.rotation, to.rotation, t);
    pose.fieldOfView = from.fieldOfView + (to.fieldOfView - from.fieldOfView) * t;
    return pose;
}

glm::quat LookRotation(const glm::vec3& eye, const glm::vec3& target, const glm::quat& fallback) {
    const glm::vec3 toTarget = target - eye;
    const float distance = glm::length(toTarget);
    // Written as a negation so that a NaN distance also takes the fallback.
    if (!(distance > 1e-5f)) return fallback;
    const glm::vec3 direction = toTarget / distance;
    const glm::vec3 up(0.0f, 1.0f, 0.0f);
    // This length is the sine of the angle to the vertical; below about 0.006 degrees the camera's
    // sideways axis is undefined.
    if (glm::length(glm::cross(direction, up)) < 1e-4f) return fallback;
    return glm::quatLookAt(direction, up);
}

}  // namespace camera
