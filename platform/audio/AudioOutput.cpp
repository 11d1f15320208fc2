/*
 * Levels take two paths to the backend. The listener volume is passed on directly, while the
 * player's volume, the bus volumes, mutes and holds are combined in BusGain. Each setter of the
 * second kind stores its value and resends both gains, so the backend never has to combine them.
 */
#include "platform/audio/AudioOutput.h"

#include <algorithm>

namespace audio {

namespace {

// NaN and values below 0 count as 0.
float Level(float volume) { return volume > 0.0f ? std::min(volume, 1.0f) : 0.0f; }

// Enumerators serve as array indexes, so a new bus must also raise kBusCount and join the list in
// SendBusGains.
size_t Index(Bus bus) { return static_cast<size_t>(bus); }

}  // namespace

AudioOutput::AudioOutput(std::unique_ptr<AudioBackend> backend) : backend_(std::move(backend)) {
    // The backend must not be null; it gets its starting levels here, before any source can reach
    // it.
    backend_->SetMasterVolume(masterVolume_);
    SendBusGains();
}

void AudioOutput::SetMasterVolume(float volume) {
    masterVolume_ = Level(volume);
    backend_->SetMasterVolume(masterVolume_);
}

void AudioOutput::SetPlayerVolume(float volume) {
    playerVolume_ = Level(volume);
    SendBusGains();
}

void AudioOutput::SetMuted(bool muted) {
    muted_ = muted;
    SendBusGains();
}

void AudioOutput::SetBusVolume(Bus bus, float volume) {
    buses_[Index(bus)].volume = Level(volume);
    SendBusGains();
}

float AudioOutput::BusVolume(Bus bus) const { return buses_[Index(bus)].volume; }

void AudioOutput::SetBusMuted(Bus bus, bool muted) {
    buses_[Index(bus)].muted = muted;
    SendBusGains();
}

bool AudioOutput::BusMuted(Bus bus) const { return buses_[Index(bus)].muted; }

void AudioOutput::SetBusHeld(Bus bus, bool held) {
    buses_[Index(bus)].held = held;
    SendBusGains();
}

bool AudioOutput::BusHeld(Bus bus) const { return buses_[Index(bus)].held; }

float AudioOutput::BusGain(Bus bus) const {
    const BusLevel& level = buses_[Index(bus)];
    // Mutes and holds leave the volumes alone: 0.5 for the player and 0.8 for the bus give 0.4,
    // then 0 while held, then 0.4 again.
    return muted_ || level.muted || level.held ? 0.0f : playerVolume_ * level.volume;
}

void AudioOutput::SendBusGains() {
    for (Bus bus : {Bus::Effects, Bus::Music}) backend_->SetBusGain(bus, BusGain(bus));
}

}  // namespace audio
