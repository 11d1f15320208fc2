#pragma once

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

namespace camera {

// Where a camera stands and where it looks. A camera looks along its local -z axis, with +y up.
struct Pose {
    glm::vec3 position{0.0f};
    glm::quat rotation{1.0f, 0.0f, 0.0f, 0.0f};
    float fieldOfView = 60.0f;  // vertical, in degrees
};

// The pose a share t of the way from `from` to `to` (t in [0, 1]).
[[nodiscard]] Pose Blend(const Pose& from, const Pose& to, float t);

// The rotation of a camera at `eye` looking at `target`, or `fallback` when no direction can be
// told (the target on the eye, or straight above or below it).
[[nodiscard]] glm::quat LookRotation(const glm::vec3& eye, const glm::vec3& target,
                                     const glm::quat& fallback);

}  // namespace camera
