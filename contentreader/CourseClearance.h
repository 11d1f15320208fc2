#pragma once

#include <optional>
#include <string>
#include <vector>

#include "platform/storage/Result.h"
#include "scenes/CoursePlan.h"

// Whether the course keeps clear of itself: a ball anywhere on its floors, resting or in a small
// bounce, touches no piece but its own and its two neighbours in the chain. A piece that runs
// into another is a wall across the way or a ceiling over it, where the balls of a race can
// stay for ever. The first piece that does not keeps clear is named in one line: "Level1.json:
// segments[2].pieces[1]: runs into segments[0].pieces[4] ...".
[[nodiscard]] storage::Result<void> CheckCourseKeepsClear(const std::vector<PlannedPiece>& plan,
                                                          const std::string& fileName);
