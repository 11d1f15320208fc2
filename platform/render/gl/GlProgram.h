#pragma once

#include <epoxy/gl.h>

#include <glm/mat4x4.hpp>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>
#include <memory>
#include <string>
#include <string_view>

namespace render {

// A linked shader program. Uniforms are looked up by name once and kept; setting one that the
// driver optimised away does nothing.
class GlProgram {
public:
    // Null, with the driver's message in `error`, when a stage does not compile or link.
    [[nodiscard]] static std::unique_ptr<GlProgram> Build(std::string_view name,
                                                          std::string_view vertexSource,
                                                          std::string_view fragmentSource,
                                                          std::string& error);
    ~GlProgram();
    GlProgram(const GlProgram&) = delete;
    GlProgram& operator=(const GlProgram&) = delete;

    void Use() const { glUseProgram(id_); }
    [[nodiscard]] GLint Location(const char* uniform) const {
        return glGetUniformLocation(id_, uniform);
    }

    void Set(GLint location, float value) const { glUniform1f(location, value); }
    void Set(GLint location, int value) const { glUniform1i(location, value); }
    void Set(GLint location, const glm::vec2& value) const;
    void Set(GLint location, const glm::vec3& value) const;
    void Set(GLint location, const glm::vec4& value) const;
    void Set(GLint location, const glm::mat4& value) const;

private:
    explicit GlProgram(GLuint id) : id_(id) {}

    GLuint id_;
};

}  // namespace render
