/*
 * Turns OBJ text into course pieces and refuses any that would not fit the course. LoadObjPieces
 * walks a course layout in order, carrying the running width from piece to piece, and hands each
 * mesh file's text to ReadObjPiece once. There the vertices are checked first, then the objects
 * are sorted by name into surface, volumes and exit, and then the joins are tested against that
 * surface. Back in the loader, the checks that depend on where a piece stands run for every use of
 * it. The first failure ends the work with a one-line error.
 */
#include "contentreader/ObjPiece.h"

#include <tiny_obj_loader.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <glm/geometric.hpp>
#include <glm/vector_relational.hpp>
#include <limits>
#include <memory>
#include <utility>

#include "contentreader/ContentFile.h"
#include "contentreader/CourseLayout.h"
#include "platform/core/Numbers.h"
#include "race/BallSize.h"
#include "scenes/CourseGeometry.h"

namespace {

// Least half extent of a volume on each axis. A checkpoint drawn as a flat sheet at z = 5 thus
// becomes a box from 4.9 to 5.1 instead of one with no depth.
constexpr float kMinHalfThickness = 0.1f;
// A piece reaches no further from its entry than the longest built piece, and a coordinate
// past that (1e30, say) would put the lava floor and the camera out of every race's reach.
constexpr float kMostReach = 200.0f;
// How far the surface may lie from the piece's entry and from its exit: the pieces before and
// after it join it there, and a ball steps across.
constexpr float kJoinGap = kBallRadius;

// The library's messages may run over several lines; an error is one line.
std::string OneLine(std::string text) {
    // A message that ends in a newline ends in a space after this, which the loop below trims:
    // "a\nb\n" becomes "a b".
    std::replace(text.begin(), text.end(), '\n', ' ');
    while (!text.empty() && text.back() == ' ') text.pop_back();
    return text;
}

// Only the letters of the name are lowered, so the prefix must be passed in lower case. "Exit_01"
// matches "exit", and so does any longer word that begins with it.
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
            // Each run keeps its own end, since runs of equal value can differ in length, as "01"
            // and "1" do.
            size_t ei = i, ej = j;
            while (ei < a.size() && std::isdigit(static_cast<unsigned char>(a[ei]))) ++ei;
            while (ej < b.size() && std::isdigit(static_cast<unsigned char>(b[ej]))) ++ej;
            const std::string_view da = std::string_view(a).substr(i, ei - i);
            const std::string_view db = std::string_view(b).substr(j, ej - j);
            // Leading zeros are dropped so that only the value counts: "007" becomes "7". In a run
            // of zeros alone the search finds nothing, and the min turns that into an empty view
            // instead of a start past the end.
            const auto ta = da.substr(std::min(da.find_first_not_of('0'), da.size()));
            const auto tb = db.substr(std::min(db.find_first_not_of('0'), db.size()));
            // Without leading zeros the longer run is the larger number, and runs of equal length
            // compare as text. No run is converted to an integer, so a very long one cannot
            // overflow. "checkpoint2" comes before "checkpoint10" because 1 digit is fewer than 2.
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
    // One name has run out here, and the one with less left goes first: "lava" before "lava1".
    // Names such as "a1" and "a01" tie, so neither is less.
    return a.size() - i < b.size() - j;
}

// Starts inside out, so the first point added sets both corners. A box that never got a point
// stays inside out and must not be turned into a volume.
struct Box {
    glm::vec3 min{std::numeric_limits<float>::max()};
    glm::vec3 max{std::numeric_limits<float>::lowest()};

    void Add(const glm::vec3& p) {
        min = glm::min(min, p);
        max = glm::max(max, p);
    }
    [[nodiscard]] ObjPiece::Volume Volume(const std::string& name) const {
        return {name, (min + max) / 2.0f,
                glm::max((max - min) / 2.0f, glm::vec3(kMinHalfThickness))};
    }
};

std::string Text(float value) { return engine::FloatText(value); }
std::string Text(const glm::vec3& p) {
    return "(" + Text(p.x) + ", " + Text(p.y) + ", " + Text(p.z) + ")";
}

// The first corner of the piece's surface or volumes that lies more than `margin` outside the
// box between its entry and its exit: a spike out there can hold the balls, and a finish line
// out there is out of their reach.
std::optional<glm::vec3> FarthestOut(const ObjPiece& piece, float margin) {
    // The entry is the origin, so the allowed box spans 0 to the exit on each axis, widened by the
    // margin. With an exit at (0, -4, 20) and a margin of 3, x may run from -3 to 3, y from -7 to
    // 3 and z from -3 to 23.
    const glm::vec3 low = glm::min(glm::vec3(0.0f), piece.exit) - glm::vec3(margin);
    const glm::vec3 high = glm::max(glm::vec3(0.0f), piece.exit) + glm::vec3(margin);
    const auto outside = [&](const glm::vec3& p) {
        return glm::any(glm::lessThan(p, low)) || glm::any(glm::greaterThan(p, high));
    };
    // Reads through piece.surface, so the piece must already have been given its surface.
    for (const glm::vec3& p : piece.surface->positions)
        if (outside(p)) return p;
    std::vector<ObjPiece::Volume> volumes = piece.checkPoints;
    volumes.insert(volumes.end(), piece.lava.begin(), piece.lava.end());
    for (const auto& volume : {piece.finish, piece.end})
        if (volume) volumes.push_back(*volume);
    // Two opposite corners are enough: the volumes and the allowed box are both aligned to the
    // axes, so a volume that sticks out does so at its lowest or its highest corner.
    for (const ObjPiece::Volume& volume : volumes)
        for (const glm::vec3& corner :
             {volume.centre - volume.halfExtents, volume.centre + volume.halfExtents})
            if (outside(corner)) return corner;
    return std::nullopt;
}

// Tries every triangle and keeps the shortest distance. A surface without triangles gives
// infinity, which fails any limit on the gap.
float DistanceToSurface(const engine::Mesh& surface, const glm::vec3& point) {
    float nearest = std::numeric_limits<float>::infinity();
    for (size_t i = 0; i + 2 < surface.indices.size(); i += 3) {
        const glm::vec3 on = NearestOnTriangle(point, surface.positions[surface.indices[i]],
                                               surface.positions[surface.indices[i + 1]],
                                               surface.positions[surface.indices[i + 2]]);
        nearest = std::min(nearest, glm::distance(point, on));
    }
    return nearest;
}

// Does not check the index. Faces must have passed BoxOf before their corners are fetched here.
glm::vec3 Corner(const tinyobj::attrib_t& attrib, int index) {
    const size_t at = static_cast<size_t>(index) * 3;
    return {attrib.vertices[at], attrib.vertices[at + 1], attrib.vertices[at + 2]};
}

// Every vertex within the piece's reach, and every normal a number.
storage::Result<void> CheckVertices(const tinyobj::attrib_t& attrib, const std::string& fileName) {
    const size_t vertexCount = attrib.vertices.size() / 3;
    for (size_t v = 0; v < vertexCount; ++v) {
        const glm::vec3 p = Corner(attrib, static_cast<int>(v));
        // Written as a negated "all within", because a comparison with NaN is false: a coordinate
        // that is no number is refused along with one that is too large. The message adds 1 since
        // OBJ files count vertices from 1.
        if (!(glm::all(glm::lessThanEqual(glm::abs(p), glm::vec3(kMostReach)))))
            return storage::Error{fileName + ": vertex " + std::to_string(v + 1) +
                                  ": must lie within " + Text(kMostReach) +
                                  " of the piece's entry on every axis, is at " + Text(p)};
    }
    for (float n : attrib.normals)
        if (!std::isfinite(n)) return storage::Error{fileName + ": a normal is no number"};
    return {};
}

// The box around an object's faces, once every face names a vertex the file has.
storage::Result<Box> BoxOf(const tinyobj::shape_t& shape, const tinyobj::attrib_t& attrib,
                           const std::string& fileName) {
    const size_t vertexCount = attrib.vertices.size() / 3;
    Box box;
    for (const tinyobj::index_t& index : shape.mesh.indices) {
        // The sign is tested before the cast, which would turn a negative index into a huge
        // unsigned one.
        if (index.vertex_index < 0 || static_cast<size_t>(index.vertex_index) >= vertexCount)
            return storage::Error{
                fileName + ": object \"" + shape.name + "\": a face names vertex " +
                std::to_string(index.vertex_index + 1) + " of " + std::to_string(vertexCount)};
        box.Add(Corner(attrib, index.vertex_index));
    }
    return box;
}

// An object's faces as part of the surface the balls roll on, each corner with the file's
// normal, or the face's own where the file gives none. A degenerate face touches nothing.
void AddToSurface(const tinyobj::mesh_t& mesh, const tinyobj::attrib_t& attrib,
                  engine::Mesh& surface) {
    const size_t normalCount = attrib.normals.size() / 3;
    // Triangulated: every three indices are one face.
    for (size_t i = 0; i + 2 < mesh.indices.size(); i += 3) {
        const tinyobj::index_t* corners = &mesh.indices[i];
        glm::vec3 p[3];
        for (int c = 0; c < 3; ++c) p[c] = Corner(attrib, corners[c].vertex_index);
        // The length of this cross product is twice the triangle's area. It serves as the test for
        // a degenerate face and as the divisor that makes the face normal a unit vector.
        const glm::vec3 cross = glm::cross(p[1] - p[0], p[2] - p[0]);
        const float area = glm::length(cross);
        // Dividing by a zero length would put NaN into the normals.
        if (area <= 0.0f) continue;
        for (int c = 0; c < 3; ++c) {
            glm::vec3 normal = cross / area;
            const int n = corners[c].normal_index;
            if (n >= 0 && static_cast<size_t>(n) < normalCount) {
                const glm::vec3 given(attrib.normals[3 * n], attrib.normals[3 * n + 1],
                                      attrib.normals[3 * n + 2]);
                // A given normal of zero length cannot be normalised, so the corner keeps the
                // face's own.
                if (glm::length(given) > 0.0f) normal = glm::normalize(given);
            }
            // The index is taken before the position is added, so it points at the corner about to
            // be stored. Corners are not shared between faces: two triangles give six positions,
            // six normals and six indices.
            surface.indices.push_back(static_cast<uint32_t>(surface.positions.size()));
            surface.positions.push_back(p[c]);
            surface.normals.push_back(normal);
        }
    }
}

// Each object by its name: the exit, a volume, or surface.
storage::Result<void> SortObjects(const tinyobj::ObjReader& reader, const std::string& fileName,
                                  ObjPiece& piece, engine::Mesh& surface,
                                  std::optional<Box>& exit) {
    // None of the name prefixes begins another, so the order of the tests does not matter.
    // Checkpoints and lava add up, while a later exit, finish or end object replaces an earlier
    // one.
    for (const tinyobj::shape_t& shape : reader.GetShapes()) {
        const storage::Result<Box> box = BoxOf(shape, reader.GetAttrib(), fileName);
        if (!box) return storage::Error{box.ErrorMessage()};
        // An object without faces has an inverted box, which must not become an exit or a volume.
        if (shape.mesh.indices.empty()) continue;
        const std::string& name = shape.name;
        if (StartsWith(name, "exit")) {
            exit = *box;
        } else if (StartsWith(name, "checkpoint")) {
            piece.checkPoints.push_back(box->Volume(name));
        } else if (StartsWith(name, "lava")) {
            piece.lava.push_back(box->Volume(name));
        } else if (StartsWith(name, "finish")) {
            piece.finish = box->Volume(name);
        } else if (StartsWith(name, "end")) {
            piece.end = box->Volume(name);
        } else {
            AddToSurface(shape.mesh, reader.GetAttrib(), surface);
        }
    }
    if (surface.indices.empty())
        return storage::Error{fileName + ": has no surface to roll on: every face is a volume"};
    // The caller dereferences the exit without a test of its own and relies on this error.
    if (!exit)
        return storage::Error{fileName +
                              ": has no object named \"exit\" to show where the course goes on"};
    return {};
}

// The course runs downhill through the piece, and its surface meets the pieces before and
// after it.
storage::Result<void> CheckJoins(const ObjPiece& piece, const engine::Mesh& surface,
                                 const std::string& fileName) {
    // An exit level with the entry is refused too.
    if (!(piece.exit.y < 0.0f))
        return storage::Error{fileName + ": its exit at " + Text(piece.exit) +
                              " must lie below its entry, (0, 0, 0): the course runs downhill"};
    for (const auto& [end, where] :
         {std::pair{glm::vec3(0.0f), "entry"}, std::pair{piece.exit, "exit"}}) {
        const float gap = DistanceToSurface(surface, end);
        // The raw distance is compared; rounding to two decimals is for the message alone.
        if (gap > kJoinGap)
            return storage::Error{fileName + ": its surface does not reach its " + where + " at " +
                                  Text(end) + ": the nearest of it is " +
                                  Text(std::round(gap * 100.0f) / 100.0f) + " away"};
    }
    return {};
}

}  // namespace

storage::Result<ObjPiece> ReadObjPiece(const std::string& text, const std::string& fileName) {
    tinyobj::ObjReaderConfig config;
    // AddToSurface and DistanceToSurface step through the indices in threes, so polygons with more
    // corners have to be split here.
    config.triangulate = true;
    config.vertex_color = false;
    tinyobj::ObjReader reader;
    if (!reader.ParseFromString(text, "", config))
        return storage::Error{fileName + ": does not read: " + OneLine(reader.Error())};
    // Comes before any box is built, so the exit and the volumes rest on finite, bounded
    // coordinates.
    if (storage::Result<void> vertices = CheckVertices(reader.GetAttrib(), fileName); !vertices)
        return storage::Error{vertices.ErrorMessage()};

    ObjPiece piece;
    auto surface = std::make_shared<engine::Mesh>();
    surface->name = fileName;
    std::optional<Box> exit;
    if (storage::Result<void> sorted = SortObjects(reader, fileName, piece, *surface, exit);
        !sorted)
        return storage::Error{sorted.ErrorMessage()};
    // Where the course goes on: the middle of the exit's box across, on its bottom.
    piece.exit = glm::vec3((exit->min.x + exit->max.x) / 2.0f, exit->min.y,
                           (exit->min.z + exit->max.z) / 2.0f);
    // Needs piece.exit, set just above. The surface is passed separately because the piece
    // receives it only at the end.
    if (storage::Result<void> joined = CheckJoins(piece, *surface, fileName); !joined)
        return storage::Error{joined.ErrorMessage()};
    // Checkpoints end up in the order of their names' numbers, whatever order the file lists them
    // in.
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
    float width = course.width;
    for (size_t s = 0; s < course.segments.size(); ++s) {
        const std::vector<PieceLayout>& chain = course.segments[s].pieces;
        for (size_t p = 0; p < chain.size(); ++p) {
            const PieceLayout& layout = chain[p];
            // Must run for pieces of every kind, ahead of the skip below, since a piece's entry
            // width follows from the exit width before it. The width also carries over from one
            // segment to the next.
            const PieceWidths widths = WidthsOf(layout, width);
            width = widths.exit;
            if (PieceKindNamed(layout.kind) != PieceKind::Mesh) continue;
            // Keyed by file name, so a piece used several times is read and parsed once.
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
                if (!piece) return storage::Error{piece.ErrorMessage()};
                found = pieces.emplace(layout.file, std::move(*piece)).first;
            }
            const auto at = [&] {
                return courseFile + ": segments[" + std::to_string(s) + "].pieces[" +
                       std::to_string(p) + "].file: " + layout.file;
            };
            // Widths belong to the place in the course and not to the file, so a piece found in
            // the map is checked again. With an entry width of 6 and an exit width of 4 the margin
            // is 6.
            const float margin = std::max(widths.entry, widths.exit);
            if (const std::optional<glm::vec3> out = FarthestOut(found->second, margin))
                return storage::Error{at() + " reaches " + Text(*out) + ", more than its width (" +
                                      Text(margin) +
                                      ") outside the way from its entry to its exit"};
            // Only the last piece of a segment must have a finish; the same file may lack one when
            // it stands earlier in a chain.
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
