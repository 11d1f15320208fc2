#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "platform/audio/AudioBackend.h"
#include "platform/audio/Mixer.h"

namespace engine {
class Engine;
}

namespace audio {

// Records what the game plays into a sound file instead of a device: the same mixer a device
// plays through, fed by game time, so a headless run (at any speed) records the round as a
// player would have heard it, sample for sample the same from the same seed. The file's name
// picks its format: ".wav" (16-bit) or ".ogg" (Vorbis).
class AudioFileRecorder final : public AudioBackend {
public:
    static constexpr int kSampleRate = 44100;

    // One start of a voice, for checking what sounded when.
    struct Cue {
        double seconds;
        std::string source;
        std::string clip;
        float volume;
        float pitch;
    };

    // Null, with `error` saying why, when the file cannot be made or its format is unknown.
    static std::unique_ptr<AudioFileRecorder> Open(const std::filesystem::path& file,
                                                   std::string& error);
    ~AudioFileRecorder() override;
    AudioFileRecorder(const AudioFileRecorder&) = delete;
    AudioFileRecorder& operator=(const AudioFileRecorder&) = delete;

    void Play(const Voice& voice) override;
    void Update(const Voice& voice) override { mixer_.Update(voice); }
    void Stop(const Voice& voice) override { mixer_.Stop(voice); }
    void SetMasterVolume(float volume) override { mixer_.SetMasterVolume(volume); }
    void SetBusGain(Bus bus, float gain) override { mixer_.SetBusGain(bus, gain); }

    // Mixes the sound up to `seconds` after the recording began into the file.
    void MixUntil(double seconds);

    [[nodiscard]] double Seconds() const { return static_cast<double>(written_) / kSampleRate; }
    [[nodiscard]] float Peak() const { return mixer_.Peak(); }
    [[nodiscard]] uint64_t ClippedSamples() const { return mixer_.ClippedSamples(); }
    [[nodiscard]] const std::vector<Cue>& Cues() const { return cues_; }
    // Writes every start into a text file, one a line: the second, the source, the clip, the
    // volume and the pitch, split by tabs under a header line. False, with `error` saying why,
    // when the file cannot be written.
    bool WriteCueSheet(const std::filesystem::path& sheet, std::string& error) const;
    [[nodiscard]] const std::filesystem::path& File() const { return file_; }

private:
    struct SoundFile;
    AudioFileRecorder(std::filesystem::path file, std::unique_ptr<SoundFile> sound);

    std::filesystem::path file_;
    std::unique_ptr<SoundFile> sound_;
    Mixer mixer_;
    std::vector<float> buffer_;
    int64_t written_ = 0;
    std::vector<Cue> cues_;
};

// Installs the engine's audio output over the recorder, mixing at the end of every frame up to
// that frame's game time (counted from now), and returns the recorder.
AudioFileRecorder& InstallAudioFileRecorder(engine::Engine& engine,
                                            std::unique_ptr<AudioFileRecorder> recorder);

// One line about a finished recording: its length, its file and its loudest sample.
[[nodiscard]] std::string RecordingSummary(const AudioFileRecorder& recorder);

}  // namespace audio
