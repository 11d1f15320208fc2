/*
 * Converts game sounds to their content names and back. Parsing compares against the same switch
 * that names them, so a sound needs both a case here and an entry in `kGameSounds` to be found by
 * name.
 */
#include "sound/GameSound.h"

std::string_view GameSoundName(GameSound sound) {
    switch (sound) {
        case GameSound::Countdown:
            return "Countdown";
        case GameSound::Release:
            return "Release";
        case GameSound::Impact:
            return "Impact";
        case GameSound::Rolling:
            return "Rolling";
        case GameSound::Lava:
            return "Lava";
        case GameSound::Finish:
            return "Finish";
        case GameSound::Winner:
            return "Winner";
        case GameSound::Coins:
            return "Coins";
        case GameSound::RankTick:
            return "RankTick";
        case GameSound::Click:
            return "Click";
        case GameSound::Music:
            return "Music";
    }
    // Reached only by a value outside the enumeration.
    return "";
}

std::optional<GameSound> ParseGameSound(std::string_view name) {
    // The match is exact: "click" or an empty name gives nullopt.
    for (GameSound sound : kGameSounds)
        if (GameSoundName(sound) == name) return sound;
    return std::nullopt;
}
