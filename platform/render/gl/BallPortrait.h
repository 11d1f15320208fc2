#pragma once

#include <glm/vec4.hpp>
#include <optional>
#include <string>

#include "platform/render/gl/SceneLook.h"
#include "platform/render/gl/Screenshot.h"

namespace render {

// One ball as a race shows it, alone on a clear background and filling a square picture of
// `size` pixels: the renderer's own ball shader and sphere, lit by the scene's sun and sky, its
// band tilted towards the viewer so that both halves show. The game's icons are drawn so.
// Needs a current OpenGL 3.3 context; empty, with the reason in `error`, when the shader does
// not build or the driver cannot draw a picture that large.
[[nodiscard]] std::optional<Pixels> DrawBallPortrait(const glm::vec4& color, int size,
                                                     const SceneLook& look, std::string& error);

}  // namespace render
