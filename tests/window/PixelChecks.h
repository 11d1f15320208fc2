#pragma once

#include <algorithm>
#include <cmath>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

#include "platform/render/gl/Screenshot.h"
#include "platform/ui/Rect.h"

// Reading screenshots by region and by hue, never against a stored image: the lighting and
// the driver may shift a colour's brightness, not which colour it is.

inline glm::vec3 ColorAt(const render::Pixels& pixels, glm::vec2 at) {
    const int x = std::clamp(static_cast<int>(at.x), 0, pixels.size.x - 1);
    const int y = std::clamp(static_cast<int>(at.y), 0, pixels.size.y - 1);
    const uint8_t* p = pixels.At(x, y);
    return glm::vec3(p[0], p[1], p[2]) / 255.0f;
}

// The colour with its brightness taken out.
inline glm::vec3 Hue(const glm::vec3& color) {
    const float sum = color.r + color.g + color.b;
    return sum > 0.0f ? color / sum : glm::vec3(1.0f / 3.0f);
}

inline float HueDistance(const glm::vec3& a, const glm::vec3& b) {
    const glm::vec3 d = Hue(a) - Hue(b);
    return std::sqrt(d.x * d.x + d.y * d.y + d.z * d.z);
}

inline float Distance(const glm::vec3& a, const glm::vec3& b) {
    const glm::vec3 d = a - b;
    return std::sqrt(d.x * d.x + d.y * d.y + d.z * d.z);
}

inline float Luminance(const glm::vec3& c) { return 0.3f * c.r + 0.59f * c.g + 0.11f * c.b; }

inline float Saturation(const glm::vec3& c) {
    const float hi = std::max({c.r, c.g, c.b}), lo = std::min({c.r, c.g, c.b});
    return hi > 0.0f ? (hi - lo) / hi : 0.0f;
}

// Pixels of the rectangle (screen pixels) that are nearly white: a light label's glyphs.
inline int BrightPixelsIn(const render::Pixels& pixels, const ui::Rect& rect) {
    int count = 0;
    for (int y = static_cast<int>(rect.min.y); y < static_cast<int>(rect.Max().y); ++y)
        for (int x = static_cast<int>(rect.min.x); x < static_cast<int>(rect.Max().x); ++x)
            if (x >= 0 && y >= 0 && x < pixels.size.x && y < pixels.size.y &&
                Luminance(ColorAt(pixels, {x, y})) > 0.9f)
                ++count;
    return count;
}

// The smallest rectangle around the nearly white pixels of `rect`: where a light label's glyphs
// lie. Empty (at the rectangle's corner) when there are none.
inline ui::Rect BrightBoundsIn(const render::Pixels& pixels, const ui::Rect& rect) {
    glm::vec2 lo(rect.Max()), hi(rect.min);
    for (int y = static_cast<int>(rect.min.y); y < static_cast<int>(rect.Max().y); ++y)
        for (int x = static_cast<int>(rect.min.x); x < static_cast<int>(rect.Max().x); ++x)
            if (x >= 0 && y >= 0 && x < pixels.size.x && y < pixels.size.y &&
                Luminance(ColorAt(pixels, {x, y})) > 0.9f) {
                lo = glm::min(lo, glm::vec2(x, y));
                hi = glm::max(hi, glm::vec2(x + 1, y + 1));
            }
    if (hi.x <= lo.x) return {rect.min, glm::vec2(0.0f)};
    return {lo, hi - lo};
}

// The share of pixels that differ clearly between two pictures of one size.
inline float ChangedShare(const render::Pixels& a, const render::Pixels& b) {
    if (a.size != b.size || a.rgba.empty()) return 0.0f;
    size_t changed = 0;
    for (size_t i = 0; i < a.rgba.size(); i += 4) {
        const int d = std::abs(a.rgba[i] - b.rgba[i]) + std::abs(a.rgba[i + 1] - b.rgba[i + 1]) +
                      std::abs(a.rgba[i + 2] - b.rgba[i + 2]);
        if (d > 40) ++changed;
    }
    return static_cast<float>(changed) / static_cast<float>(a.rgba.size() / 4);
}
