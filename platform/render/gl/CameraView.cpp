/*
 * Builds the view and projection matrices once, in the constructor; the queries below only read
 * the stored values, so a moved camera or a resized screen calls for a new object.
 */
#include "platform/render/gl/CameraView.h"

#include <algorithm>
#include <glm/gtc/matrix_transform.hpp>

namespace render {

CameraView::CameraView(const camera::Pose& pose, glm::vec2 screenSize)
    : pose(pose), screenSize(screenSize) {
    const glm::mat4 placement =
        glm::translate(glm::mat4(1.0f), pose.position) * glm::mat4_cast(pose.rotation);
    view = glm::inverse(placement);
    const float aspect = std::max(screenSize.x, 1.0f) / std::max(screenSize.y, 1.0f);
    const float fov = std::clamp(pose.fieldOfView, 1.0f, 170.0f);
    projection = glm::perspective(glm::radians(fov), aspect, kNear, kFar);
    viewProjection = projection * view;
}

glm::vec3 CameraView::Forward() const { return pose.rotation * glm::vec3(0.0f, 0.0f, -1.0f); }

std::optional<glm::vec2> CameraView::ToScreen(const glm::vec3& world) const {
    const glm::vec4 clip = viewProjection * glm::vec4(world, 1.0f);
    // At or behind the eye w is zero or negative, and the division would blow up or mirror the
    // point onto the screen.
    if (clip.w <= 0.0f) return std::nullopt;
    const glm::vec2 ndc = glm::vec2(clip) / clip.w;
    return glm::vec2((ndc.x * 0.5f + 0.5f) * screenSize.x, (0.5f - ndc.y * 0.5f) * screenSize.y);
}

}  // namespace render
