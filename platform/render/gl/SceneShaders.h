#pragma once

// The 3D scene's shaders. The mesh shader comes in one build per surface (SURFACE 0 a plain
// piece of the course, 1 a racing ball, whose band and two-tone halves sit in the ball's own
// space so that its roll shows, 2 lava, which glows unlit and flows with time, 3 a ball with its
// marking, whose build has MarkingShader.h appended): a software renderer runs every branch of
// a shader for every pixel, so each build holds only its own.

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

inline constexpr const char* kMeshFragmentVersion = "#version 330 core\n";
inline constexpr const char* kMeshFragment = R"(
in vec3 v_world;
in vec3 v_normal;
in vec3 v_object;
in vec4 v_light;
uniform vec4 u_color;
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
uniform sampler2D u_shadowMap;
out vec4 o_color;
#if SURFACE == 3
uniform int u_marking;
vec3 Marked(vec3 albedo, vec3 base, vec3 n, int number);
#endif

// One comparison against the nearest texel of the shadow map: a crisp edge, a couple of
// centimetres to the texel, and the one lookup a software renderer can afford on every pixel
// (filtered or several taps cost it a fifth of the frame). The texel is fetched and compared
// here, as a comparing sampler would compare it: a software renderer's comparing sampler costs
// more than the rest of the shading together.
float Shadow(vec3 n) {
    vec3 p = v_light.xyz / v_light.w * 0.5 + 0.5;
    if (p.x <= 0.0 || p.x >= 1.0 || p.y <= 0.0 || p.y >= 1.0 || p.z >= 1.0) return 1.0;
    float slope = 1.0 - max(dot(n, u_toLight), 0.0);
    ivec2 size = textureSize(u_shadowMap, 0);
    float stored = texelFetch(u_shadowMap, min(ivec2(p.xy * vec2(size)), size - 1), 0).r;
    return clamp(p.z - (0.0008 + 0.0025 * slope), 0.0, 1.0) <= stored ? 1.0 : 0.0;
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
#if SURFACE == 2
    o_color = vec4(Lava(), 1.0);
#else
    vec3 n = normalize(v_normal);
#if SURFACE == 1
    vec3 albedo = BallAlbedo(u_color.rgb);
#elif SURFACE == 3
    vec3 albedo = Marked(BallAlbedo(u_color.rgb), u_color.rgb, normalize(v_object), u_marking);
#else
    vec3 albedo = u_color.rgb * Bevel() * Checker(n);
#endif
    float diffuse = max(dot(n, u_toLight), 0.0);
    float shadow = Shadow(n);
    vec3 ambient = mix(u_groundAmbient, u_skyAmbient, n.y * 0.5 + 0.5);
    vec3 color = albedo * (ambient + u_sunColor * diffuse * shadow);
    vec3 toEye = normalize(u_eye - v_world);
#if SURFACE == 1 || SURFACE == 3
    vec3 h = normalize(u_toLight + toEye);
    color += u_sunColor * pow(max(dot(n, h), 0.0), 48.0) * 0.6 * shadow;
    color += albedo * pow(1.0 - max(dot(n, toEye), 0.0), 3.0) * 0.35;
#endif
    float fog = smoothstep(u_fogStart, u_fogEnd, length(u_eye - v_world));
    o_color = vec4(mix(color, u_fogColor, fog), u_color.a);
#endif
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

// A triangle over the whole screen at the far plane, drawn first and under everything. Each
// corner works out the world point it stands for there; in between they interpolate exactly,
// as the far plane is flat, so a pixel only normalises its ray and shades the sky by its
// height.
inline constexpr const char* kSkyVertex = R"(#version 330 core
uniform mat4 u_inverseViewProjection;
out vec3 v_far;
void main() {
    vec2 p = vec2((gl_VertexID << 1) & 2, gl_VertexID & 2) * 2.0 - 1.0;
    vec4 far = u_inverseViewProjection * vec4(p, 1.0, 1.0);
    v_far = far.xyz / far.w;
    gl_Position = vec4(p, 1.0, 1.0);
}
)";

inline constexpr const char* kSkyFragment = R"(#version 330 core
in vec3 v_far;
uniform vec3 u_eye;
uniform vec3 u_toLight;
uniform vec3 u_zenith;
uniform vec3 u_horizon;
uniform vec3 u_ground;
out vec4 o_color;
void main() {
    vec3 ray = normalize(v_far - u_eye);
    vec3 color = mix(u_horizon, ray.y >= 0.0 ? u_zenith : u_ground, sqrt(abs(ray.y)));
    float sun = max(dot(ray, u_toLight), 0.0);
    float glow = sun * sun;
    glow *= glow;
    glow *= glow;
    color += vec3(1.0, 0.93, 0.75) * (glow * 0.18 + smoothstep(0.9985, 0.9995, sun));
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
