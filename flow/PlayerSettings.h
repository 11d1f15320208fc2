#pragma once

#include <cstdint>
#include <string_view>
#include <tuple>

#include "platform/storage/Fields.h"
#include "platform/storage/Result.h"
#include "platform/storage/Storage.h"

namespace engine {
class Engine;
}

// The player's own settings: sound on or off and how loud, the music on or off, haptics on or
// off, the game speed and the balls' markings. (Full screen belongs to the window, which keeps
// it with its size.) Kept as one JSON record under "PlayerSettings" in the preference store,
// read when the game starts and written at every change; a fresh install plays on the defaults
// below and writes nothing until the player changes one. A text that is no record is kept aside
// under "PlayerSettings.unreadable" with one log line; a member that does not read (a volume
// past full, a speed the game does not offer) keeps its default, named in one log line, and the
// entry is written again clean.
class PlayerSettings {
public:
    static constexpr const char* kKey = "PlayerSettings";
    // The game speeds the player may pick, as multiples of the normal pace.
    static constexpr int32_t kSpeeds[] = {1, 2, 4};

    bool soundOn = true;
    // 0 to 1.
    float volume = 1.0f;
    bool musicOn = true;
    bool hapticsOn = true;
    // One of kSpeeds.
    int32_t gameSpeed = 1;
    bool ballMarkings = false;

    static auto Fields() {
        using R = PlayerSettings;
        return std::tuple{storage::Field{"soundOn", &R::soundOn},
                          storage::Field{"volume", &R::volume, storage::Range<float>{0.0f, 1.0f}},
                          storage::Field{"musicOn", &R::musicOn},
                          storage::Field{"hapticsOn", &R::hapticsOn},
                          storage::Field{"gameSpeed", &R::gameSpeed, storage::Range<int32_t>{1, 4}},
                          storage::Field{"ballMarkings", &R::ballMarkings}};
    }

    // Reads the text over `settings` as a load does: the members that do not read keep their
    // values and are named; an error when the text is no record.
    [[nodiscard]] static storage::Result<storage::UnreadMembers> ReadOver(std::string_view text,
                                                                          PlayerSettings& settings);
    // The settings the store holds, the defaults where it holds none (see above).
    [[nodiscard]] static PlayerSettings Load(const storage::Storage& storage);
    void Save(const storage::Storage& storage) const;

    // Puts the settings in force: the audio output's levels, the haptics, the engine's time
    // scale and the markings. What the engine lacks (no audio output, say) is passed over.
    void ApplyTo(engine::Engine& engine) const;

    friend bool operator==(const PlayerSettings&, const PlayerSettings&) = default;
};
