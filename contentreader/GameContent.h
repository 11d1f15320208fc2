#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <tuple>
#include <vector>

#include "contentreader/CameraRigContent.h"
#include "contentreader/CourseLayout.h"
#include "contentreader/GameSoundsContent.h"
#include "contentreader/ObjPiece.h"
#include "contentreader/TutorialHintsContent.h"
#include "economy/IncrementalData.h"
#include "flow/GameSettings.h"
#include "platform/storage/Fields.h"
#include "platform/storage/Result.h"

// The authored values of the whole game, as the content folder gives them: one file per data
// asset, plus the course of every level scene. Everything here is read and checked before the
// game opens its saves, so a broken content file stops the start with one line and touches
// nothing in the data folder.

// One ball of the roster; its material and its preview picture are made from its colour.
struct BallContent {
    int32_t ballIndex = 0;
    std::string ballName;
    // "#RRGGBB".
    std::string color;
    bool outOfGame = false;

    static auto Fields() {
        using R = BallContent;
        return std::tuple{
            storage::Field{"ballIndex", &R::ballIndex}, storage::Field{"ballName", &R::ballName},
            storage::Field{"color", &R::color}, storage::Field{"outOfGame", &R::outOfGame}};
    }
};

// "roster.json"
struct RosterContent {
    std::vector<BallContent> ballDataCollection;

    static auto Fields() {
        return std::tuple{storage::Field{"ballDataCollection", &RosterContent::ballDataCollection}};
    }
};

struct TrackContent {
    int32_t trackIndex = 0;
    int32_t trackUnlockCost = 0;

    static auto Fields() {
        return std::tuple{storage::Field{"trackIndex", &TrackContent::trackIndex},
                          storage::Field{"trackUnlockCost", &TrackContent::trackUnlockCost}};
    }
};

// "tracks.json": the unlock entries, in course order.
struct TracksContent {
    std::vector<TrackContent> trackDataCollection;

    static auto Fields() {
        return std::tuple{
            storage::Field{"trackDataCollection", &TracksContent::trackDataCollection}};
    }
};

// "money.json": the money of a fresh installation and the three upgrade records.
struct MoneyContent {
    int32_t money = 0;
    std::vector<IncrementalData> incrementalDatas;

    static auto Fields() {
        return std::tuple{storage::Field{"money", &MoneyContent::money},
                          storage::Field{"incrementalDatas", &MoneyContent::incrementalDatas}};
    }
};

// "levels.json": the level counters of a fresh installation and the loop of the level scenes.
struct LevelsContent {
    int32_t currentLevel = 1;
    int32_t currentLevelIndex = 1;
    int32_t levelCount = 1;
    int32_t loopStartLevel = 1;

    static auto Fields() {
        using R = LevelsContent;
        return std::tuple{storage::Field{"currentLevel", &R::currentLevel},
                          storage::Field{"currentLevelIndex", &R::currentLevelIndex},
                          storage::Field{"levelCount", &R::levelCount},
                          storage::Field{"loopStartLevel", &R::loopStartLevel}};
    }
};

// "settings.json": the screen-flow settings asset as it is authored, then the tutorial's words
// and the game data record's starting money.
struct SettingsContent : GameSettings {
    TutorialHintsContent tutorialHints;
    float gameDataMoney = 0.0f;

    static auto Fields() {
        using R = SettingsContent;
        return std::tuple_cat(GameSettings::Fields(),
                              std::tuple{storage::Field{"tutorialHints", &R::tutorialHints},
                                         storage::Field{"gameDataMoney", &R::gameDataMoney}});
    }
};

// "ranking.json": where a new player starts on the ranking board, and how many bot tiles the
// board has.
struct RankingContent {
    int32_t playerOrder = 1500;
    int32_t botTiles = 20;

    static auto Fields() {
        return std::tuple{storage::Field{"playerOrder", &RankingContent::playerOrder},
                          storage::Field{"botTiles", &RankingContent::botTiles}};
    }
};

// One sound entry: its name, the tone its clip is synthesised from, and how it plays.
struct SoundContent : ToneContent {
    // A member of the game's sound names ("Win", "Clicked", ...).
    std::string name;
    float volume = 0.75f;
    float volumeVariance = 0.1f;
    float pitch = 1.0f;
    float pitchVariance = 0.1f;
    bool loop = false;

    static auto Fields() {
        using R = SoundContent;
        return std::tuple_cat(std::tuple{storage::Field{"name", &R::name}}, ToneContent::Fields(),
                              std::tuple{storage::Field{"volume", &R::volume},
                                         storage::Field{"volumeVariance", &R::volumeVariance},
                                         storage::Field{"pitch", &R::pitch},
                                         storage::Field{"pitchVariance", &R::pitchVariance},
                                         storage::Field{"loop", &R::loop}});
    }
};

// "sounds.json": the named effects, and the game's own sounds. A file without cues leaves the
// game to its named effects alone.
struct SoundsContent {
    std::vector<SoundContent> sounds;
    std::vector<CueContent> cues;
    ImpactContent impacts;
    RollingContent rolling;

    static auto Fields() {
        using R = SoundsContent;
        return std::tuple{storage::Field{"sounds", &R::sounds}, storage::Field{"cues", &R::cues},
                          storage::Field{"impacts", &R::impacts},
                          storage::Field{"rolling", &R::rolling}};
    }
};

// "bets.json": the odd of every bet row.
struct BetsContent {
    float odd = 2.0f;

    static auto Fields() { return std::tuple{storage::Field{"odd", &BetsContent::odd}}; }
};

// The course of one level scene: "levels/Level<n>.json" and the OBJ pieces it names.
struct LevelCourse {
    std::string file;
    CourseLayout layout;
    ObjPieces pieces;
};

// Every content file of the game, read and checked.
struct GameContent {
    std::filesystem::path folder;
    RosterContent roster;
    TracksContent tracks;
    MoneyContent money;
    LevelsContent levels;
    SettingsContent settings;
    RankingContent ranking;
    SoundsContent sounds;
    BetsContent bets;
    CamerasContent cameras;
    // The course of level scene n is courses[n - 1].
    std::vector<LevelCourse> courses;
};

// Reads every content file of the folder. The error, when there is one, is one line naming
// the file, the member and what is wrong with it.
[[nodiscard]] storage::Result<GameContent> LoadGameContent(const std::filesystem::path& folder);
