#pragma once

#include <span>

// The game's icon as a PNG file's bytes, built into the executable so that its window carries
// the icon wherever the game runs from: the 128-pixel picture of the desktop's icons.
[[nodiscard]] std::span<const unsigned char> GameIconPng();
