/*
 * Hands out GL textures by file name from a cache. The first request for a name checks it, decodes
 * the file and uploads it; later ones are map lookups. A failure is stored as 0 like a result, so
 * a bad file is neither read nor logged again.
 */
#include "platform/render/gl/PictureTextures.h"

#include <stb_image.h>

#include <filesystem>

#include "platform/core/Log.h"

namespace render {

namespace {

// A picture names a file inside the content folder: no absolute path and no way out of it.
bool StaysInside(const std::string& file) {
    const std::filesystem::path path(file);
    if (path.empty() || path.is_absolute()) return false;
    // Normalising comes first, so "a/../b.png" becomes "b.png" and passes, while "a/../../b.png"
    // keeps a leading ".." and is refused.
    for (const auto& part : path.lexically_normal())
        if (part == "..") return false;
    return true;
}

}  // namespace

PictureTextures::PictureTextures(std::string contentFolder, engine::Log& log)
    : contentFolder_(std::move(contentFolder)), log_(log) {}

// Needs the GL context still current; entries of 0 are failed files and own no texture.
PictureTextures::~PictureTextures() {
    for (auto& [file, texture] : textures_)
        if (texture) glDeleteTextures(1, &texture);
}

GLuint PictureTextures::For(const std::string& file) {
    if (file.empty()) return 0;
    if (auto it = textures_.find(file); it != textures_.end()) return it->second;
    const GLuint texture = Load(file);
    textures_[file] = texture;
    return texture;
}

GLuint PictureTextures::Load(const std::string& file) {
    if (!StaysInside(file)) {
        log_.Write("[render] picture \"" + file +
                   "\" is not a file inside the content folder: shown as its colour");
        return 0;
    }
    const std::string path = (std::filesystem::path(contentFolder_) / file).string();
    int width = 0, height = 0, channels = 0;
    // The final 4 asks for four channels whatever the file holds, matching the GL_RGBA upload
    // below.
    stbi_uc* pixels = stbi_load(path.c_str(), &width, &height, &channels, 4);
    if (!pixels) {
        log_.Write("[render] cannot read the picture " + path + ": " + stbi_failure_reason() +
                   ": shown as its colour");
        return 0;
    }
    GLuint texture = 0;
    glGenTextures(1, &texture);
    glBindTexture(GL_TEXTURE_2D, texture);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, pixels);
    // The minifying filter reads mipmaps; without them the texture would be incomplete and could
    // not be sampled properly.
    glGenerateMipmap(GL_TEXTURE_2D);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    // The upload has copied the pixels, so the decoded image can go.
    stbi_image_free(pixels);
    return texture;
}

}  // namespace render
