/*
 * Checks the export of a player's saves to one JSON document and the import back. The saves lie in
 * two places, the preference store and the file GameData.txt, and both directions have to cover
 * both. FillSaves sets up the same old saves for each test, and Document wraps a set of records in
 * the expected heading. A refused import must leave both places as they were, while an accepted
 * one replaces them and keeps the old ones as numbered aside files.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

#include "FileText.h"
#include "TempStorage.h"
#include "app/SaveTransfer.h"

namespace {

namespace fs = std::filesystem;

void WriteFile(const fs::path& file, const std::string& text) { std::ofstream(file) << text; }

std::vector<std::string> AsideFiles(const fs::path& folder) {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder)) {
        const std::string name = entry.path().filename().string();
        if (name.find(".before-import-") != std::string::npos) names.push_back(name);
    }
    // The directory is listed in no particular order, so the names are sorted before they are
    // compared with a fixed list.
    std::sort(names.begin(), names.end());
    return names;
}

// Saves a player has: a few records, a file, and a key that is no record (a damaged text the
// game kept aside).
void FillSaves(TempStorage& saves) {
    saves.Preferences().SetInt("BallCount", 5);
    saves.Preferences().SetInt("TrackDataSave", 3);
    saves.Preferences().SetString("LeaderBoardData", R"({"playerOrder":900})");
    saves.Preferences().SetString("LevelData.unreadable", "{\"currentLe");
    // A failed ASSERT leaves only this helper, not the test that called it, and it compiles only
    // because the helper returns void.
    ASSERT_TRUE(saves.Folder().WriteAllText("GameData.txt", R"({"money":3})"));
}

// `records` is pasted in as raw JSON, so a case can pass a value of the wrong type. The version
// can be raised to one the import must refuse.
std::string Document(const std::string& records, int version = 1) {
    return R"({"format": "ballrace saves", "version": )" + std::to_string(version) +
           R"(, "game": "1.0.0", "records": )" + records + "}";
}

struct BadImportCase {
    const char* what;
    std::string text;
    // What the one line must name.
    std::string named;
};

}  // namespace

TEST(SaveTransfer, AnImportThatDoesNotReadChangesNothingAndIsOneLine) {
    // The cases go from the whole document down to single members: the text, the heading, the
    // record names, then types and ranges. 4294967296 is 2^32, one more than even an unsigned
    // 32-bit number holds.
    const std::vector<BadImportCase> cases = {
        {"not JSON", "{\"format\": \"ballrace sa", "not JSON"},
        {"another document", R"({"format": "ballrace race report", "version": 1})", "format"},
        {"a later version", Document("{}", 2), "version: 2"},
        {"no records", R"({"format": "ballrace saves", "version": 1})", "records"},
        {"a record the game does not save", Document(R"({"Careers": []})"), "records.Careers"},
        {"a number of the wrong type", Document(R"({"BallCount": "3"})"), "records.BallCount"},
        {"a number past 32 bits", Document(R"({"BallCount": 4294967296})"), "records.BallCount"},
        {"a fraction for a number", Document(R"({"TrackDataSave": 1.5})"), "records.TrackDataSave"},
        {"a record that is no object", Document(R"({"LevelData": 5})"), "records.LevelData"},
        {"a rank out of its range", Document(R"({"LeaderBoardData": {"playerOrder": 0}})"),
         "records.LeaderBoardData: member playerOrder"},
        {"money below nothing", Document(R"({"IncrementalSave": {"money": -5}})"),
         "records.IncrementalSave: member money"},
        {"an upgrade of the wrong shape",
         Document(
             R"({"IncrementalSave": {"money": 5, "incrementalDatas": [{"currentCost": "x"}]}})"),
         "incrementalDatas[0].currentCost"},
        {"a file record of the wrong type", Document(R"({"GameData.txt": {"money": "x"}})"),
         "records.GameData.txt: member money"},
        // The good records before it must not be taken either.
        {"a bad record after good ones",
         Document(R"({"BallCount": 2, "LeaderBoardData": {"playerOrder": 7}, "LevelData": []})"),
         "records.LevelData"},
    };
    TempStorage saves;
    FillSaves(saves);
    const auto entriesBefore = saves.Preferences().Entries();
    // The document lies next to the saves folder, not in it, under a name taken from the folder's
    // own.
    const fs::path file = saves.Root().parent_path() / (saves.Root().filename().string() + ".json");
    // All the cases share one set of saves. Each import therefore starts from what the refused one
    // before it left, which the checks at the end of the loop hold to the original state.
    for (const BadImportCase& c : cases) {
        SCOPED_TRACE(c.what);
        WriteFile(file, c.text);
        std::ostringstream out, err;
        EXPECT_EQ(ImportSaves(saves.Storage(), file, out, err), 2);
        const std::string line = err.str();
        EXPECT_TRUE(line.starts_with("error: " + file.string())) << line;
        EXPECT_NE(line.find(c.named), std::string::npos) << line;
        // One line break means a single line that is properly ended, even when the fault lies deep
        // inside a record.
        EXPECT_EQ(std::count(line.begin(), line.end(), '\n'), 1) << line;
        EXPECT_EQ(out.str(), "");
        // The old state is checked in three places: the store's entries, the file's text, and no
        // aside files, as a refused import has nothing to set aside.
        EXPECT_EQ(saves.Preferences().Entries(), entriesBefore);
        EXPECT_EQ(FileText(saves.Root() / "GameData.txt"), R"({"money":3})");
        EXPECT_TRUE(AsideFiles(saves.Root()).empty());
    }
    // With the document gone, the import must fail in the same way and name the missing file.
    fs::remove(file);
    std::ostringstream out, err;
    EXPECT_EQ(ImportSaves(saves.Storage(), file, out, err), 2);
    EXPECT_NE(err.str().find(file.string()), std::string::npos) << err.str();
    EXPECT_EQ(saves.Preferences().Entries(), entriesBefore);
}

TEST(SaveTransfer, AnImportMakesTheSavesTheDocumentsAndKeepsTheOldOnesAside) {
    TempStorage saves;
    FillSaves(saves);
    const fs::path file = saves.Root() / "backup.json";
    WriteFile(file, Document(R"({"LeaderBoardData": {"playerOrder": 12},
                                 "LevelData": {"currentLevel": 4, "currentLevelIndex": 2},
                                 "GameData.txt": {"money": 7.5}})"));
    std::ostringstream out, err;
    ASSERT_EQ(ImportSaves(saves.Storage(), file, out, err), 0) << err.str();
    EXPECT_EQ(err.str(), "");
    // Three records: two go to the preference store, and the third is the file GameData.txt.
    EXPECT_TRUE(out.str().starts_with("imported 3 saved records from " + file.string()))
        << out.str();
    // Exactly the document's records: the rest, the key that was no record among them, is gone.
    EXPECT_EQ(saves.Preferences().Entries(),
              (std::vector<std::pair<std::string, std::string>>{
                  {"LeaderBoardData", R"({"playerOrder":12})"},
                  {"LevelData", R"({"currentLevel":4,"currentLevelIndex":2})"}}));
    EXPECT_EQ(FileText(saves.Root() / "GameData.txt"), R"({"money":7.5})");
    // The file and the store's database are each set aside under their own name, with the same
    // import number.
    EXPECT_EQ(AsideFiles(saves.Root()), (std::vector<std::string>{"GameData.txt.before-import-1",
                                                                  "prefs.sqlite.before-import-1"}));
    EXPECT_EQ(FileText(saves.Root() / "GameData.txt.before-import-1"), R"({"money":3})");
    {
        // The old database is opened as a store of its own, to show that it is still readable and
        // complete, down to the key that was no record. The block closes it before the next
        // import.
        engine::Log log;
        storage::PreferenceStore aside(saves.Root() / "prefs.sqlite.before-import-1", log);
        EXPECT_EQ(aside.GetInt("BallCount"), 5);
        EXPECT_EQ(aside.GetString("LeaderBoardData"), R"({"playerOrder":900})");
        EXPECT_EQ(aside.GetString("LevelData.unreadable"), "{\"currentLe");
    }

    // A second import keeps the first one's aside files; a document without the file removes it.
    WriteFile(file, Document(R"({"BallCount": 2})"));
    ASSERT_EQ(ImportSaves(saves.Storage(), file, out, err), 0) << err.str();
    // Two aside files from each import. Number 2 holds the money of 7.5 that the first import
    // brought in, so the first import's files were not overwritten.
    EXPECT_EQ(AsideFiles(saves.Root()).size(), 4u);
    EXPECT_EQ(FileText(saves.Root() / "GameData.txt.before-import-2"), R"({"money":7.5})");
    EXPECT_FALSE(fs::exists(saves.Root() / "GameData.txt"));
    EXPECT_EQ(saves.Preferences().Entries(),
              (std::vector<std::pair<std::string, std::string>>{{"BallCount", "2"}}));
}

TEST(SaveTransfer, AnExportHoldsEveryRecordTheGameReadsAndRefusesOneThatDoesNotRead) {
    TempStorage saves;
    FillSaves(saves);
    // The stored text has its own member order and a fraction, 2.9; both must survive the trip
    // through the document for the later comparison to hold.
    saves.Preferences().SetString("IncrementalSave",
                                  R"({"money":120,"incrementalDatas":[{"incrementalName":"Track",)"
                                  R"("currentLevel":2,"initialCost":2.9,"currentCost":3}]})");
    const fs::path file = saves.Root() / "export.json";
    std::ostringstream out, err;
    ASSERT_EQ(ExportSaves(saves.Storage(), file, out, err), 0) << err.str();
    // The five are BallCount, TrackDataSave, LeaderBoardData, IncrementalSave and the file
    // GameData.txt. The left-out key is reported but does not make the export fail.
    EXPECT_EQ(out.str(), "exported 5 saved records to " + file.string() +
                             "; left out, as no record the game reads: LevelData.unreadable\n");
    const nlohmann::json document = nlohmann::json::parse(FileText(file));
    EXPECT_EQ(document["format"], "ballrace saves");
    EXPECT_EQ(document["version"], 1);
    // Compared as parsed JSON, so spacing and the order of members do not matter here; the exact
    // texts are checked after the import below.
    EXPECT_EQ(document["records"], nlohmann::json::parse(R"({"BallCount": 5, "TrackDataSave": 3,
                  "IncrementalSave": {"money": 120, "incrementalDatas": [{"incrementalName":
                      "Track", "currentLevel": 2, "initialCost": 2.9, "currentCost": 3}]},
                  "LeaderBoardData": {"playerOrder": 900}, "GameData.txt": {"money": 3}})"));

    // Read back, the records are the texts the store held, byte for byte.
    const auto entries = saves.Preferences().Entries();
    ASSERT_EQ(ImportSaves(saves.Storage(), file, out, err), 0) << err.str();
    // The entries were taken before the import. Only the key that the export left out may be
    // missing afterwards.
    auto expected = entries;
    std::erase_if(expected,
                  [](const auto& entry) { return entry.first == "LevelData.unreadable"; });
    EXPECT_EQ(saves.Preferences().Entries(), expected);

    // A record that does not read is named, and nothing is written.
    saves.Preferences().SetString("LevelData", R"({"currentLevel":0})");
    // A level of 0 is out of range, so this record cannot be read back. The export then returns 1,
    // where a refused import returns 2.
    const fs::path refused = saves.Root() / "refused.json";
    std::ostringstream refusedOut, refusedErr;
    EXPECT_EQ(ExportSaves(saves.Storage(), refused, refusedOut, refusedErr), 1);
    EXPECT_NE(refusedErr.str().find("LevelData does not read back (member currentLevel"),
              std::string::npos)
        << refusedErr.str();
    EXPECT_FALSE(fs::exists(refused));
}
