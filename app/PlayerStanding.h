#pragma once

#include <cstdint>
#include <optional>

namespace engine {
class Engine;
}

// Where the player stands: the money and the rank on the ranking board.
struct PlayerStanding {
    int32_t money = 0;
    int32_t rank = 0;
};

// Read from the open scene's flow controller, which holds the money holder and the rank; empty
// when the scene has none.
[[nodiscard]] std::optional<PlayerStanding> ReadPlayerStanding(engine::Engine& engine);
