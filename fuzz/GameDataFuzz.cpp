// "GameData.txt" of the data folder, read from any text as a start reads it. A file that is
// no record at all must be set aside with one line.
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>

#include "FuzzSaves.h"
#include "FuzzSupport.h"
#include "flow/GameData.h"
#include "flow/SaveManager.h"
#include "platform/core/Log.h"
#include "platform/storage/Json.h"
#include "platform/storage/Saves.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static fuzz::FuzzSaves run;
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const storage::Storage& storage = run.saves->storage;
    if (!storage.folder.WriteAllText(SaveManager::kFileName, text))
        fuzz::Fail("GameData.txt cannot be written", "");
    run.capture->Clear();

    GameData record(storage);
    const bool rejected = !storage::FromJsonOverwrite(text, record);
    SaveManager::LoadData(record);

    for (const std::string& line : run.capture->Lines()) fuzz::ExpectOneLine(line);
    const int storageLines = run.capture->CountStartingWith("[storage] ");
    if (rejected && storageLines != 1)
        fuzz::Fail("GameData.txt set aside without its one line",
                   std::to_string(storageLines) + " lines");
    // What a load set aside goes, so that the folder stays as small as the first run's.
    storage.folder.Delete(std::string(SaveManager::kFileName) + ".unreadable");
    return 0;
}
