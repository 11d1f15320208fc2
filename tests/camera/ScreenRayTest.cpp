#include <gtest/gtest.h>

#include <glm/geometric.hpp>
#include <glm/gtc/matrix_transform.hpp>

#include "platform/camera/Pose.h"
#include "platform/camera/ScreenRay.h"

namespace {

// Where the renderer draws a world point: its perspective over the screen's shape and the
// pose's vertical field of view, in pixels from the top-left corner.
glm::vec2 Drawn(const camera::Pose& pose, glm::vec2 screen, const glm::vec3& world) {
    const glm::mat4 view = glm::inverse(glm::translate(glm::mat4(1.0f), pose.position) *
                                        glm::mat4_cast(pose.rotation));
    const glm::mat4 projection =
        glm::perspective(glm::radians(pose.fieldOfView), screen.x / screen.y, 0.1f, 400.0f);
    const glm::vec4 clip = projection * view * glm::vec4(world, 1.0f);
    const glm::vec2 ndc = glm::vec2(clip) / clip.w;
    return {(ndc.x * 0.5f + 0.5f) * screen.x, (0.5f - ndc.y * 0.5f) * screen.y};
}

float DistanceToRay(const camera::Ray& ray, const glm::vec3& point) {
    const glm::vec3 along = point - ray.origin;
    return glm::length(along - ray.direction * glm::dot(along, ray.direction));
}

}  // namespace

// The ray through the pixel a point is drawn at passes through the point, on portrait and
// landscape screens, in the middle and at the edges of the view.
TEST(ScreenRay, PassesThroughWhatTheRendererDrawsAtThatPixel) {
    camera::Pose pose;
    pose.position = {1.0f, 6.0f, -9.0f};
    pose.rotation = camera::LookRotation(pose.position, {0.0f, 0.0f, 4.0f}, pose.rotation);
    pose.fieldOfView = 55.0f;
    const glm::vec3 points[] = {{0.0f, 0.0f, 4.0f}, {3.0f, -1.0f, 6.0f}, {-4.0f, 2.0f, 0.0f}};
    for (const glm::vec2 screen : {glm::vec2(540.0f, 960.0f), glm::vec2(1920.0f, 1080.0f)}) {
        for (const glm::vec3& point : points) {
            const camera::Ray ray = camera::ScreenRay(pose, screen, Drawn(pose, screen, point));
            EXPECT_NEAR(glm::length(ray.direction), 1.0f, 1e-5f);
            EXPECT_LT(DistanceToRay(ray, point), 1e-3f)
                << screen.x << "x" << screen.y << " at " << point.x << ", " << point.y;
        }
    }
}
