#pragma once

#include <epoxy/gl.h>

#include <map>
#include <string>

namespace engine {
class Log;
}

namespace render {

// The pictures' image files, each loaded from the content folder into a texture the first time
// it is shown and kept. A file that cannot be read is reported once and shows as its colour.
class PictureTextures {
public:
    PictureTextures(std::string contentFolder, engine::Log& log);
    ~PictureTextures();
    PictureTextures(const PictureTextures&) = delete;
    PictureTextures& operator=(const PictureTextures&) = delete;

    // The texture of a picture file (a path inside the content folder), or 0.
    [[nodiscard]] GLuint For(const std::string& file);

private:
    [[nodiscard]] GLuint Load(const std::string& file);

    std::string contentFolder_;
    engine::Log& log_;
    std::map<std::string, GLuint> textures_;
};

}  // namespace render
