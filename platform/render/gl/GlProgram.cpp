/*
 * Compiles two shader stages, links them and hands the program over as an owning object; on
 * failure it frees what it made and returns null with a message. The setters write to the program
 * in use, so Use must come before them.
 */
#include "platform/render/gl/GlProgram.h"

#include <algorithm>
#include <glm/gtc/type_ptr.hpp>
#include <vector>

namespace render {

namespace {

std::string InfoLog(GLuint object, bool program) {
    GLint length = 0;
    if (program)
        glGetProgramiv(object, GL_INFO_LOG_LENGTH, &length);
    else
        glGetShaderiv(object, GL_INFO_LOG_LENGTH, &length);
    // GL counts the closing null in the length and reports 0 when there is no log. One zeroed char
    // is kept even then, so the text always ends.
    std::vector<char> text(static_cast<size_t>(std::max(length, 1)), '\0');
    if (program)
        glGetProgramInfoLog(object, length, nullptr, text.data());
    else
        glGetShaderInfoLog(object, length, nullptr, text.data());
    return std::string(text.data());
}

// Returns 0 on failure, a name GL never gives to a shader. The log is read before the shader is
// deleted, because it goes with it.
GLuint Compile(GLenum stage, std::string_view source, std::string& error) {
    const GLuint shader = glCreateShader(stage);
    const GLchar* text = source.data();
    // A string_view need not end in a null, so the length is passed explicitly.
    const auto length = static_cast<GLint>(source.size());
    glShaderSource(shader, 1, &text, &length);
    glCompileShader(shader);
    GLint ok = GL_FALSE;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
    if (ok == GL_TRUE) return shader;
    error = InfoLog(shader, false);
    glDeleteShader(shader);
    return 0;
}

}  // namespace

std::unique_ptr<GlProgram> GlProgram::Build(std::string_view name, std::string_view vertexSource,
                                            std::string_view fragmentSource, std::string& error) {
    std::string stageError;
    const GLuint vertex = Compile(GL_VERTEX_SHADER, vertexSource, stageError);
    if (!vertex) {
        error = std::string(name) + " vertex shader: " + stageError;
        return nullptr;
    }
    const GLuint fragment = Compile(GL_FRAGMENT_SHADER, fragmentSource, stageError);
    if (!fragment) {
        glDeleteShader(vertex);
        error = std::string(name) + " fragment shader: " + stageError;
        return nullptr;
    }
    const GLuint program = glCreateProgram();
    glAttachShader(program, vertex);
    glAttachShader(program, fragment);
    glLinkProgram(program);
    // Deleting an attached shader only marks it; GL frees it together with the program, so from
    // here on the program is the one thing to clean up.
    glDeleteShader(vertex);
    glDeleteShader(fragment);
    GLint ok = GL_FALSE;
    glGetProgramiv(program, GL_LINK_STATUS, &ok);
    if (ok != GL_TRUE) {
        error = std::string(name) + " program: " + InfoLog(program, true);
        glDeleteProgram(program);
        return nullptr;
    }
    // The constructor is private, which rules out make_unique.
    return std::unique_ptr<GlProgram>(new GlProgram(program));
}

GlProgram::~GlProgram() { glDeleteProgram(id_); }

void GlProgram::Set(GLint location, const glm::vec2& value) const {
    glUniform2fv(location, 1, glm::value_ptr(value));
}
void GlProgram::Set(GLint location, const glm::vec3& value) const {
    glUniform3fv(location, 1, glm::value_ptr(value));
}
void GlProgram::Set(GLint location, const glm::vec4& value) const {
    glUniform4fv(location, 1, glm::value_ptr(value));
}
// Both glm and GL store matrices column by column, hence no transposing.
void GlProgram::Set(GLint location, const glm::mat4& value) const {
    glUniformMatrix4fv(location, 1, GL_FALSE, glm::value_ptr(value));
}

}  // namespace render
