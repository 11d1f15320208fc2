#pragma once

#include <cstdint>
#include <glm/vec2.hpp>
#include <string>
#include <vector>

namespace render {

// An RGBA picture, rows from the top, four bytes a pixel.
struct Pixels {
    glm::ivec2 size{0};
    std::vector<uint8_t> rgba;

    [[nodiscard]] const uint8_t* At(int x, int y) const {
        return &rgba[(static_cast<size_t>(y) * static_cast<size_t>(size.x) +
                      static_cast<size_t>(x)) *
                     4];
    }
};

// What the window's back buffer holds now, with alpha forced opaque: the frame as the player
// would see it once it is shown. Call after drawing and before the buffers are swapped.
[[nodiscard]] Pixels ReadBackBuffer(glm::ivec2 size);

// Writes the pixels as a PNG file; false, with the reason in `error`, when it cannot.
[[nodiscard]] bool SavePng(const Pixels& pixels, const std::string& path, std::string& error);

}  // namespace render
