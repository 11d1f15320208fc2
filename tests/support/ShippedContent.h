#pragma once

#include <filesystem>
#include <vector>

// The shipped content folder, read from the source tree.
inline std::filesystem::path ShippedContent() { return BALLRACE_CONTENT_DIR; }

// The unlock data of the shipped game: tracks 1 to 5, in this order; and its roster of 8 balls.
inline const std::vector<int> kShippedTracks{1, 2, 3, 4, 5};
inline constexpr int kRosterSize = 8;
