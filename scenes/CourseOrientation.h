#pragma once

#include <glm/gtc/quaternion.hpp>
#include <glm/trigonometric.hpp>
#include <glm/vec3.hpp>

// How the course builders turn and tilt pieces: courses run down +z, and a piece turns about
// the world's up axis and tilts about x.
namespace course {

inline constexpr glm::vec3 kUp(0.0f, 1.0f, 0.0f);

inline glm::quat Yaw(float radians) { return glm::angleAxis(radians, kUp); }
// A piece that falls along +z at this slope.
inline glm::quat Slope(float degrees) {
    return glm::angleAxis(glm::radians(degrees), glm::vec3(1.0f, 0.0f, 0.0f));
}
inline glm::vec3 Downhill(float degrees) { return Slope(degrees) * glm::vec3(0.0f, 0.0f, 1.0f); }

}  // namespace course
