#pragma once

#include <string_view>

// The game's version, as the build names it: major.minor.patch.
[[nodiscard]] std::string_view GameVersion();
