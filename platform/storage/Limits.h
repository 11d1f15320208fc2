#pragma once

#include <cstddef>

namespace storage {

// The longest saved or authored text the game reads. A save is about a kilobyte and a content
// file a few; a megabyte leaves room for far more, and bounds what a damaged or hostile text
// can cost: the parse tree of the worst text this long takes a few tens of megabytes, and
// reading it whole never runs the game out of memory.
inline constexpr std::size_t kMaxTextBytes = std::size_t{1} << 20;

}  // namespace storage
