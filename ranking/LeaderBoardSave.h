#pragma once

#include "platform/storage/Storage.h"
#include "ranking/LeaderBoardData.h"

// Keeps the player's rank under the preference key "LeaderBoardData".
class LeaderBoardSave {
public:
    static constexpr const char* kKey = "LeaderBoardData";
    static constexpr const char* kFileName = "LeaderBoardData.txt";

    static void SaveData(const LeaderBoardData& gameData);
    // Reads the entry over the asset (members the text lacks stay), or writes the entry from
    // the asset when there is none.
    static void LoadData(LeaderBoardData& gameData);
    // Removes "LeaderBoardData.txt" from the data folder; the preference entry and the asset
    // stay as they are.
    static void DeleteData(const storage::Storage& storage);
};
