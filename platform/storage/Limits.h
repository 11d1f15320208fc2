#pragma once

#include <cstddef>

namespace storage {

// The longest saved text the game reads. The game's own saves are a few kilobytes; a text
// past this is damaged or not the game's, and reading it whole could use up the memory.
inline constexpr std::size_t kMaxTextBytes = 16 * 1024 * 1024;

}  // namespace storage
