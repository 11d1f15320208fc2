/*
 * Copies the window's back buffer into a top-down RGBA picture and writes such a picture as a PNG.
 * The two functions share only the Pixels value: the read needs a current GL context, the save
 * does not. A size with no area passes through as an empty picture and is refused at the save.
 */
#include "platform/render/gl/Screenshot.h"

#include <epoxy/gl.h>
#include <stb_image_write.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <glm/common.hpp>

namespace render {

Pixels ReadBackBuffer(glm::ivec2 size) {
    Pixels pixels;
    pixels.size = glm::max(size, glm::ivec2(0));
    const size_t row = static_cast<size_t>(pixels.size.x) * 4;
    std::vector<uint8_t> bottomUp(row * static_cast<size_t>(pixels.size.y));
    glBindFramebuffer(GL_READ_FRAMEBUFFER, 0);
    glReadBuffer(GL_BACK);
    // Rows must land without padding: at an alignment of 8, a row of 3 pixels would take 16 bytes,
    // not 12, and overrun the buffer.
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, pixels.size.x, pixels.size.y, GL_RGBA, GL_UNSIGNED_BYTE, bottomUp.data());
    // OpenGL's rows start at the bottom; a picture's at the top.
    pixels.rgba.resize(bottomUp.size());
    for (int y = 0; y < pixels.size.y; ++y)
        std::memcpy(&pixels.rgba[static_cast<size_t>(y) * row],
                    &bottomUp[static_cast<size_t>(pixels.size.y - 1 - y) * row], row);
    // Blending may leave other alpha values behind, which would show as see-through spots in the
    // PNG.
    for (size_t i = 3; i < pixels.rgba.size(); i += 4) pixels.rgba[i] = 255;
    return pixels;
}

bool SavePng(const Pixels& pixels, const std::string& path, std::string& error) {
    if (pixels.size.x <= 0 || pixels.size.y <= 0) {
        error = "the window has no pixels";
        return false;
    }
    // Made in memory, then written with every write checked: the library's own file writes
    // go unchecked, and a full disk would pass for a saved picture.
    std::string png;
    // The library may hand over the file in several pieces, so each is appended.
    const auto append = [](void* to, void* data, int size) {
        static_cast<std::string*>(to)->append(static_cast<const char*>(data),
                                              static_cast<size_t>(size));
    };
    if (!stbi_write_png_to_func(append, &png, pixels.size.x, pixels.size.y, 4, pixels.rgba.data(),
                                pixels.size.x * 4)) {
        error = "the PNG could not be made";
        return false;
    }
    FILE* out = std::fopen(path.c_str(), "wb");
    if (!out) {
        error = std::strerror(errno);
        return false;
    }
    const bool written =
        std::fwrite(png.data(), 1, png.size(), out) == png.size() && std::fflush(out) == 0;
    // Kept before fclose, which runs even after a failed write and may change errno.
    const int writeError = errno;
    const bool closed = std::fclose(out) == 0;
    if (!written || !closed) {
        error = std::strerror(written ? errno : writeError);
        return false;
    }
    return true;
}

}  // namespace render
