#pragma once

#include <glm/geometric.hpp>
#include <glm/vec3.hpp>

namespace render {

// The light, sky and air of the 3D scene: a sunny afternoon over the course.
struct SceneLook {
    // Towards the sun: high, behind the camera's right shoulder, so a ball's shadow falls ahead
    // of it and a little to the left, on the track where the camera sees it.
    glm::vec3 toLight = glm::normalize(glm::vec3(0.35f, 1.0f, -0.55f));
    glm::vec3 sunColor{0.95f, 0.9f, 0.8f};
    glm::vec3 skyAmbient{0.3f, 0.34f, 0.44f};
    glm::vec3 groundAmbient{0.2f, 0.19f, 0.2f};
    glm::vec3 zenith{0.16f, 0.4f, 0.86f};
    glm::vec3 horizon{0.68f, 0.83f, 0.98f};
    glm::vec3 ground{0.42f, 0.56f, 0.74f};
    float fogStart = 45.0f;
    float fogEnd = 220.0f;
    // The shadow map covers what the camera sees up to this far.
    float shadowDistance = 24.0f;
    int shadowMapSize = 1024;
    int samples = 4;
};

}  // namespace render
