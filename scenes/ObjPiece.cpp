/*
 * Reads OBJ text into course pieces and loads the pieces that a course layout names. ReadObjPiece
 * sorts the objects of a file by the start of their names: some become box volumes or the exit
 * point, and the faces of the rest form one surface mesh. LoadObjPieces walks the segments, reads
 * each mesh file once and keeps the result in a map under its file name. Failures come back as
 * error results, and the first one ends the load.
 */
#include "scenes/ObjPiece.h"

#include <tiny_obj_loader.h>

#include <algorithm>
#include <cctype>
#include <glm/geometric.hpp>
#include <limits>
#include <memory>

#include "scenes/ContentFile.h"
#include "scenes/CourseLayout.h"

namespace {

constexpr float kMinHalfThickness = 0.1f;

// The library's messages may run over several lines; an error is one line.
std::string OneLine(std::string text) {
    // Line breaks turn into spaces and the trailing ones are dropped, so "a\nb\n" becomes "a b".
    std::replace(text.begin(), text.end(), '\n', ' ');
    while (!text.empty() && text.back() == ' ') text.pop_back();
    return text;
}

// Only the name is lowered, so the prefix must be given in lower case: "Exit_1" starts with
// "exit". The size test comes first, because the comparison reads as many characters of the name
// as the prefix has.
bool StartsWith(const std::string& name, std::string_view prefix) {
    return name.size() >= prefix.size() &&
           std::equal(prefix.begin(), prefix.end(), name.begin(), [](char a, char b) {
               return a == std::tolower(static_cast<unsigned char>(b));
           });
}

// Name order with runs of digits compared by their value.
bool NaturalLess(const std::string& a, const std::string& b) {
    size_t i = 0, j = 0;
    while (i < a.size() && j < b.size()) {
        if (std::isdigit(static_cast<unsigned char>(a[i])) &&
            std::isdigit(static_cast<unsigned char>(b[j]))) {
            size_t ei = i, ej = j;
            while (ei < a.size() && std::isdigit(static_cast<unsigned char>(a[ei]))) ++ei;
            while (ej < b.size() && std::isdigit(static_cast<unsigned char>(b[ej]))) ++ej;
            const std::string_view da = std::string_view(a).substr(i, ei - i);
            const std::string_view db = std::string_view(b).substr(j, ej - j);
            // Leading zeros do not count. A run of zeros alone finds no other digit, and the
            // minimum then cuts it down to an empty view.
            const auto ta = da.substr(std::min(da.find_first_not_of('0'), da.size()));
            const auto tb = db.substr(std::min(db.find_first_not_of('0'), db.size()));
            // Without leading zeros the longer run is the larger number, so "checkpoint2" comes
            // before "checkpoint10". Runs of equal length compare as text, and no run is converted
            // to an integer, so long ones cannot overflow.
            if (ta.size() != tb.size()) return ta.size() < tb.size();
            if (ta != tb) return ta < tb;
            i = ei;
            j = ej;
        } else {
            if (a[i] != b[j]) return a[i] < b[j];
            ++i;
            ++j;
        }
    }
    // One name has run out, and the one with less left goes first: "lava" before "lava1". "lava1"
    // and "lava01" both end here with nothing left and count as equal.
    return a.size() - i < b.size() - j;
}

struct Box {
    // Starts inside out, so the first point sets both corners. A box without points stays inside
    // out and must not be used.
    glm::vec3 min{std::numeric_limits<float>::max()};
    glm::vec3 max{std::numeric_limits<float>::lowest()};

    void Add(const glm::vec3& p) {
        min = glm::min(min, p);
        max = glm::max(max, p);
    }
    // Gives the centre and the half sizes, with a floor for flat objects: a plane of 4 by 0 by 2
    // becomes 2, 0.1 and 1.
    [[nodiscard]] ObjPiece::Volume Volume(const std::string& name) const {
        return {name, (min + max) / 2.0f,
                glm::max((max - min) / 2.0f, glm::vec3(kMinHalfThickness))};
    }
};

// The coordinates lie in one flat array, so vertex 2 takes entries 6, 7 and 8. The index is not
// checked here; ReadObjPiece does that first.
glm::vec3 Corner(const tinyobj::attrib_t& attrib, int index) {
    const size_t at = static_cast<size_t>(index) * 3;
    return {attrib.vertices[at], attrib.vertices[at + 1], attrib.vertices[at + 2]};
}

}  // namespace

storage::Result<ObjPiece> ReadObjPiece(const std::string& text, const std::string& fileName) {
    tinyobj::ObjReaderConfig config;
    // The surface loop below takes three indices as one face and depends on this.
    config.triangulate = true;
    config.vertex_color = false;
    tinyobj::ObjReader reader;
    if (!reader.ParseFromString(text, "", config))
        return storage::Error{fileName + ": does not read: " + OneLine(reader.Error())};
    const tinyobj::attrib_t& attrib = reader.GetAttrib();
    const size_t vertexCount = attrib.vertices.size() / 3;
    const size_t normalCount = attrib.normals.size() / 3;

    ObjPiece piece;
    auto surface = std::make_shared<engine::Mesh>();
    surface->name = fileName;
    // Optional, so that a file without an exit can be told apart at the end.
    std::optional<Box> exit;
    for (const tinyobj::shape_t& shape : reader.GetShapes()) {
        const tinyobj::mesh_t& mesh = shape.mesh;
        Box box;
        for (const tinyobj::index_t& index : mesh.indices) {
            // Checks every index of the object before its corners are read again for the surface.
            // OBJ files count from 1, hence the added 1 in the message: index 7 with 7 vertices
            // reads "vertex 8 of 7".
            if (index.vertex_index < 0 || static_cast<size_t>(index.vertex_index) >= vertexCount)
                return storage::Error{
                    fileName + ": object \"" + shape.name + "\": a face names vertex " +
                    std::to_string(index.vertex_index + 1) + " of " + std::to_string(vertexCount)};
            box.Add(Corner(attrib, index.vertex_index));
        }
        // An object without faces has an inside-out box, so it must not become a volume.
        if (mesh.indices.empty()) continue;
        const std::string& name = shape.name;
        // Checkpoints and lava add up, while a repeated exit, finish or end replaces the one
        // before it.
        if (StartsWith(name, "exit")) {
            exit = box;
        } else if (StartsWith(name, "checkpoint")) {
            piece.checkPoints.push_back(box.Volume(name));
        } else if (StartsWith(name, "lava")) {
            piece.lava.push_back(box.Volume(name));
        } else if (StartsWith(name, "finish")) {
            piece.finish = box.Volume(name);
        } else if (StartsWith(name, "end")) {
            piece.end = box.Volume(name);
        } else {
            // Triangulated: every three indices are one face.
            for (size_t i = 0; i + 2 < mesh.indices.size(); i += 3) {
                const tinyobj::index_t* corners = &mesh.indices[i];
                glm::vec3 p[3];
                for (int c = 0; c < 3; ++c) p[c] = Corner(attrib, corners[c].vertex_index);
                // Its length is twice the area of the face, which serves for the zero test and for
                // scaling the face normal to length 1.
                const glm::vec3 cross = glm::cross(p[1] - p[0], p[2] - p[0]);
                const float area = glm::length(cross);
                if (area <= 0.0f) continue;  // a degenerate face touches nothing
                for (int c = 0; c < 3; ++c) {
                    glm::vec3 normal = cross / area;
                    const int n = corners[c].normal_index;
                    // The file's own normal is used only if its index is in range and it has a
                    // length; otherwise the corner keeps the face normal.
                    if (n >= 0 && static_cast<size_t>(n) < normalCount) {
                        const glm::vec3 given(attrib.normals[3 * n], attrib.normals[3 * n + 1],
                                              attrib.normals[3 * n + 2]);
                        if (glm::length(given) > 0.0f) normal = glm::normalize(given);
                    }
                    // Taken before the position is added, so it points at the new corner. Faces
                    // share no corners, which lets each keep its own normals.
                    surface->indices.push_back(static_cast<uint32_t>(surface->positions.size()));
                    surface->positions.push_back(p[c]);
                    surface->normals.push_back(normal);
                }
            }
        }
    }
    if (surface->indices.empty())
        return storage::Error{fileName + ": has no surface to roll on: every face is a volume"};
    if (!exit)
        return storage::Error{fileName +
                              ": has no object named \"exit\" to show where the course goes on"};
    // The middle of the box in x and z at its lowest y: a box from (0, 0, 0) to (2, 4, 6) gives
    // (1, 0, 3).
    piece.exit = glm::vec3((exit->min.x + exit->max.x) / 2.0f, exit->min.y,
                           (exit->min.z + exit->max.z) / 2.0f);
    // The objects may stand in the file in any order, so the numbers in their names decide the
    // order of the checkpoints.
    std::sort(piece.checkPoints.begin(), piece.checkPoints.end(),
              [](const ObjPiece::Volume& a, const ObjPiece::Volume& b) {
                  return NaturalLess(a.name, b.name);
              });
    piece.surface = std::move(surface);
    return piece;
}

storage::Result<ObjPieces> LoadObjPieces(const CourseLayout& course,
                                         const std::filesystem::path& contentFolder,
                                         const std::string& courseFile) {
    ObjPieces pieces;
    for (size_t s = 0; s < course.segments.size(); ++s) {
        const std::vector<PieceLayout>& chain = course.segments[s].pieces;
        for (size_t p = 0; p < chain.size(); ++p) {
            const PieceLayout& layout = chain[p];
            if (PieceKindNamed(layout.kind) != PieceKind::Mesh) continue;
            // A file used by several pieces is read and parsed only the first time.
            auto found = pieces.find(layout.file);
            if (found == pieces.end()) {
                const storage::Result<std::string> text =
                    content::ReadText(contentFolder, layout.file);
                if (!text) {
                    return storage::Error{courseFile + ": segments[" + std::to_string(s) +
                                          "].pieces[" + std::to_string(p) +
                                          "].file: " + text.ErrorMessage()};
                }
                storage::Result<ObjPiece> piece =
                    ReadObjPiece(*text, content::ShownPath(contentFolder, layout.file));
                // Passed on without the course position, because these messages already start with
                // the file's path.
                if (!piece) return storage::Error{piece.ErrorMessage()};
                found = pieces.emplace(layout.file, std::move(*piece)).first;
            }
            // Checked on every use, outside the loading branch: a file first met in the middle of
            // one segment may end another, and only there does it need a finish.
            if (p + 1 == chain.size() && !found->second.finish) {
                return storage::Error{courseFile + ": segments[" + std::to_string(s) + "].pieces[" +
                                      std::to_string(p) + "].file: " + layout.file +
                                      " has no object named \"finish\", which a piece that "
                                      "ends its segment needs"};
            }
        }
    }
    return pieces;
}
