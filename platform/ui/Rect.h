#pragma once

#include <algorithm>
#include <glm/vec2.hpp>

namespace ui {

// An axis-aligned rectangle: its lowest corner and its size. The same type serves canvas units
// (y grows upwards) and screen pixels (y grows downwards from the top-left corner).
struct Rect {
    glm::vec2 min{0.0f};
    glm::vec2 size{0.0f};

    [[nodiscard]] glm::vec2 Max() const { return min + size; }
    [[nodiscard]] glm::vec2 Centre() const { return min + size * 0.5f; }
    [[nodiscard]] float Width() const { return size.x; }
    [[nodiscard]] float Height() const { return size.y; }
    // Edges count as inside, so a click on the seam between two touching buttons hits one.
    [[nodiscard]] bool Contains(glm::vec2 point) const {
        return point.x >= min.x && point.y >= min.y && point.x <= min.x + size.x &&
               point.y <= min.y + size.y;
    }

    // The part both cover; empty (zero size) when they do not meet.
    [[nodiscard]] Rect Intersect(const Rect& other) const {
        const glm::vec2 lo{std::max(min.x, other.min.x), std::max(min.y, other.min.y)};
        const glm::vec2 hi{std::min(Max().x, other.Max().x), std::min(Max().y, other.Max().y)};
        return {lo, glm::vec2{std::max(hi.x - lo.x, 0.0f), std::max(hi.y - lo.y, 0.0f)}};
    }

    // The rectangle spanned by two opposite corners, in either order.
    [[nodiscard]] static Rect FromCorners(glm::vec2 a, glm::vec2 b) {
        const glm::vec2 lo{std::min(a.x, b.x), std::min(a.y, b.y)};
        const glm::vec2 hi{std::max(a.x, b.x), std::max(a.y, b.y)};
        return {lo, hi - lo};
    }

    friend bool operator==(const Rect&, const Rect&) = default;
};

}  // namespace ui
