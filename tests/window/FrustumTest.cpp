#include <gtest/gtest.h>

#include <glm/gtc/matrix_transform.hpp>

#include "platform/render/gl/Frustum.h"

namespace {

struct Case {
    const char* what;
    glm::vec3 centre;
    float radius;
    bool outside;
};

// A camera at the origin looking down -z with a 90 degree view, from 1 to 100 m: at a depth of
// d the view reaches d to either side.
const glm::mat4 kCamera =
    glm::perspective(glm::radians(90.0f), 1.0f, 1.0f, 100.0f) *
    glm::lookAt(glm::vec3(0.0f), glm::vec3(0.0f, 0.0f, -1.0f), glm::vec3(0.0f, 1.0f, 0.0f));

TEST(Frustum, LeavesOutOnlyWhatLiesWhollyOutsideTheView) {
    const Case cases[] = {
        {"ahead", {0, 0, -10}, 1.0f, false},
        {"behind the camera", {0, 0, 10}, 1.0f, true},
        {"behind, but reaching past the near plane", {0, 0, 0.5f}, 2.0f, false},
        {"beyond the far plane", {0, 0, -102}, 1.0f, true},
        {"straddling the far plane", {0, 0, -100.5f}, 1.0f, false},
        {"left of the view", {-13, 0, -10}, 1.0f, true},
        {"right of the view", {13, 0, -10}, 1.0f, true},
        {"above the view", {0, 13, -10}, 1.0f, true},
        {"below the view", {0, -13, -10}, 1.0f, true},
        // 10.5 m to the right at 10 m deep: 0.35 m from the slanted side plane.
        {"overlapping the right edge", {10.5f, 0, -10}, 1.0f, false},
        {"a large piece about the camera", {0, 0, 0}, 50.0f, false},
    };
    const render::Frustum frustum(kCamera);
    for (const Case& c : cases) EXPECT_EQ(frustum.Outside(c.centre, c.radius), c.outside) << c.what;
}

TEST(Frustum, TheSunsBoxIsABoxOfParallelSides) {
    const glm::mat4 box = glm::ortho(-5.0f, 5.0f, -5.0f, 5.0f, 0.0f, 20.0f) *
                          glm::lookAt(glm::vec3(0, 10, 0), glm::vec3(0), glm::vec3(0, 0, 1));
    const render::Frustum frustum(box);
    EXPECT_FALSE(frustum.Outside({4.5f, 0, 4.5f}, 0.1f)) << "inside a corner column";
    EXPECT_FALSE(frustum.Outside({0, -9.5f, 0}, 0.1f)) << "deep under the sun";
    EXPECT_TRUE(frustum.Outside({5.5f, 0, 0}, 0.4f)) << "beside the box";
    EXPECT_TRUE(frustum.Outside({0, 10.6f, 0}, 0.5f)) << "behind the sun's near side";
}

}  // namespace
