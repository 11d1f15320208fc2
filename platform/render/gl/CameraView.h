#pragma once

#include <glm/mat4x4.hpp>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <optional>

#include "platform/camera/Pose.h"

namespace render {

// What the 3D scene is drawn from this frame: the output camera's pose on a screen of a given
// size, and the matrices that go with it.
struct CameraView {
    static constexpr float kNear = 0.1f;
    static constexpr float kFar = 400.0f;

    CameraView(const camera::Pose& pose, glm::vec2 screenSize);

    camera::Pose pose;
    glm::vec2 screenSize;
    glm::mat4 view;
    glm::mat4 projection;
    glm::mat4 viewProjection;

    [[nodiscard]] glm::vec3 Forward() const;
    // The world point on the screen, in pixels from the top-left corner; none when it lies
    // behind the camera.
    [[nodiscard]] std::optional<glm::vec2> ToScreen(const glm::vec3& world) const;
};

}  // namespace render
