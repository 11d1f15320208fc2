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
    // The number a ball in this material bears while markings are shown (see Markings); 0
    // for none.
    int marking = 0;
};

using MaterialRef = std::shared_ptr<const Material>;

}  // namespace engine
