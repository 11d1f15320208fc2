#pragma once

#include "flow/GameData.h"
#include "platform/storage/Storage.h"

// The file store of GameData: "GameData.txt", directly in the data folder.
class SaveManager {
public:
    static constexpr const char* kFileName = "GameData.txt";

    static void SaveData(const GameData& gameData);
    // Reads the file over the asset (members the text lacks stay), or creates the file from
    // the asset when there is none.
    static void LoadData(GameData& gameData);
    static void DeleteData(const storage::Storage& storage);
};
