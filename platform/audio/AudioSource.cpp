/*
 * Playback is tracked by game time alone, and the backend is told of changes but never asked for
 * its position. The playhead holds the clip seconds reached at the last mark, and the time since
 * then is scaled by the current pitch. Anything that changes the rate must therefore move the mark
 * first.
 */
#include "platform/audio/AudioSource.h"

#include <algorithm>
#include <cmath>

#include "platform/audio/AudioOutput.h"
#include "platform/core/Engine.h"

namespace audio {

AudioOutput* AudioSource::Output() {
    AudioOutput* output = GetEngine().FindService<AudioOutput>();
    if (!output) {
        if (!reportedNoOutput_)
            Write("[audio] no audio output: " + GetObject().Name() + " plays silently");
        reportedNoOutput_ = true;
        return nullptr;
    }
    // 0 means no id yet, as the output counts from 1; the id is then kept for every later voice.
    if (sourceId_ == 0) sourceId_ = output->NewSourceId();
    return output;
}

Voice AudioSource::MakeVoice() const {
    return Voice{sourceId_, GetObject().Name(), clip_, volume_, pitch_, loop_, bus_};
}

double AudioSource::Playhead() const {
    const double elapsed = static_cast<double>(Time().Ticks() - markTick_) /
                           static_cast<double>(engine::kTicksPerSecond);
    // At pitch 2, 1.5 s after Play gives 3.0; a change to pitch 1 stores that, and one second
    // later it is 4.0.
    return playhead_ + elapsed * pitch_;
}

void AudioSource::MarkPlayhead() {
    if (!playing_) return;
    playhead_ = Playhead();
    markTick_ = Time().Ticks();
}

void AudioSource::SendUpdate() {
    if (!playing_) return;
    if (AudioOutput* output = Output()) output->Backend().Update(MakeVoice());
}

void AudioSource::SetClip(AudioClipRef clip) {
    if (clip == clip_) return;
    // Stopped before the swap, so the backend's Stop still carries the old clip.
    Stop();
    clip_ = std::move(clip);
}

void AudioSource::SetVolume(float volume) {
    volume_ = volume > 0.0f ? std::min(volume, 1.0f) : 0.0f;
    SendUpdate();
}

void AudioSource::SetPitch(float pitch) {
    MarkPlayhead();
    pitch_ = pitch > 0.0f ? pitch : 0.0f;
    SendUpdate();
}

void AudioSource::SetLoop(bool loop) {
    // Folding first gives the total over all passes: 5.0 s into a 2 s clip becomes 1.0 below,
    // leaving one second to play.
    MarkPlayhead();
    // Leaving a loop mid-way plays out the current pass rather than ending at once.
    if (loop_ && !loop && clip_ && clip_->LengthSeconds() > 0.0f)
        playhead_ = std::fmod(playhead_, static_cast<double>(clip_->LengthSeconds()));
    loop_ = loop;
    SendUpdate();
}

void AudioSource::Play() {
    if (!IsActiveAndEnabled() || GetObject().DestroyQueued()) {
        Write("[audio] " + GetObject().Name() + " is not active: sound not played");
        return;
    }
    playing_ = true;
    playhead_ = 0.0;
    markTick_ = Time().Ticks();
    if (AudioOutput* output = Output()) output->Backend().Play(MakeVoice());
}

void AudioSource::Stop() {
    // The flag outlasts a clip that ran out, so the first Stop after that still reaches the
    // backend.
    if (!playing_) return;
    playing_ = false;
    if (AudioOutput* output = Output()) output->Backend().Stop(MakeVoice());
}

bool AudioSource::IsPlaying() const {
    if (!playing_ || !clip_ || clip_->samples.empty()) return false;
    // At pitch 0 the playhead stands still, so a clip held before its end counts as playing.
    return loop_ || Playhead() < static_cast<double>(clip_->LengthSeconds());
}

}  // namespace audio
