#pragma once

#include <filesystem>
#include <glm/vec3.hpp>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "platform/render/Mesh.h"
#include "platform/storage/Result.h"

struct CourseLayout;

// A course piece made in a modelling tool and saved as a Wavefront OBJ file beside the content.
// It is drawn in the piece's own frame (see CourseLayout.h): its entry on the origin, running
// along +z, +y up. Its objects (or groups) are told apart by their names:
//   "exit..."        where the course goes on: the middle of the object's bounding box across,
//                    and its bottom, the running surface. Required.
//   "checkpoint..."  a gate: the object's bounding box becomes a checkpoint trigger. The gates
//                    count in the order of their names, numbers by their value ("checkpoint2"
//                    before "checkpoint10").
//   "lava..."        a lava trigger over the object's bounding box.
//   "finish..."      the finish line, a solid box over the object's bounding box; required when
//                    the piece ends its segment, and unused otherwise.
//   "end..."         the segment's end wall, a solid box shown with the finish line.
//   anything else    the solid surface the balls roll on, drawn as it is.
// Volumes are boxes aligned with the piece's axes, at least 0.2 thick on every axis. Every
// vertex lies within 200 of the entry on each axis, the surface reaches the entry and the exit
// (within half a ball), and the exit lies below the entry: the course runs downhill through it.
struct ObjPiece {
    struct Volume {
        std::string name;
        glm::vec3 centre{0.0f};
        glm::vec3 halfExtents{0.1f};
    };

    engine::MeshRef surface;
    std::vector<Volume> checkPoints;
    std::vector<Volume> lava;
    std::optional<Volume> finish;
    std::optional<Volume> end;
    glm::vec3 exit{0.0f};
};

// The pieces a course uses, by the file name its pieces give ("pieces/bowl.obj"). A file used
// twice is read once and its mesh shared.
using ObjPieces = std::map<std::string, ObjPiece>;

// Reads one piece from OBJ text; `fileName` names it in the error line.
[[nodiscard]] storage::Result<ObjPiece> ReadObjPiece(const std::string& text,
                                                     const std::string& fileName);

// Reads every OBJ file the course's mesh pieces name, from `contentFolder`, and checks that a
// mesh piece that ends its segment has its finish line. `courseFile` names the course in errors.
[[nodiscard]] storage::Result<ObjPieces> LoadObjPieces(const CourseLayout& course,
                                                       const std::filesystem::path& contentFolder,
                                                       const std::string& courseFile);
