/*
 * Moves the player's settings between the preference store, memory and the engine. Load starts
 * from the defaults, lets ReadOver lay the stored text over them, and rewrites the entry when some
 * members did not read. ApplyTo then pushes the values into the engine's services; it saves
 * nothing, and Save applies nothing.
 */
#include "flow/PlayerSettings.h"

#include <algorithm>
#include <iterator>
#include <string>

#include "platform/audio/AudioOutput.h"
#include "platform/core/Engine.h"
#include "platform/haptics/Haptics.h"
#include "platform/render/Markings.h"
#include "platform/storage/Json.h"
#include "platform/storage/Unreadable.h"

storage::Result<storage::UnreadMembers> PlayerSettings::ReadOver(std::string_view text,
                                                                 PlayerSettings& settings) {
    // Taken before the overwrite, which would replace it with a speed that passes the range but is
    // not on offer.
    const int32_t speedBefore = settings.gameSpeed;
    storage::Result<storage::UnreadMembers> unread = storage::FromJsonOverwrite(text, settings);
    if (!unread) return unread;
    // The range lets 3 through; only the speeds on offer read.
    if (std::find(std::begin(kSpeeds), std::end(kSpeeds), settings.gameSpeed) ==
        std::end(kSpeeds)) {
        // With a stored 3 and a speed of 1 before, the 3 passes the range of 1 to 4, is listed
        // here as unread and gives way to 1. Listing it is what makes Load rewrite the entry.
        unread->push_back({"gameSpeed", std::to_string(settings.gameSpeed) +
                                            " is none of the speeds 1, 2 and 4"});
        settings.gameSpeed = speedBefore;
    }
    return unread;
}

PlayerSettings PlayerSettings::Load(const storage::Storage& storage) {
    PlayerSettings settings;
    const std::string text = storage.preferences.GetString(kKey, "");
    // No entry means the defaults, and nothing is written.
    if (text.empty()) return settings;
    const auto unread = ReadOver(text, settings);
    if (!unread) {
        storage::SetAsideUnreadableEntry(storage, kKey, text, unread.ErrorMessage());
        return PlayerSettings{};
    }
    // The damaged text stays aside; the entry is written clean from what is in play.
    if (!unread->empty() && storage::KeepEntryWithUnreadMembers(storage, kKey, text, *unread))
        settings.Save(storage);
    return settings;
}

void PlayerSettings::Save(const storage::Storage& storage) const {
    storage.preferences.SetString(kKey, storage::ToJson(*this));
}

void PlayerSettings::ApplyTo(engine::Engine& engine) const {
    if (auto* audio = engine.FindService<audio::AudioOutput>()) {
        audio->SetMuted(!soundOn);
        audio->SetPlayerVolume(volume);
        audio->SetBusMuted(audio::Bus::Music, !musicOn);
    }
    if (auto* haptics = engine.FindService<haptics::Haptics>()) haptics->SetEnabled(hapticsOn);
    engine.Time().SetScale(gameSpeed);
    engine::Markings::Of(engine).SetShown(ballMarkings);
}
