#pragma once

// A ball's marking, shared by the ball's shader and the UI's picture of a ball so that both
// show the same: a pattern of its own over the ball's colour, picked by its number, and the
// number itself in a ringed white disc on either side of the ball (at its +x and -x). The
// shaders that use it declare
//     vec3 Marked(vec3 albedo, vec3 base, vec3 n, int number);
// and have this source appended: `albedo` is the colour so far, `base` the ball's own colour,
// `n` the unit direction from the ball's centre in its own space, `number` 1 to 99.

namespace render::shaders {

inline constexpr const char* kMarking = R"(
float MarkSegment(vec2 p, vec2 a, vec2 b) {
    vec2 pa = p - a, ba = b - a;
    float h = clamp(dot(pa, ba) / dot(ba, ba), 0.0, 1.0);
    return length(pa - ba * h);
}

// How much of a seven-segment digit covers p, in the digit's box (x -0.5 to 0.5, y -1 to 1).
float DigitInk(vec2 p, int digit, float soft) {
    int segments[10] = int[10](0x3F, 0x06, 0x5B, 0x4F, 0x66, 0x6D, 0x7D, 0x07, 0x7F, 0x6F);
    int m = segments[clamp(digit, 0, 9)];
    // A one is its two right-hand segments, drawn in the middle of its box.
    if (digit == 1) p.x += 0.38;
    float d = 10.0;
    if ((m & 0x01) != 0) d = min(d, MarkSegment(p, vec2(-0.3, 0.85), vec2(0.3, 0.85)));
    if ((m & 0x02) != 0) d = min(d, MarkSegment(p, vec2(0.38, 0.77), vec2(0.38, 0.08)));
    if ((m & 0x04) != 0) d = min(d, MarkSegment(p, vec2(0.38, -0.08), vec2(0.38, -0.77)));
    if ((m & 0x08) != 0) d = min(d, MarkSegment(p, vec2(-0.3, -0.85), vec2(0.3, -0.85)));
    if ((m & 0x10) != 0) d = min(d, MarkSegment(p, vec2(-0.38, -0.08), vec2(-0.38, -0.77)));
    if ((m & 0x20) != 0) d = min(d, MarkSegment(p, vec2(-0.38, 0.77), vec2(-0.38, 0.08)));
    if ((m & 0x40) != 0) d = min(d, MarkSegment(p, vec2(-0.3, 0.0), vec2(0.3, 0.0)));
    return 1.0 - smoothstep(0.16 - soft, 0.16 + soft, d);
}

// The number's ink at uv, in the disc (radius 1), one or two digits.
float NumberInk(vec2 uv, int number, float soft) {
    if (number < 10) return DigitInk(uv / 0.64, number, soft);
    float size = 0.5;
    float tens = DigitInk((uv + vec2(0.29, 0.0)) / size, number / 10, soft);
    float ones = DigitInk((uv - vec2(0.29, 0.0)) / size, number - number / 10 * 10, soft);
    return max(tens, ones);
}

float MarkPattern(vec3 n, int pattern) {
    if (pattern == 0) return step(fract(n.y * 2.6 + 0.2), 0.32);
    if (pattern == 1) return step(length(fract(n * 4.2) - 0.5), 0.24);
    if (pattern == 2) {
        float lon = floor(atan(n.z, n.x) * 1.2732);
        float lat = floor(asin(clamp(n.y, -1.0, 1.0)) * 1.2732);
        return mod(lon + lat, 2.0);
    }
    return step(fract(atan(n.z, n.y) * 0.9549), 0.3);
}

vec3 Marked(vec3 albedo, vec3 base, vec3 n, int number) {
    float luminance = dot(base, vec3(0.3, 0.59, 0.11));
    vec3 ink = luminance > 0.55 ? base * 0.3 : mix(base, vec3(1.0), 0.72);
    vec3 c = mix(albedo, ink, MarkPattern(n, (number - 1) - (number - 1) / 4 * 4));
    // The discs face +x and -x, 42 degrees across from their centres; uv runs to 1 at the
    // rim, upright and unmirrored for a viewer facing the disc.
    vec2 uv = (n.x > 0.0 ? vec2(-n.z, n.y) : vec2(n.z, n.y)) / 0.669;
    float r = length(uv);
    if (abs(n.x) < 0.5 || r > 1.0) return c;
    float soft = max(fwidth(uv.x), 0.02);
    float disc = r < 0.9 ? 0.0 : 1.0;
    vec3 face = mix(vec3(0.97), vec3(0.12), disc);
    face = mix(face, vec3(0.1), NumberInk(uv, number, soft / 0.64));
    return face;
}
)";

}  // namespace render::shaders
