#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string_view>

// The game's own sounds, beside the named effects of the audio manager: the moments of a race
// and of the screens between races that a player hears.
enum class GameSound : int32_t {
    Countdown,  // each second of the three before the release
    Release,    // the blocker goes
    Impact,     // a ball hits the course or another ball
    Rolling,    // a ball rolling, looped, as loud and as high as it is fast
    Lava,       // a ball falls into lava
    Finish,     // a ball crosses the finish line
    Winner,     // the race's first finisher
    Coins,      // the level-end earnings are claimed
    RankTick,   // the ranking climb passes a rank
    Click,      // any other button
    Music,      // the quiet loop under the whole level
};

inline constexpr std::array kGameSounds{
    GameSound::Countdown, GameSound::Release, GameSound::Impact, GameSound::Rolling,
    GameSound::Lava,      GameSound::Finish,  GameSound::Winner, GameSound::Coins,
    GameSound::RankTick,  GameSound::Click,   GameSound::Music,
};

// "Countdown", "Release", ...: the names the content gives them.
[[nodiscard]] std::string_view GameSoundName(GameSound sound);
[[nodiscard]] std::optional<GameSound> ParseGameSound(std::string_view name);
