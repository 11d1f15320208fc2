/*
 * Opens SDL's default sound device and feeds it from a Mixer. Calls from the game reach the mixer
 * through Locked, while SDL calls Fill to have the next buffer mixed. Both work on the same
 * voices, so the device's lock is what keeps a buffer from being mixed halfway through a change.
 */
#include "platform/audio/sdl/SdlAudioDevice.h"

#include <SDL.h>

#include <span>
#include <string>

#include "platform/audio/AudioOutput.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"

namespace audio {

SdlAudioDevice::SdlAudioDevice(engine::Log& log) {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        log.Write(std::string("[audio] no sound device, playing silently: ") + SDL_GetError());
        return;
    }
    // Kept apart from device_, since the subsystem can start and the device still fail to open;
    // the destructor then has only the subsystem to quit.
    subsystemStarted_ = true;
    SDL_AudioSpec wanted{};
    wanted.freq = 44100;
    wanted.format = AUDIO_F32SYS;
    wanted.channels = 2;
    wanted.samples = 1024;
    wanted.callback = &SdlAudioDevice::Fill;
    wanted.userdata = this;
    SDL_AudioSpec got{};
    // The device may choose its rate and channel count; the format stays float.
    device_ =
        SDL_OpenAudioDevice(nullptr, 0, &wanted, &got,
                            SDL_AUDIO_ALLOW_FREQUENCY_CHANGE | SDL_AUDIO_ALLOW_CHANNELS_CHANGE);
    if (device_ == 0) {
        log.Write(std::string("[audio] no sound device, playing silently: ") + SDL_GetError());
        return;
    }
    rate_ = got.freq;
    channels_ = got.channels;
    // SDL opens a device paused, so Fill first runs after this, when rate_ and channels_ already
    // hold what the device granted.
    SDL_PauseAudioDevice(device_, 0);
}

SdlAudioDevice::~SdlAudioDevice() {
    // Closing comes first: it ends the callbacks, which would otherwise go on using mixer_ while
    // the members are destroyed.
    if (device_) SDL_CloseAudioDevice(device_);
    if (subsystemStarted_) SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

template <class Call>
void SdlAudioDevice::Locked(Call&& call) {
    // Without a device the call is dropped, not kept for later.
    if (!device_) return;
    SDL_LockAudioDevice(device_);
    call();
    SDL_UnlockAudioDevice(device_);
}

// SDL counts in bytes: 1024 stereo frames arrive as 8192 bytes, which makes 2048 floats.
void SdlAudioDevice::Fill(void* self, uint8_t* stream, int bytes) {
    auto& device = *static_cast<SdlAudioDevice*>(self);
    // SDL holds the device's lock around this call.
    std::span<float> out(reinterpret_cast<float*>(stream),
                         static_cast<size_t>(bytes) / sizeof(float));
    device.mixer_.Mix(out, device.channels_, device.rate_);
}

void SdlAudioDevice::Play(const Voice& voice) {
    Locked([&] { mixer_.Play(voice); });
}
void SdlAudioDevice::Update(const Voice& voice) {
    Locked([&] { mixer_.Update(voice); });
}
void SdlAudioDevice::Stop(const Voice& voice) {
    Locked([&] { mixer_.Stop(voice); });
}
void SdlAudioDevice::SetMasterVolume(float volume) {
    Locked([&] { mixer_.SetMasterVolume(volume); });
}
void SdlAudioDevice::SetBusGain(Bus bus, float gain) {
    Locked([&] { mixer_.SetBusGain(bus, gain); });
}

// Stays 0 when Locked drops the call.
size_t SdlAudioDevice::PlayingCount() {
    size_t count = 0;
    Locked([&] { count = mixer_.PlayingCount(); });
    return count;
}

SdlAudioDevice& InstallSdlAudio(engine::Engine& engine) {
    auto device = std::make_unique<SdlAudioDevice>(engine.GetLog());
    SdlAudioDevice& ref = *device;
    engine.AddService(std::make_unique<AudioOutput>(std::move(device)));
    return ref;
}

}  // namespace audio
