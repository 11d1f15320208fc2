#pragma once

#include <cstdint>
#include <string>

#include "platform/core/Ref.h"
#include "platform/core/SceneObject.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"

// One tile of the ranking board: a bot's place, or the player's own.
struct Tiles {
    engine::Ref<engine::SceneObject> tile;
    // The rank the tile shows; 1 is the best.
    int32_t orderValue = 0;
    engine::Ref<ui::Text> order;
    // The bot's first name; the player's tile keeps the name its scene gave it.
    engine::Ref<ui::Text> name;
    // Set when the board first places the tile. A tile it never placed stays out of every
    // climb, so the board knows it by this being empty.
    engine::Ref<ui::RectTransform> tileRect;
};

// What a tile shows for a rank: "#1500".
inline std::string RankLabel(int32_t rank) {
    std::string label = std::to_string(rank);
    // Put in front rather than concatenated: GCC 12 warns falsely about the concatenation.
    label.insert(label.begin(), '#');
    return label;
}
