#pragma once

#include "contentreader/GameContent.h"

// The tests' content set (tests/content), read once per test program; each call returns a
// fresh copy that a test may change before it builds its game.
[[nodiscard]] GameContent TestContent();

// The content the game ships with (content/), read the same way.
[[nodiscard]] GameContent ShippedGameContent();
