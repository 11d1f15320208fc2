/*
 * Sound reaches the file in two steps: backend calls change the mixer at once, and MixUntil later
 * pulls the samples that are due and appends them. The count of samples written is the recorder's
 * only clock, so cue times and the reported length both come from it. Open must succeed before a
 * recorder exists, which is why the other methods use the file handle without checking it.
 * InstallAudioFileRecorder hands the recorder to the engine and drives MixUntil once a frame.
 */
#include "platform/audio/AudioFileRecorder.h"

#include <sndfile.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <fstream>

#include "platform/audio/AudioOutput.h"
#include "platform/core/Engine.h"

namespace audio {

namespace {

// The libsndfile format for the file's extension, or 0 for one it does not write here.
int FormatFor(const std::filesystem::path& file) {
    // Lower-cased first, so "Take.WAV" is accepted as well; the cast to unsigned char keeps
    // tolower defined for bytes above 127.
    std::string extension = file.extension().string();
    std::transform(extension.begin(), extension.end(), extension.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    if (extension == ".wav") return SF_FORMAT_WAV | SF_FORMAT_PCM_16;
    if (extension == ".ogg") return SF_FORMAT_OGG | SF_FORMAT_VORBIS;
    return 0;
}

std::string Fixed(double value, int decimals) {
    char text[32];
    std::snprintf(text, sizeof text, "%.*f", decimals, value);
    return text;
}

}  // namespace

// Owns the libsndfile handle, so an early return from Open or the recorder's end closes the file.
struct AudioFileRecorder::SoundFile {
    SNDFILE* handle = nullptr;
    ~SoundFile() {
        if (handle) sf_close(handle);
    }
};

std::unique_ptr<AudioFileRecorder> AudioFileRecorder::Open(const std::filesystem::path& file,
                                                           std::string& error) {
    const int format = FormatFor(file);
    if (format == 0) {
        error = "cannot record sound to " + file.string() + ": the name must end in .wav or .ogg";
        return nullptr;
    }
    SF_INFO info{};
    info.samplerate = kSampleRate;
    info.channels = 1;
    info.format = format;
    auto sound = std::make_unique<SoundFile>();
    sound->handle = sf_open(file.c_str(), SFM_WRITE, &info);
    if (!sound->handle) {
        // With no handle to ask, a null argument makes libsndfile report why the last open failed.
        error = "cannot record sound to " + file.string() + ": " + sf_strerror(nullptr);
        return nullptr;
    }
    if ((format & SF_FORMAT_TYPEMASK) == SF_FORMAT_WAV) {
        // A run that is killed still leaves a file that plays up to where it got. (A Vorbis
        // stream has no such header, and loses its last pages when asked to keep it.)
        sf_command(sound->handle, SFC_SET_UPDATE_HEADER_AUTO, nullptr, SF_TRUE);
    } else {
        // On libsndfile's scale of 0 to 1; it has to be set before the first samples are written.
        double quality = 0.4;
        sf_command(sound->handle, SFC_SET_VBR_ENCODING_QUALITY, &quality, sizeof quality);
    }
    // The constructor is private, so make_unique cannot call it.
    return std::unique_ptr<AudioFileRecorder>(new AudioFileRecorder(file, std::move(sound)));
}

AudioFileRecorder::AudioFileRecorder(std::filesystem::path file, std::unique_ptr<SoundFile> sound)
    : file_(std::move(file)), sound_(std::move(sound)) {}

// Defined here because unique_ptr can only delete SoundFile where its full definition is known.
AudioFileRecorder::~AudioFileRecorder() = default;

void AudioFileRecorder::Play(const Voice& voice) {
    // Stamped with the time already mixed, since the voice can only sound in samples written after
    // this point. A voice without a clip is listed with an empty name.
    cues_.push_back({Seconds(), voice.sourceName, voice.clip ? voice.clip->name : std::string(),
                     voice.volume, voice.pitch});
    mixer_.Play(voice);
}

void AudioFileRecorder::MixUntil(double seconds) {
    // Counts from the recording's start, so rounding never adds up over frames: at 0.5 s the total
    // is 22050, and with 11025 already written 11025 are due.
    const auto due = static_cast<int64_t>(std::floor(seconds * kSampleRate)) - written_;
    // Game time that stood still adds nothing, and a negative count never reaches the resize.
    if (due <= 0) return;
    buffer_.resize(static_cast<size_t>(due));
    mixer_.Mix(buffer_, 1, kSampleRate);
    sf_writef_float(sound_->handle, buffer_.data(), due);
    written_ += due;
}

bool AudioFileRecorder::WriteCueSheet(const std::filesystem::path& sheet,
                                      std::string& error) const {
    std::ofstream out(sheet);
    out << "seconds\tsource\tclip\tvolume\tpitch\n";
    for (const Cue& cue : cues_)
        out << Fixed(cue.seconds, 3) << '\t' << cue.source << '\t' << cue.clip << '\t'
            << Fixed(cue.volume, 3) << '\t' << Fixed(cue.pitch, 3) << '\n';
    // Closing flushes the buffered text, so a late write failure still shows in the check below.
    out.close();
    if (!out) {
        error = "cannot write the list of sounds " + sheet.string();
        return false;
    }
    return true;
}

AudioFileRecorder& InstallAudioFileRecorder(engine::Engine& engine,
                                            std::unique_ptr<AudioFileRecorder> recorder) {
    // Taken before the move; the recorder stays at the same address once the audio output owns it.
    AudioFileRecorder& ref = *recorder;
    engine.AddService(std::make_unique<AudioOutput>(std::move(recorder)));
    const int64_t startTicks = engine.Time().Ticks();
    engine.AddFrameHook(engine::FrameStage::End, [&engine, &ref, startTicks] {
        ref.MixUntil(static_cast<double>(engine.Time().Ticks() - startTicks) /
                     static_cast<double>(engine::kTicksPerSecond));
    });
    return ref;
}

std::string RecordingSummary(const AudioFileRecorder& recorder) {
    const uint64_t cut = recorder.ClippedSamples();
    return "[audio] recorded " + Fixed(recorder.Seconds(), 1) + " s of sound to " +
           recorder.File().string() + ": " + std::to_string(recorder.Cues().size()) +
           " sounds started, peak " + Fixed(recorder.Peak(), 3) + ", " +
           (cut == 0 ? std::string("no sample cut") : std::to_string(cut) + " samples cut");
}

}  // namespace audio
