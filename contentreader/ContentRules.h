#pragma once

#include <cstdint>
#include <glm/vec4.hpp>
#include <optional>
#include <string>
#include <string_view>

#include "platform/audio/ClipSynthesizer.h"
#include "services/Audio.h"

// The names of the content files and the limits the game holds them to.
namespace content {

inline constexpr const char* kRosterFile = "roster.json";
inline constexpr const char* kTracksFile = "tracks.json";
inline constexpr const char* kMoneyFile = "money.json";
inline constexpr const char* kLevelsFile = "levels.json";
inline constexpr const char* kSettingsFile = "settings.json";
inline constexpr const char* kRankingFile = "ranking.json";
inline constexpr const char* kSoundsFile = "sounds.json";
inline constexpr const char* kBetsFile = "bets.json";
inline constexpr const char* kCamerasFile = "cameras.json";
// The course of level scene `number` (1 up to the level count): "levels/Level1.json".
[[nodiscard]] std::string LevelCourseFile(int number);

// A fresh installation races two balls.
inline constexpr int32_t kMinRosterBalls = 2;
inline constexpr int32_t kMaxLevelScenes = 99;
inline constexpr float kMaxWaitSeconds = 600.0f;
// Ranks beyond 2^24 are not all whole floats, and the climb counts ranks down in floats.
inline constexpr int32_t kMaxRank = 16777216;
// Enough bots to fill the view above and below the player's tile while it climbs.
inline constexpr int32_t kMinBotTiles = 10;
inline constexpr int32_t kMaxBotTiles = 100;
inline constexpr float kMaxClipSeconds = audio::kMaxClipSeconds;
// Voices one of the game's own sounds may have.
inline constexpr int32_t kMaxCueVoices = 16;
inline constexpr float kMaxOdd = 100.0f;
// The camera director cycles through three cameras.
inline constexpr int32_t kCycledCameras = 3;
inline constexpr float kLeastCameraDistance = 2.0f;
inline constexpr float kMostCameraDistance = 40.0f;
inline constexpr float kMostNoiseShift = 1.0f;
inline constexpr float kMostNoiseDegrees = 10.0f;

// "#RRGGBB" as an opaque colour.
[[nodiscard]] std::optional<glm::vec4> ParseColor(std::string_view text);
[[nodiscard]] std::optional<Audio> ParseAudio(std::string_view text);
[[nodiscard]] std::optional<audio::Waveform> ParseWaveform(std::string_view text);
// A note's name ("C4", "F#5", "Bb3", from C0 to B8) as its pitch in Hz, A4 being 440.
[[nodiscard]] std::optional<float> ParseNote(std::string_view text);

}  // namespace content
