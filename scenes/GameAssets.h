#pragma once

#include <vector>

#include "careers/BallCareers.h"
#include "contentreader/GameContent.h"
#include "economy/IncrementalHolder.h"
#include "flow/GameData.h"
#include "flow/GameSettings.h"
#include "flow/LevelData.h"
#include "flow/PlayerSettings.h"
#include "platform/storage/Storage.h"
#include "race/BallDataHolder.h"
#include "race/TrackDataHolder.h"
#include "ranking/LeaderBoardData.h"
#include "replay/RaceRecordings.h"
#include "services/Sound.h"
#include "sound/SoundDesign.h"

// The game's data assets for one run, made from the content with its authored values and
// handed the saves they keep their state in. They live as long as the game runs and every
// scene shares them by reference; the sound clips are synthesised once, here.
struct GameAssets {
    GameAssets(const GameContent& content, const storage::Storage& storage);
    GameAssets(const GameAssets&) = delete;
    GameAssets& operator=(const GameAssets&) = delete;

    BallDataHolder roster;
    TrackDataHolder tracks;
    IncrementalHolder money;
    LevelData levels;
    GameSettings settings;
    GameData gameData;
    LeaderBoardData rank;
    // Each ball's record over every race it ran.
    BallCareers careers;
    // The last races, to be watched again.
    RaceRecordings recordings;
    // The player's own settings, read from the saves as the game starts.
    PlayerSettings player;
    // Every scene's audio manager plays these entries; each manager makes its own sources.
    std::vector<Sound> sounds;
    // The game's own sounds; each level scene's sound board makes its own voices for them.
    SoundDesign soundDesign;
};
