#pragma once

#include <cstdint>
#include <string>

// The game's sound effects, by name.
enum class Audio : int32_t {
    Pop = 0,
    Win = 1,
    Lose = 2,
    IncrementalUpgrade = 3,
    Clicked = 4,
    Negative = 5,
};

// The member's name ("Negative"); a value outside the enumeration gives its number.
std::string AudioName(Audio sound);
