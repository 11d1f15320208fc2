/*
 * Loads the game's whole content folder and checks that good content gives the expected values and
 * that broken content stops the load. For the failures a test content set is copied, spoilt in one
 * respect and loaded; the message must start with the file's full path and stay on one line. Some
 * faults lie within one file, while others show only between files, such as tracks against course
 * segments or balls against spawn points. Many edits search for exact text, so they depend on how
 * the test content is written, spaces included.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>

#include "contentreader/ContentRules.h"
#include "contentreader/GameContent.h"
#include "sound/GameSound.h"
#include "support/FileText.h"
#include "support/SaveFolder.h"

namespace {

namespace fs = std::filesystem;
using ::testing::StartsWith;

// A copy of the tests' content set in a folder of its own, to break one file at a time.
class ContentCopy {
public:
    // folder_ is built before this body runs, so its path is ready to copy into. The recursive
    // option brings subfolders such as levels along; without it the courses would be missing. A
    // failed copy throws, which fails the test.
    ContentCopy() {
        fs::copy(BALLRACE_TEST_CONTENT_DIR, folder_.Root() / "content",
                 fs::copy_options::recursive);
    }

    [[nodiscard]] fs::path Folder() const { return folder_.Root() / "content"; }
    // `file` is relative to the content folder and may name a subfolder, as in levels/Level1.json.
    [[nodiscard]] std::string Read(const std::string& file) const {
        return FileText(Folder() / file);
    }
    // Puts `text` in place of the whole file. The stream is a temporary that closes at the end of
    // the statement, so the text is written out before the loader opens the file. Const, as only
    // the disk changes, which lets the cases take a const reference.
    void Write(const std::string& file, const std::string& text) const {
        std::ofstream(Folder() / file, std::ios::trunc) << text;
    }
    // Replaces the first `from` of the file with `to`; the test fails when there is none.
    void Replace(const std::string& file, const std::string& from, const std::string& to) const {
        // Works on plain text, not on parsed JSON, so `from` must match the file's quotes and
        // spacing exactly.
        std::string text = Read(file);
        const size_t at = text.find(from);
        // An ASSERT leaves only this function, not the test that called it: the failure is
        // recorded and the test goes on with the file unchanged. It also needs a function that
        // returns void.
        ASSERT_NE(at, std::string::npos) << from << " not in " << file;
        text.replace(at, from.size(), to);
        Write(file, text);
    }

private:
    SaveFolder folder_;
};

TEST(GameContent, TheShippedContentReadsWhole) {
    // Read in place, without a copy, because nothing here writes to it. The exact counts below tie
    // this test to the shipped files, so adding a ball or a track means changing them too.
    const storage::Result<GameContent> shipped = LoadGameContent(BALLRACE_CONTENT_DIR);
    ASSERT_TRUE(shipped) << shipped.ErrorMessage();
    EXPECT_EQ(shipped->roster.ballDataCollection.size(), 8u);
    EXPECT_EQ(shipped->tracks.trackDataCollection.size(), 5u);
    EXPECT_EQ(shipped->ranking.playerOrder, 1500);
    // Stricter than the loader, which accepts 10 bot tiles.
    EXPECT_GE(shipped->ranking.botTiles, 14);
    EXPECT_GE(shipped->cameras.cameras.size(), 3u);
    EXPECT_EQ(shipped->courses.size(), static_cast<size_t>(shipped->levels.levelCount));
    // Every moment of the game's own sounds is heard.
    for (GameSound sound : kGameSounds) {
        // The cases below cover cues with unknown or repeated names. A sound that has no cue is a
        // different gap, so each one is looked up by name here.
        const auto& cues = shipped->sounds.cues;
        EXPECT_TRUE(std::any_of(cues.begin(), cues.end(), [&](const CueContent& cue) {
            return cue.name == GameSoundName(sound);
        })) << GameSoundName(sound);
    }
}

TEST(ContentRules, NoteNamesAreTheirPitchesFromC0ToB8) {
    // Equal temperament around A4 = 440 Hz. Cb4 is a semitone below C4 and therefore B3, 246.94
    // Hz: the octave number goes with the letter, and the flat is applied after it.
    const std::pair<const char*, float> notes[] = {
        {"A4", 440.0f},    {"C4", 261.6256f}, {"F#5", 739.9889f}, {"Bb3", 233.0819f},
        {"C0", 16.35160f}, {"B8", 7902.133f}, {"Cb4", 246.9417f}};
    // The tolerance scales with the pitch: one part in 100,000 is 0.0044 Hz at A4 but 0.00016 Hz
    // at C0. A fixed one would be too loose at the low end or too tight at the high end.
    for (const auto& [name, hz] : notes)
        EXPECT_NEAR(*content::ParseNote(name), hz, hz * 1e-5f) << name;
    // Near misses: H is not a note letter here, C9 and C-1 lie outside the octaves, C# lacks its
    // octave, c4 is lower case, C##4 has a second sharp and A44 a digit too many.
    for (const char* none : {"H4", "C9", "C#", "c4", "C-1", "C##4", "", "A44"})
        EXPECT_FALSE(content::ParseNote(none)) << none;
}

TEST(GameContent, TheTestsContentSetReadsWithTheAuthoredValues) {
    // Left unchanged. That the plain copy loads is what lets the cases below put a failure down to
    // their edit.
    ContentCopy copy;
    const storage::Result<GameContent> content = LoadGameContent(copy.Folder());
    ASSERT_TRUE(content) << content.ErrorMessage();
    EXPECT_EQ(content->money.money, 200);
    // Has to stop the test on failure, as the next line indexes the third record.
    ASSERT_EQ(content->money.incrementalDatas.size(), 3u);
    EXPECT_FLOAT_EQ(content->money.incrementalDatas[2].initialRevenue, 2.9f);
    EXPECT_EQ(content->settings.tutorialTypes, TutorialTypes::Swerve);
    EXPECT_FLOAT_EQ(content->bets.odd, 1.5f);
    // A sound that leaves its clip's numbers out plays the default tone.
    ASSERT_EQ(content->sounds.sounds.size(), 3u);
    EXPECT_FLOAT_EQ(content->sounds.sounds[1].startPitch, 440.0f);
}

// The tests' sounds with the one cue, or the cues and members, given.
void WithCues(const ContentCopy& c, const std::string& members) {
    // `members` is raw JSON without the outer braces and must hold at least one member, because a
    // comma stands before it. Given "cues": [] in quotes as JSON needs, the file becomes an object
    // with two empty lists. The empty sound list keeps faults in named sounds out of the cue
    // cases.
    c.Write("sounds.json", R"({"sounds": [], )" + members + "}");
}

// One way to break the copied content. `line` starts with the file's path inside the content
// folder, and the test puts the folder in front. It may stop early, for example before a range or
// a parser's reason.
struct BrokenContent {
    const char* what;
    std::function<void(const ContentCopy&)> breakIt;
    // The whole of the one line, from its start.
    std::string line;
};

// gtest finds this through the argument's namespace and prints the description instead of the raw
// bytes, so it must stay beside BrokenContent. The suite has no name generator, so its tests are
// only numbered and this text tells which case failed.
void PrintTo(const BrokenContent& c, std::ostream* out) { *out << c.what; }

class GameContentErrors : public ::testing::TestWithParam<BrokenContent> {};

TEST_P(GameContentErrors, StopTheStartWithOneLineNamingTheFileAndTheMember) {
    ContentCopy copy;
    // An edit that does not find its text records its failure here, yet the load still runs, so a
    // second failure may follow because the content was accepted.
    GetParam().breakIt(copy);

    const storage::Result<GameContent> content = LoadGameContent(copy.Folder());

    ASSERT_FALSE(content);
    // generic_string gives forward slashes on every platform, the form in which the message is
    // compared.
    const std::string shown = copy.Folder().generic_string() + "/";
    EXPECT_THAT(content.ErrorMessage(), StartsWith(shown + GetParam().line));
    EXPECT_EQ(content.ErrorMessage().find('\n'), std::string::npos);
}

// A search hits the first match, which is why many messages name record 0. Two camera offsets fail
// for different reasons: [0, 1, -1] keeps each number within 40 but lies √2, about 1.41, from its
// target, under the least distance of 2; 1e38 still fits a float but is far outside the range.
INSTANTIATE_TEST_SUITE_P(
    EachRule, GameContentErrors,
    ::testing::Values(
        BrokenContent{"a missing file",
                      [](const ContentCopy& c) { fs::remove(c.Folder() / "bets.json"); },
                      "bets.json: missing"},
        BrokenContent{"text that does not parse",
                      [](const ContentCopy& c) { c.Write("money.json", "{\"money\": 1"); },
                      "money.json: does not parse: "},
        BrokenContent{
            "a misspelt member",
            [](const ContentCopy& c) {
                // The quotes belong to the search text, so the name is matched whole. The refusal
                // keeps a typo from passing as a member left out.
                c.Replace("roster.json", "\"outOfGame\"", "\"outOfGames\"");
            },
            "roster.json: ballDataCollection[0].outOfGames: is not a member of this format"},
        BrokenContent{"a member of the wrong type",
                      [](const ContentCopy& c) {
                          // The same value in quotes: text is not converted to a number.
                          c.Replace("settings.json", "\"loadingTime\": 1",
                                    "\"loadingTime\": \"1\"");
                      },
                      "settings.json: loadingTime: expected a number"},
        BrokenContent{"a rank out of its range",
                      [](const ContentCopy& c) {
                          // The expected line ends before the range, so it does not depend on the
                          // exact bounds.
                          c.Write("ranking.json", R"({"playerOrder": 0, "botTiles": 20})");
                      },
                      "ranking.json: playerOrder: "},
        BrokenContent{"too few bot tiles",
                      [](const ContentCopy& c) {
                          // playerOrder keeps an accepted rank, 1500, so the tile count is the one
                          // fault.
                          c.Write("ranking.json", R"({"playerOrder": 1500, "botTiles": 3})");
                      },
                      "ranking.json: botTiles: must be between 10 and 100, is 3"},
        BrokenContent{"a negative price",
                      [](const ContentCopy& c) {
                          c.Replace("money.json", "\"currentCost\": 40", "\"currentCost\": -40");
                      },
                      "money.json: incrementalDatas[0].currentCost: "},
        BrokenContent{"fewer than three upgrade records",
                      [](const ContentCopy& c) {
                          // For a list, the limit applies to the number of records: at least 3,
                          // here 0.
                          c.Write("money.json", R"({"money": 5, "incrementalDatas": []})");
                      },
                      "money.json: incrementalDatas: must be at least 3, is 0"},
        BrokenContent{"a track upgrade that never runs out",
                      [](const ContentCopy& c) {
                          c.Replace("money.json", "\"_isLimited\": true", "\"_isLimited\": false");
                      },
                      "money.json: incrementalDatas[0]._isLimited: must be true"},
        BrokenContent{"two balls with one index",
                      [](const ContentCopy& c) {
                          // Makes record 1 repeat the index of record 0. The fault is reported at
                          // the second use, not the first.
                          c.Replace("roster.json", "\"ballIndex\": 1", "\"ballIndex\": 0");
                      },
                      "roster.json: ballDataCollection[1].ballIndex: ball index 0 is used twice"},
        BrokenContent{"a colour that is not one",
                      [](const ContentCopy& c) { c.Replace("roster.json", "#E53935", "red"); },
                      "roster.json: ballDataCollection[0].color: must be a colour as #RRGGBB"},
        BrokenContent{
            "a sound the game has no name for",
            [](const ContentCopy& c) { c.Replace("sounds.json", "\"Lose\"", "\"Lost\""); },
            "sounds.json: sounds[1].name: no sound is named \"Lost\""},
        BrokenContent{"a named effect that releases past its end",
                      [](const ContentCopy& c) {
                          c.Replace("sounds.json", "\"release\": 0.03", "\"release\": 0.5");
                      },
                      "sounds.json: sounds[0].release: must be between 0 and 0.05, is 0.5"},
        BrokenContent{"a cue layer of a waveform the synthesiser lacks",
                      [](const ContentCopy& c) {
                          // The raw string runs over a line break. JSON allows white space between
                          // tokens, so the wrap does not change what is read.
                          WithCues(c, R"("cues": [{"name": "Click",
                                                   "layers": [{"waveform": "Noise"}]}])");
                      },
                      "sounds.json: cues[0].layers[0].waveform: must be Sine, Square, Triangle "
                      "or Saw, is \"Noise\""},
        BrokenContent{"a cue the game has no moment for",
                      [](const ContentCopy& c) {
                          // One layer with nothing set is enough for a cue, so the name is left as
                          // the fault.
                          WithCues(c, R"("cues": [{"name": "Boom", "layers": [{}]}])");
                      },
                      "sounds.json: cues[0].name: none of the game's sounds is named \"Boom\""},
        BrokenContent{"a cue given twice",
                      [](const ContentCopy& c) {
                          // Either cue would pass alone, so the report points to the second, at
                          // index 1.
                          WithCues(c, R"("cues": [{"name": "Click", "layers": [{}]},
                                                  {"name": "Click", "layers": [{}]}])");
                      },
                      "sounds.json: cues[1].name: \"Click\" is given twice"},
        BrokenContent{"a cue without a layer to make its clip of",
                      [](const ContentCopy& c) {
                          WithCues(c, R"("cues": [{"name": "Click", "layers": []}])");
                      },
                      "sounds.json: cues[0].layers: must be at least 1, is 0"},
        BrokenContent{"a cue with no voice to play on",
                      [](const ContentCopy& c) {
                          WithCues(c,
                                   R"("cues": [{"name": "Click", "voices": 0, "layers": [{}]}])");
                      },
                      "sounds.json: cues[0].voices: must be between 1 and 16, is 0"},
        BrokenContent{"a note that is none",
                      [](const ContentCopy& c) {
                          // A4 is a real note and passes, so the path names index 1 of the notes.
                          WithCues(c, R"("cues": [{"name": "Music", "layers": [
                                           {"notes": [{"note": "A4"}, {"note": "H4"}]}]}])");
                      },
                      "sounds.json: cues[0].layers[0].notes[1].note: must name a note"},
        BrokenContent{
            "a note after its layer has ended",
            [](const ContentCopy& c) {
                // The upper bound is the layer's own length, 2, so the limit moves with the layer.
                WithCues(c, R"("cues": [{"name": "Music", "layers": [
                                           {"length": 2, "notes": [{"at": 2.5}]}]}])");
            },
            "sounds.json: cues[0].layers[0].notes[0].at: must be between 0 and 2, is 2.5"},
        BrokenContent{"a low-pass below hearing",
                      [](const ContentCopy& c) {
                          // 0 turns the filter off, so the accepted values have a gap: 0 passes
                          // while 5, below the lowest cutoff, does not.
                          WithCues(c,
                                   R"("cues": [{"name": "Rolling", "layers": [{"lowPass": 5}]}])");
                      },
                      "sounds.json: cues[0].layers[0].lowPass: must be 0 (none) or between"},
        BrokenContent{"a hardest hit softer than the softest",
                      [](const ContentCopy& c) {
                          // The lower bound is the softest impulse given in the same object, 50,
                          // and not a fixed number.
                          WithCues(c, R"("cues": [], "impacts": {"softestImpulse": 50,
                                                                 "hardestImpulse": 20})");
                      },
                      "sounds.json: impacts.hardestImpulse: must be between 50 and"},
        BrokenContent{
            "fewer than three cameras",
            [](const ContentCopy& c) { c.Write("cameras.json", R"({"cameras": [{}, {}]})"); },
            "cameras.json: cameras: must be at least 3, is 2"},
        BrokenContent{
            "a camera offset of two numbers",
            [](const ContentCopy& c) { c.Replace("cameras.json", "[0, 6, -9]", "[0, 6]"); },
            "cameras.json: cameras[0].followOffset: must hold 3 numbers, holds 2"},
        BrokenContent{
            "a camera far out of sight of the race",
            [](const ContentCopy& c) { c.Replace("cameras.json", "[0, 6, -9]", "[0, 1e38, -9]"); },
            "cameras.json: cameras[0].followOffset: each number must be between -40 and 40, is "},
        BrokenContent{
            "a camera inside the ball it follows",
            [](const ContentCopy& c) { c.Replace("cameras.json", "[0, 6, -9]", "[0, 1, -1]"); },
            "cameras.json: cameras[0].followOffset: must stand at least 2 from its target, "
            "stands 1.4142135"},
        BrokenContent{
            "a shake past a ball's width",
            [](const ContentCopy& c) {
                // Matches the first camera's whole record and the comma after it, so that a member
                // can be added. The offset stays as it was and passes, which leaves the amplitude
                // as the fault: 5 where 1 is the most.
                c.Replace("cameras.json", R"({"followOffset": [0, 6, -9]},)",
                          R"({"followOffset": [0, 6, -9], "noisePositionAmplitude": [0, 5, 0]},)");
            },
            "cameras.json: cameras[0].noisePositionAmplitude: each number must be "
            "between 0 and 1, is 5"},
        BrokenContent{
            "a shake that turns the view away",
            [](const ContentCopy& c) {
                // Rotation has a limit of its own, 10, not the 1 that applies to position.
                c.Replace("cameras.json", R"({"followOffset": [0, 6, -9]},)",
                          R"({"followOffset": [0, 6, -9], "noiseRotationAmplitude": [0, 0, 90]},)");
            },
            "cameras.json: cameras[0].noiseRotationAmplitude: each number must be "
            "between 0 and 10, is 90"},
        BrokenContent{
            "a tutorial kind the game lacks",
            [](const ContentCopy& c) { c.Replace("settings.json", "\"Swerve\"", "\"Tilt\""); },
            "settings.json: tutorialTypes: expected \"Swerve\" or \"Joystick\""},
        BrokenContent{"a tutorial without its words for a race",
                      [](const ContentCopy& c) {
                          c.Replace("settings.json", "\"race\": \"Race hint\"", "\"race\": \"\"");
                      },
                      "settings.json: tutorialHints.race: must not be empty"},
        BrokenContent{"a loop start past the last level",
                      [](const ContentCopy& c) {
                          // The upper bound is the last level, 2 in the test content.
                          c.Replace("levels.json", "\"loopStartLevel\": 1",
                                    "\"loopStartLevel\": 3");
                      },
                      "levels.json: loopStartLevel: must be between 1 and 2, is 3"},
        BrokenContent{"a level scene without its course",
                      [](const ContentCopy& c) { fs::remove(c.Folder() / "levels/Level2.json"); },
                      "levels/Level2.json: missing"},
        BrokenContent{"a first track that pays nothing",
                      [](const ContentCopy& c) {
                          c.Replace("tracks.json", "\"trackIndex\": 1", "\"trackIndex\": 0");
                      },
                      "tracks.json: trackDataCollection[0].trackIndex: must be at least 1"},
        BrokenContent{"a track index without a segment",
                      [](const ContentCopy& c) {
                          // Index 7 is no fault within tracks.json. It shows when a course is
                          // checked against the tracks: Level1 has a segment for 3 and none for 7.
                          // The expected line stops at the file name, so either mismatch may be
                          // the one reported.
                          c.Replace("tracks.json", "\"trackIndex\": 3", "\"trackIndex\": 7");
                      },
                      "levels/Level1.json: "},
        BrokenContent{"more balls than spawn points",
                      [](const ContentCopy& c) {
                          // Seven balls with distinct indexes, 0 to 6, since a repeated index
                          // would be refused in roster.json itself.
                          std::string balls;
                          for (int i = 0; i < 7; ++i)
                              balls += (i ? "," : "") + std::string("{\"ballIndex\": ") +
                                       std::to_string(i) +
                                       ", \"ballName\": \"B\", \"color\": \"#FFFFFF\"}";
                          // The roster passes on its own; the fault is reported at the first
                          // course, whose bench has fewer than seven spawn points.
                          c.Write("roster.json", "{\"ballDataCollection\": [" + balls + "]}");
                      },
                      "levels/Level1.json: "},
        BrokenContent{"a course too long for a race to end",
                      [](const ContentCopy& c) {
                          // Six ramps of 200, the longest a piece may be, make 1200; the other 42
                          // of the reported 1242 come from the rest of the course. Each piece
                          // keeps the rules and only the sum exceeds 1000.
                          std::string ramps;
                          for (int i = 0; i < 6; ++i)
                              ramps += std::string(i ? "," : "") +
                                       R"({"kind": "ramp", "length": 200, "slopeDegrees": 10})";
                          // The search text runs over a line break into the next segment, which
                          // pins it to the end of the first segment. Level1.json must keep that
                          // break and indentation. The closing brackets and the start of segment 2
                          // are put back after the new ramps.
                          c.Replace("levels/Level1.json",
                                    R"({"kind": "ramp", "length": 14, "slopeDegrees": 10}]},
    {"trackIndex": 2)",
                                    ramps + R"(]},
    {"trackIndex": 2)");
                      },
                      "levels/Level1.json: segments: the course is 1242 long from the bench to "
                      "its last finish; a race on it must end, so it may be 1000 at most"},
        BrokenContent{"a mesh piece whose file is missing",
                      [](const ContentCopy& c) {
                          // The path has the accepted form, an .obj file inside the content
                          // folder, so it is the file's absence that is refused. The mesh takes
                          // the place of the first segment's only ramp, hence pieces[0].
                          c.Replace("levels/Level1.json",
                                    R"({"kind": "ramp", "length": 14, "slopeDegrees": 10}]},
    {"trackIndex": 2)",
                                    R"({"kind": "mesh", "file": "pieces/none.obj"}]},
    {"trackIndex": 2)");
                      },
                      "levels/Level1.json: segments[0].pieces[0].file: "}));

}  // namespace
