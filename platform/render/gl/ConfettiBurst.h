#pragma once

#include <cstdint>
#include <glm/vec3.hpp>
#include <vector>

namespace render {

struct ParticleVertex {
    glm::vec3 position;
    glm::vec3 color;
};

// The confetti of one burst at `elapsed` seconds after it started from `origin`: small paper
// squares thrown up and out, tumbling as they fall. A pure function of its arguments, so a
// burst looks the same however the frames fall; `seed` tells bursts apart. Appends two
// triangles per piece.
void AppendConfetti(const glm::vec3& origin, float elapsed, uint32_t seed,
                    std::vector<ParticleVertex>& out);

}  // namespace render
