/*
 * Checks how the text of an OBJ mesh becomes a piece of a course, and how the pieces a course
 * names are loaded from a folder. The ObjPiece tests hand text straight to ReadObjPiece and need
 * no disk; the ObjPieces tests point a CourseLayout at files under a root folder and call
 * LoadObjPieces. Reading judges a file by itself, while loading also judges it by its place in the
 * course, such as whether it ends a segment. One good piece, kPiece, is used whole or with a
 * single line replaced to spoil it.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "contentreader/CourseLayout.h"
#include "contentreader/ObjPiece.h"
#include "support/SaveFolder.h"
#include "support/ShippedContent.h"

namespace {

using ::testing::HasSubstr;

// A flat floor with its volumes: gates named out of order, a lava box, the finish line, the
// end wall and the exit at the front.
constexpr const char* kPiece = R"(# a test piece
v -2 0 0
v 2 0 0
v 2 -1 10
v -2 -1 10
o floor
f 1 4 3 2
o checkpoint10
v -2 0 7
v 2 0 7
v 2 2 7
f 5 6 7
o checkpoint2
v -2 0 3
v 2 0 3
v 2 2 3.4
f 8 9 10
o lava_hole
v 0 -2 4
v 1 -2 4
v 1 -1 5
f 11 12 13
g finish
v -2 -1 8
v 2 -1 8
v 2 1 8.5
f 14 15 16
o end
v -2 -1 9.5
v 2 -1 9.5
v 2 1 10
f 17 18 19
o exit
v -0.5 -1 10
v 0.5 -1 10
v 0.5 -1 10.2
f 20 21 22
)";

TEST(ObjPiece, SurfaceIsWhatNoVolumeNames) {
    const auto piece = ReadObjPiece(kPiece, "pieces/test.obj");
    ASSERT_TRUE(piece) << piece.ErrorMessage();
    ASSERT_TRUE(piece->surface);
    EXPECT_EQ(piece->surface->TriangleCount(), 2u) << "the quad, triangulated";
    EXPECT_EQ(piece->surface->normals.size(), piece->surface->positions.size());
    // The floor drops 1 over a length of 10, so its normal has a y of about 0.995. The face lists
    // its corners as 1 4 3 2 to face up; the opposite winding would give about -0.995 and fail
    // here.
    for (const glm::vec3& normal : piece->surface->normals) EXPECT_GT(normal.y, 0.9f);
}

TEST(ObjPiece, VolumesAreTheBoundingBoxesOfTheirObjects) {
    const auto piece = ReadObjPiece(kPiece, "pieces/test.obj");
    ASSERT_TRUE(piece) << piece.ErrorMessage();
    ASSERT_EQ(piece->checkPoints.size(), 2u);
    // The piece lists checkpoint10 first, and as text "checkpoint10" also sorts before
    // "checkpoint2", so neither file order nor plain string order would pass.
    EXPECT_EQ(piece->checkPoints[0].name, "checkpoint2") << "numbers in names count by value";
    EXPECT_EQ(piece->checkPoints[1].name, "checkpoint10");
    // The corners span x -2 to 2, y 0 to 2 and z 3 to 3.4, and the centre is the middle of each
    // span.
    EXPECT_EQ(piece->checkPoints[0].centre, glm::vec3(0.0f, 1.0f, 3.2f));
    // Flat on z: given the least thickness a trigger needs.
    EXPECT_EQ(piece->checkPoints[1].halfExtents, glm::vec3(2.0f, 1.0f, 0.1f));
    ASSERT_EQ(piece->lava.size(), 1u);
    EXPECT_EQ(piece->lava[0].centre, glm::vec3(0.5f, -1.5f, 4.5f));
    ASSERT_TRUE(piece->finish) << "a group serves as well as an object";
    EXPECT_EQ(piece->finish->centre, glm::vec3(0.0f, 0.0f, 8.25f));
    ASSERT_TRUE(piece->end);
    // The exit's corners span x -0.5 to 0.5 and z 10 to 10.2, which gives 0 and 10.1, while y is
    // the lowest value, -1, not the middle.
    EXPECT_EQ(piece->exit, glm::vec3(0.0f, -1.0f, 10.1f)) << "middle across, bottom up";
}

TEST(ObjPiece, AFileThatIsNotAPieceIsOneLineNamingIt) {
    // Each case pairs a whole file with a part of the message it must give. Vertices count from 1,
    // so with three of them a face naming vertex 4 is the first one out of range. In the entry
    // case the nearest edge lies at y -1 and z 3, and the square root of 1 + 9 gives the 3.16 in
    // the message.
    const struct {
        const char* text;
        const char* problem;
    } cases[] = {
        {"v 0 0 0\nv 1 0 0\nv 0 0 1\nf 1 2 0\n", "pieces/bad.obj: does not read: "},
        {"v 0 0 0\nv 1 0 0\nv 0 0 1\no floor\nf 1 2 9\n",
         "pieces/bad.obj: object \"floor\": a face names vertex 9 of 3"},
        {"v 0 0 0\nv 1 0 0\nv 0 0 1\no floor\nf 1 2 4\n",
         "pieces/bad.obj: object \"floor\": a face names vertex 4 of 3"},
        {"v 0 0 0\nv 1 0 0\nv 0 0 1\no floor\nf 1 2 3\n",
         "pieces/bad.obj: has no object named \"exit\" to show where the course goes on"},
        {"v 0 0 0\nv 1 0 0\nv 0 0 1\no exit\nf 1 2 3\n",
         "pieces/bad.obj: has no surface to roll on: every face is a volume"},
        {"not a mesh at all\n", "pieces/bad.obj: has no surface to roll on"},
        // A vertex out of every race's reach.
        {"v 0 0 0\nv 1 0 1e30\nv 0 0 1\no floor\nf 1 2 3\n",
         "pieces/bad.obj: vertex 2: must lie within 200 of the piece's entry on every axis, is at "
         "(1, 0, 1000000000000000000000000000000)"},
        // A piece that does not run downhill from where the course enters it to where it
        // leaves, or whose surface does not reach either.
        {"v -1 0 0\nv 1 0 0\nv 0 0 4\no floor\nf 1 2 3\no exit\nv 0 0 4\nv 0.1 0 4\nv 0 0 "
         "4.1\nf 4 5 6\n",
         "pieces/bad.obj: its exit at (0.05, 0, 4.05) must lie below its entry, (0, 0, 0): the "
         "course runs downhill"},
        {"v -1 -1 3\nv 1 -1 3\nv 0 -2 6\no floor\nf 1 2 3\no exit\nv 0 -2 6\nv 0.1 -2 6\nv 0 "
         "-2 6.1\nf 4 5 6\n",
         "pieces/bad.obj: its surface does not reach its entry at (0, 0, 0): the nearest of it is "
         "3.16 away"},
        {"v -1 0 0\nv 1 0 0\nv 0 -1 4\no floor\nf 1 2 3\no exit\nv 0 -5 9\nv 0.1 -5 9\nv 0 -5 "
         "9.1\nf 4 5 6\n",
         "pieces/bad.obj: its surface does not reach its exit at (0.05, -5, 9.05)"},
    };
    // A case must fail, contain its expected text and stay on one line. The failing text is
    // printed with the first check, because the loop alone would not tell which case let a bad
    // file through.
    for (const auto& c : cases) {
        const auto piece = ReadObjPiece(c.text, "pieces/bad.obj");
        ASSERT_FALSE(piece) << c.text;
        EXPECT_THAT(piece.ErrorMessage(), HasSubstr(c.problem));
        EXPECT_EQ(piece.ErrorMessage().find('\n'), std::string::npos);
    }
}

// A folder on disk for pieces, laid out as LoadObjPieces expects it: course files name their
// meshes relative to the root, as in "pieces/test.obj". The subfolder is made up front because an
// ofstream does not create missing directories.
struct PieceFolder {
    PieceFolder() { std::filesystem::create_directories(saves.Root() / "pieces"); }
    void Write(const std::string& file, const std::string& text) const {
        // The stream is a temporary, so it is flushed and closed at the end of this statement and
        // the file is complete before a test loads it.
        std::ofstream(saves.Root() / file) << text;
    }
    SaveFolder saves;
};

// Builds a course of two segments that both name the same file. The flag rules the first segment
// only: when false, a default piece follows the mesh there, so the mesh no longer ends it. In the
// second segment the mesh stands alone and ends it either way.
CourseLayout CourseWithMesh(const std::string& file, bool endsSegment) {
    CourseLayout course;
    SegmentLayout segment;
    segment.pieces.push_back({.kind = "mesh", .file = file});
    if (!endsSegment) segment.pieces.push_back({});
    course.segments.push_back(segment);
    course.segments.push_back({1, {{.kind = "mesh", .file = file}}});
    return course;
}

TEST(ObjPieces, AFileUsedTwiceIsReadOnceAndItsMeshShared) {
    PieceFolder folder;
    folder.Write("pieces/test.obj", kPiece);
    const auto pieces =
        LoadObjPieces(CourseWithMesh("pieces/test.obj", true), folder.saves.Root(), "Level.json");
    ASSERT_TRUE(pieces) << pieces.ErrorMessage();
    // Two segments name the file, yet the result holds one entry, keyed by the path as the course
    // writes it.
    EXPECT_EQ(pieces->size(), 1u);
    EXPECT_TRUE(pieces->at("pieces/test.obj").surface);
}

TEST(ObjPieces, APieceThatEndsItsSegmentNeedsItsFinishLine) {
    std::string withoutFinish = kPiece;
    // Only the group's name changes. Its vertices and face stay, so the faces after it, which name
    // vertices 17 to 22, still point at the right ones.
    withoutFinish.replace(withoutFinish.find("g finish"), 8, "o flag");
    PieceFolder folder;
    folder.Write("pieces/open.obj", withoutFinish);

    CourseLayout inTheMiddle;
    inTheMiddle.segments.push_back({0, {{.kind = "mesh", .file = "pieces/open.obj"}, {}}});
    EXPECT_TRUE(LoadObjPieces(inTheMiddle, folder.saves.Root(), "Level.json"))
        << "in the middle of a segment it needs none";
    // With false the mesh is followed by another piece in segment 0 and passes there, so the error
    // must name segments[1].pieces[0], where it stands last. Both indices count from zero.
    const auto ending =
        LoadObjPieces(CourseWithMesh("pieces/open.obj", false), folder.saves.Root(), "Level.json");
    ASSERT_FALSE(ending);
    EXPECT_EQ(ending.ErrorMessage(),
              "Level.json: segments[1].pieces[0].file: pieces/open.obj has no object named "
              "\"finish\", which a piece that ends its segment needs");
    // Any segment can be the last unlocked one, so the first segment's end needs its line as
    // much as the last's.
    CourseLayout firstEnds;
    firstEnds.segments.push_back({0, {{}, {.kind = "mesh", .file = "pieces/open.obj"}}});
    firstEnds.segments.push_back({1, {{}}});
    const auto first = LoadObjPieces(firstEnds, folder.saves.Root(), "Level.json");
    ASSERT_FALSE(first);
    EXPECT_EQ(first.ErrorMessage(),
              "Level.json: segments[0].pieces[1].file: pieces/open.obj has no object named "
              "\"finish\", which a piece that ends its segment needs");
}

// A spike of the surface, or a volume, far out of the way from the piece's entry to its exit:
// a trap for the balls, or a finish line out of their reach.
TEST(ObjPieces, APieceReachingFarOutOfItsWayIsNamed) {
    PieceFolder folder;
    std::string spiked = kPiece;
    // The text replaced is the floor's third vertex, the first match in the file. At z 30 it is
    // still within the 200 that reading allows, but it lies about 20 beyond the exit at z 10.1,
    // more than the 6 granted here, so it is loading that refuses it.
    spiked.replace(spiked.find("v 2 -1 10"), 9, "v 2 -1 30");
    folder.Write("pieces/spiked.obj", spiked);
    const auto pieces =
        LoadObjPieces(CourseWithMesh("pieces/spiked.obj", true), folder.saves.Root(), "c.json");
    ASSERT_FALSE(pieces);
    EXPECT_EQ(pieces.ErrorMessage(),
              "c.json: segments[0].pieces[0].file: pieces/spiked.obj reaches (2, -1, 30), more "
              "than its width (6) outside the way from its entry to its exit");
}

TEST(ObjPieces, AMissingFileIsNamed) {
    PieceFolder folder;
    const auto pieces =
        LoadObjPieces(CourseWithMesh("pieces/none.obj", true), folder.saves.Root(), "Level.json");
    ASSERT_FALSE(pieces);
    // Only the place in the course is checked, not the wording after it.
    EXPECT_THAT(pieces.ErrorMessage(), HasSubstr("segments[0].pieces[0].file: "));
}

TEST(ObjPieces, TheShippedBowlHasEverythingAPieceNeeds) {
    const auto pieces =
        LoadObjPieces(CourseWithMesh("pieces/bowl.obj", true), ShippedContent(), "Level.json");
    ASSERT_TRUE(pieces) << pieces.ErrorMessage();
    const ObjPiece& bowl = pieces->at("pieces/bowl.obj");
    EXPECT_EQ(bowl.checkPoints.size(), 2u);
    EXPECT_TRUE(bowl.finish);
    EXPECT_TRUE(bowl.end);
    EXPECT_LT(bowl.exit.y, -3.0f) << "the tray lies under the bowl";
    // A wall's normal has a y near 0, so the limit sits a little below that to leave room for
    // rounding. A floor wound the wrong way would come out near -1 and fail.
    for (const glm::vec3& normal : bowl.surface->normals)
        EXPECT_GT(normal.y, -0.1f) << "floors face up, walls sideways";
}

}  // namespace
