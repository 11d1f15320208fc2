#pragma once

#include <sys/types.h>

#include <string>

namespace storage {

// What a path is, for a line that says why the game will not use it: "a folder", "a FIFO".
[[nodiscard]] std::string KindOf(mode_t mode);

}  // namespace storage
