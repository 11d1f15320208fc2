#pragma once

// The 3D scene's shaders. Surfaces: 0 a plain piece of the course, 1 a racing ball, whose
// band and two-tone halves sit in the ball's own space so that its roll shows, 2 lava, which
// glows unlit and flows with time.

namespace render::shaders {

inline constexpr const char* kMeshVertex = R"(#version 330 core
layout(location = 0) in vec3 a_position;
layout(location = 1) in vec3 a_normal;
uniform mat4 u_model;
uniform mat4 u_normalMatrix;
uniform mat4 u_viewProjection;
uniform mat4 u_lightViewProjection;
out vec3 v_world;
out vec3 v_normal;
out vec3 v_object;
out vec4 v_light;
void main() {
    vec4 world = u_model * vec4(a_position, 1.0);
    v_world = world.xyz;
    v_normal = mat3(u_normalMatrix) * a_normal;
    v_object = a_position;
    v_light = u_lightViewProjection * world;
    gl_Position = u_viewProjection * world;
}
)";

inline constexpr const char* kMeshFragment = R"(#version 330 core
in vec3 v_world;
in vec3 v_normal;
in vec3 v_object;
in vec4 v_light;
uniform vec4 u_color;
uniform int u_surface;
uniform vec3 u_size;
uniform vec3 u_toLight;
uniform vec3 u_eye;
uniform float u_time;
uniform vec3 u_skyAmbient;
uniform vec3 u_groundAmbient;
uniform vec3 u_sunColor;
uniform vec3 u_fogColor;
uniform float u_fogStart;
uniform float u_fogEnd;
uniform sampler2DShadow u_shadowMap;
uniform float u_shadowTexel;
out vec4 o_color;

float Shadow(vec3 n) {
    vec3 p = v_light.xyz / v_light.w * 0.5 + 0.5;
    if (p.x <= 0.0 || p.x >= 1.0 || p.y <= 0.0 || p.y >= 1.0 || p.z >= 1.0) return 1.0;
    float slope = 1.0 - max(dot(n, u_toLight), 0.0);
    float bias = 0.0008 + 0.0025 * slope;
    float lit = 0.0;
    for (int x = -1; x <= 1; ++x)
        for (int y = -1; y <= 1; ++y)
            lit += texture(u_shadowMap, vec3(p.xy + vec2(x, y) * u_shadowTexel, p.z - bias));
    return lit / 9.0;
}

vec3 Lava() {
    vec2 q = v_world.xz;
    float flow = sin(q.x * 2.1 + u_time * 1.7) + sin(q.y * 1.6 - u_time * 1.2)
               + sin((q.x + q.y) * 3.3 + u_time * 2.6) * 0.6;
    float t = clamp(flow * 0.22 + 0.5, 0.0, 1.0);
    vec3 crust = vec3(0.55, 0.06, 0.01);
    vec3 glow = vec3(1.0, 0.42, 0.04);
    vec3 hot = vec3(1.0, 0.86, 0.35);
    vec3 c = t < 0.6 ? mix(crust, glow, t / 0.6) : mix(glow, hot, (t - 0.6) / 0.4);
    return c * (0.9 + 0.1 * sin(u_time * 3.0));
}

vec3 BallAlbedo(vec3 base) {
    vec3 n = normalize(v_object);
    if (abs(n.y) < 0.17) return mix(base, vec3(0.97), 0.9);
    return n.x > 0.0 ? base : base * 0.62;
}

// Darkens a box's edges a little, so that neighbouring pieces of one colour stay apart.
float Bevel() {
    vec3 e = (0.5 - abs(v_object)) * u_size;
    float smallest = min(e.x, min(e.y, e.z));
    float middle = e.x + e.y + e.z - smallest - max(e.x, max(e.y, e.z));
    return mix(0.78, 1.0, smoothstep(0.0, 0.08, middle));
}

// A faint two-metre checker on what faces up, so the eye reads speed off the floor.
float Checker(vec3 n) {
    if (n.y < 0.5) return 1.0;
    vec2 cell = floor(v_world.xz * 0.5);
    return mod(cell.x + cell.y, 2.0) < 0.5 ? 0.95 : 1.0;
}

void main() {
    if (u_surface == 2) {
        o_color = vec4(Lava(), 1.0);
        return;
    }
    vec3 n = normalize(v_normal);
    vec3 albedo = u_surface == 1 ? BallAlbedo(u_color.rgb) : u_color.rgb * Bevel() * Checker(n);
    float diffuse = max(dot(n, u_toLight), 0.0);
    float shadow = diffuse > 0.0 ? Shadow(n) : 0.0;
    vec3 ambient = mix(u_groundAmbient, u_skyAmbient, n.y * 0.5 + 0.5);
    vec3 color = albedo * (ambient + u_sunColor * diffuse * shadow);
    vec3 toEye = normalize(u_eye - v_world);
    if (u_surface == 1) {
        vec3 h = normalize(u_toLight + toEye);
        color += u_sunColor * pow(max(dot(n, h), 0.0), 48.0) * 0.6 * shadow;
        color += albedo * pow(1.0 - max(dot(n, toEye), 0.0), 3.0) * 0.35;
    }
    float fog = smoothstep(u_fogStart, u_fogEnd, length(u_eye - v_world));
    o_color = vec4(mix(color, u_fogColor, fog), u_color.a);
}
)";

inline constexpr const char* kShadowVertex = R"(#version 330 core
layout(location = 0) in vec3 a_position;
uniform mat4 u_lightModel;
void main() { gl_Position = u_lightModel * vec4(a_position, 1.0); }
)";

inline constexpr const char* kShadowFragment = R"(#version 330 core
void main() {}
)";

// A triangle over the whole screen; each pixel works out its ray and shades the sky by height.
inline constexpr const char* kSkyVertex = R"(#version 330 core
out vec2 v_ndc;
void main() {
    vec2 p = vec2((gl_VertexID << 1) & 2, gl_VertexID & 2) * 2.0 - 1.0;
    v_ndc = p;
    gl_Position = vec4(p, 1.0, 1.0);
}
)";

inline constexpr const char* kSkyFragment = R"(#version 330 core
in vec2 v_ndc;
uniform mat4 u_inverseViewProjection;
uniform vec3 u_eye;
uniform vec3 u_toLight;
uniform vec3 u_zenith;
uniform vec3 u_horizon;
uniform vec3 u_ground;
out vec4 o_color;
void main() {
    vec4 far = u_inverseViewProjection * vec4(v_ndc, 1.0, 1.0);
    vec3 ray = normalize(far.xyz / far.w - u_eye);
    vec3 color = ray.y >= 0.0 ? mix(u_horizon, u_zenith, pow(ray.y, 0.55))
                              : mix(u_horizon, u_ground, pow(-ray.y, 0.4));
    float sun = max(dot(ray, u_toLight), 0.0);
    color += vec3(1.0, 0.93, 0.75) * (pow(sun, 600.0) * 1.2 + pow(sun, 12.0) * 0.18);
    o_color = vec4(color, 1.0);
}
)";

inline constexpr const char* kParticleVertex = R"(#version 330 core
layout(location = 0) in vec3 a_position;
layout(location = 1) in vec3 a_color;
uniform mat4 u_viewProjection;
out vec3 v_color;
void main() {
    v_color = a_color;
    gl_Position = u_viewProjection * vec4(a_position, 1.0);
}
)";

inline constexpr const char* kParticleFragment = R"(#version 330 core
in vec3 v_color;
out vec4 o_color;
void main() { o_color = vec4(v_color, 1.0); }
)";

}  // namespace render::shaders
