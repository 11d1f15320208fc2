#pragma once

#include <vector>

#include "platform/core/Behaviour.h"
#include "platform/core/Ref.h"
#include "services/Audio.h"
#include "services/Sound.h"

// Plays the game's named sound effects, each entry on an audio source of its own.
// The first manager created keeps the accessor; a later one destroys its own object.
class AudioManager : public engine::Behaviour {
public:
    std::vector<Sound> sounds;

    static inline engine::Ref<AudioManager> instance;

    // Plays the first entry of that name with a freshly varied volume and pitch, restarting it
    // when it is already playing.
    void PlaySound(Audio sound);
    void StopSound(Audio sound);

protected:
    void OnCreate() override;

private:
    // The first entry of that name, or nullptr after the "not found" warning.
    Sound* FindSound(Audio sound);
};
