#pragma once

#include <filesystem>
#include <string>

#include "contentreader/CourseLayout.h"
#include "contentreader/ObjPiece.h"
#include "platform/storage/Result.h"

// A level's course as it comes out of the content folder, read and checked: ready for
// BuildCourse.
struct LoadedCourse {
    CourseLayout layout;
    ObjPieces pieces;
};

// Reads the course file `file` of `contentFolder` ("levels/Level1.json") and the OBJ pieces it
// names, and checks them against the rules of the format and of the game, and the course they
// make for running into itself. A file that is
// missing, does not parse or breaks a rule gives one line naming the file, the member and the
// fault.
[[nodiscard]] storage::Result<LoadedCourse> LoadCourse(const std::filesystem::path& contentFolder,
                                                       const std::string& file,
                                                       const CourseRules& rules);
