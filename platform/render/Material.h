#pragma once

#include <glm/vec4.hpp>
#include <memory>
#include <string>

namespace engine {

// How a mesh looks: shared by reference between the roster and the balls that wear it.
struct Material {
    std::string name;
    glm::vec4 color{1.0f};
    // Glows in its own colour, unlit: lava.
    bool emissive = false;
};

using MaterialRef = std::shared_ptr<const Material>;

}  // namespace engine
