#pragma once

#include <glm/vec4.hpp>
#include <memory>
#include <string>

namespace engine {

// A 2D picture that a UI image shows (a ball's preview, an icon). Pictures are drawn from
// their colour and an optional file in the content folder.
struct Picture {
    std::string name;
    glm::vec4 color{1.0f};
    std::string file;
    // A picture of a marked ball bears the ball's number and pattern while markings are shown
    // (see Markings), drawn over its disc; 0 for none.
    int marking = 0;
};

using PictureRef = std::shared_ptr<const Picture>;

}  // namespace engine
