#pragma once

// The UI's one shader. Every quad carries its own shape: its position inside its rectangle
// (from the centre, in pixels), the rectangle's half size and corner radius, and a mode:
// 0 a rounded panel, lit a touch from above; 1 text, the texture's alpha in the quad's
// colour; 2 a picture from a file; 3 a swatch, a shaded disc for a picture with no file (a
// ball's preview), whose corner radius, which a disc has no use for, carries the number of the
// ball's marking to show on it (0 for none); 4 a soft shadow under a button. The fragment shader
// comes in two builds: MARKINGS 0 draws no marking, and MARKINGS 1, with MarkingShader.h
// appended, draws them; a software renderer runs every branch for every pixel, so the UI pays
// for the markings only while they are shown.

namespace render::shaders {

inline constexpr const char* kUiVertex = R"(#version 330 core
layout(location = 0) in vec2 a_position;
layout(location = 1) in vec2 a_uv;
layout(location = 2) in vec2 a_local;
layout(location = 3) in vec2 a_half;
layout(location = 4) in vec2 a_shape;
layout(location = 5) in vec4 a_color;
uniform vec2 u_screen;
out vec2 v_uv;
out vec2 v_local;
out vec2 v_half;
out vec2 v_shape;
out vec4 v_color;
void main() {
    v_uv = a_uv;
    v_local = a_local;
    v_half = a_half;
    v_shape = a_shape;
    v_color = a_color;
    gl_Position = vec4(a_position.x / u_screen.x * 2.0 - 1.0, 1.0 - a_position.y / u_screen.y * 2.0, 0.0, 1.0);
}
)";

inline constexpr const char* kUiFragmentVersion = "#version 330 core\n";
inline constexpr const char* kUiFragment = R"(
in vec2 v_uv;
in vec2 v_local;
in vec2 v_half;
in vec2 v_shape;
in vec4 v_color;
uniform sampler2D u_texture;
out vec4 o_color;

#if MARKINGS
vec3 Marked(vec3 albedo, vec3 base, vec3 n, int number);
#endif

float RoundedBox(vec2 p, vec2 halfSize, float radius) {
    vec2 q = abs(p) - halfSize + radius;
    return length(max(q, 0.0)) + min(max(q.x, q.y), 0.0) - radius;
}

void main() {
    float radius = v_shape.x;
    int mode = int(v_shape.y + 0.5);
    if (mode == 1) {
        o_color = vec4(v_color.rgb, v_color.a * texture(u_texture, v_uv).a);
        return;
    }
    if (mode == 3) {
        float r = min(v_half.x, v_half.y);
        float d = length(v_local) - r;
        vec2 n2 = v_local / r;
        vec3 n = vec3(n2, sqrt(max(0.0, 1.0 - dot(n2, n2))));
        float light = max(dot(n, normalize(vec3(-0.45, -0.6, 0.66))), 0.0);
        vec3 albedo = v_color.rgb;
#if MARKINGS
        // The ball turned with its +x side, where its number sits, to the viewer.
        int marking = int(radius + 0.5);
        if (marking > 0) albedo = Marked(albedo, albedo, vec3(n.z, -n.y, -n.x), marking);
#endif
        vec3 c = albedo * (0.45 + 0.65 * light) + vec3(pow(light, 24.0) * 0.55);
        o_color = vec4(c, v_color.a * clamp(0.5 - d, 0.0, 1.0));
        return;
    }
    float d = RoundedBox(v_local, v_half, radius);
    if (mode == 4) {
        float blur = max(4.0, radius * 0.5);
        o_color = vec4(v_color.rgb, v_color.a * (1.0 - smoothstep(-blur, blur, d)));
        return;
    }
    float coverage = clamp(0.5 - d, 0.0, 1.0);
    vec4 c = v_color;
    if (mode == 2) c *= texture(u_texture, v_uv);
    else c.rgb *= 1.0 + 0.07 * clamp(-v_local.y / max(v_half.y, 1.0), -1.0, 1.0);
    o_color = vec4(c.rgb, c.a * coverage);
}
)";

}  // namespace render::shaders
