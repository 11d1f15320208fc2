/*
 * Works out each confetti piece afresh for the requested moment and keeps nothing between calls.
 * The piece's number and the seed start a small random sequence, whose draws give launch velocity,
 * tumble axis, spin and colour; the piece is then appended in world space.
 */
#include "platform/render/gl/ConfettiBurst.h"

#include <cmath>
#include <glm/geometric.hpp>
#include <glm/gtc/quaternion.hpp>

#include "platform/core/BitMix.h"

namespace render {

namespace {

constexpr int kPieces = 180;
constexpr float kGravity = 7.0f;
constexpr float kDrag = 1.4f;
constexpr float kPieceSize = 0.16f;

constexpr glm::vec3 kPalette[] = {
    {0.98f, 0.26f, 0.32f}, {1.0f, 0.78f, 0.16f},  {0.22f, 0.78f, 0.42f},
    {0.24f, 0.56f, 1.0f},  {0.74f, 0.38f, 0.96f}, {1.0f, 0.5f, 0.16f},
};

// A few well-mixed bits per piece from its number and the burst's seed.
float Unit(uint32_t& state) {
    // Steps the caller's state on, so adding or removing a call shifts every later draw of that
    // piece. The 24 bits kept fit a float exactly, so the result stays below 1.
    state = engine::MixBits(state + 0x9e3779b9U);
    return static_cast<float>(state >> 8) / static_cast<float>(1u << 24);
}

}  // namespace

void AppendConfetti(const glm::vec3& origin, float elapsed, uint32_t seed,
                    std::vector<ParticleVertex>& out) {
    if (elapsed < 0.0f) return;
    for (int i = 0; i < kPieces; ++i) {
        // Seeds lie 7919 apart, more than the 180 pieces, so bursts with neighbouring seeds start
        // from different numbers.
        uint32_t state = engine::MixBits(seed * 7919u + static_cast<uint32_t>(i));
        const float angle = Unit(state) * 6.2831853f;
        const float outSpeed = 1.5f + Unit(state) * 4.0f;
        const glm::vec3 velocity(std::cos(angle) * outSpeed, 4.0f + Unit(state) * 5.0f,
                                 std::sin(angle) * outSpeed);
        // Motion under gravity with linear drag, solved in closed form.
        const float fade = (1.0f - std::exp(-kDrag * elapsed)) / kDrag;
        // The term fade levels off at 1 / 1.4, about 0.71, so sideways motion dies out and the
        // fall settles to 7 / 1.4 = 5 units a second.
        const float fall = kGravity / kDrag * (elapsed - fade);
        const glm::vec3 centre = origin + velocity * fade - glm::vec3(0.0f, fall, 0.0f);

        const glm::vec3 axis =
            glm::normalize(glm::vec3(Unit(state) - 0.5f, Unit(state) - 0.5f, Unit(state) - 0.5f) +
                           glm::vec3(0.0f, 0.0f, 0.01f));
        const float spin = (2.0f + Unit(state) * 8.0f) * elapsed + Unit(state) * 6.28f;
        const glm::quat tumble = glm::angleAxis(spin, axis);
        const glm::vec3 u = tumble * glm::vec3(kPieceSize, 0.0f, 0.0f);
        const glm::vec3 v = tumble * glm::vec3(0.0f, kPieceSize * 0.6f, 0.0f);
        const glm::vec3 color = kPalette[engine::MixBits(state) % std::size(kPalette)];

        const glm::vec3 corners[4] = {centre - u - v, centre + u - v, centre + u + v,
                                      centre - u + v};
        for (int k : {0, 1, 2, 0, 2, 3}) out.push_back({corners[k], color});
    }
}

}  // namespace render
