// An imported save, from any text: the input is the file given to --import-save, over saves that
// hold a few records. A file that does not read must change nothing and say so in one line; one
// that imports must leave saves that the game reads whole, so that they export again.
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "FuzzSaves.h"
#include "FuzzSupport.h"
#include "app/SaveTransfer.h"
#include "platform/storage/Saves.h"

namespace {

namespace fs = std::filesystem;

void StartFrom(const storage::Storage& storage) {
    for (const auto& [key, value] : storage.preferences.Entries())
        storage.preferences.DeleteKey(key);
    storage.preferences.SetInt("BallCount", 4);
    storage.preferences.SetString("LeaderBoardData", R"({"playerOrder":321})");
    storage.folder.WriteAllText("GameData.txt", R"({"money":2})");
    std::error_code ignored;
    for (const auto& entry : fs::directory_iterator(storage.folder.PathText(), ignored))
        if (entry.path().filename().string().find(".before-import-") != std::string::npos)
            fs::remove(entry.path(), ignored);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static fuzz::FuzzSaves run;
    const storage::Storage& storage = run.saves->storage;
    StartFrom(storage);
    const auto before = storage.preferences.Entries();
    const fs::path file = run.folder.Root() / "import.json";
    std::ofstream(file, std::ios::binary)
        .write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    std::ostringstream out, err;
    const int exitCode = ImportSaves(storage, file, out, err);
    if (exitCode == 2) {
        std::string line = err.str();
        if (!line.empty() && line.back() == '\n') line.pop_back();
        fuzz::ExpectOneLine(line);
        if (storage.preferences.Entries() != before)
            fuzz::Fail("a file that does not read changed the saves", line);
        return 0;
    }
    if (exitCode != 0) fuzz::Fail("the import could not write the saves", err.str());
    std::ostringstream exportOut, exportErr;
    if (ExportSaves(storage, run.folder.Root() / "export.json", exportOut, exportErr) != 0)
        fuzz::Fail("imported saves that do not export", exportErr.str());
    return 0;
}
