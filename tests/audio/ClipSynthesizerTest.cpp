/*
 * Checks the samples that SynthesizeClip and SynthesizeLayers compute from a set of parameters.
 * Pitch is measured by counting upward zero crossings and loudness by root mean square, so the
 * tests need no stored reference audio. Most start from a plain tone with no envelope or sweep and
 * switch on the one feature under test, often comparing the result with a clip made without it.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>

#include "platform/audio/ClipSynthesizer.h"

using audio::ClipParameters;
using audio::SynthesizeClip;
using audio::Waveform;

namespace {

// Rises through zero once per cycle for every waveform, since each starts at 0 going up.
int UpwardCrossings(const std::vector<float>& s, size_t from, size_t to) {
    // Counts steps from below zero to zero or above. The index starts at 1 at the lowest because
    // each step looks at the sample before it, so the rise out of a clip's very first sample is
    // not counted.
    int crossings = 0;
    for (size_t i = std::max<size_t>(from, 1); i < to; ++i)
        if (s[i - 1] < 0.0f && s[i] >= 0.0f) ++crossings;
    return crossings;
}

// Equal start and end pitch rules out a sweep, and zero attack and release keep the envelope from
// scaling any sample.
ClipParameters PlainTone(Waveform waveform, float hz, float seconds) {
    ClipParameters p;
    p.waveform = waveform;
    p.startPitch = p.endPitch = hz;
    p.attack = p.release = 0.0f;
    p.length = seconds;
    return p;
}

}  // namespace

TEST(ClipSynthesizer, EveryWaveformHasTheAskedLengthPitchAndRange) {
    for (Waveform w : {Waveform::Sine, Waveform::Square, Waveform::Triangle, Waveform::Saw}) {
        SCOPED_TRACE(static_cast<int>(w));
        const auto clip = SynthesizeClip("tone", PlainTone(w, 441.0f, 1.0f));
        ASSERT_EQ(clip->samples.size(), 44100u);
        EXPECT_EQ(clip->sampleRate, 44100);
        EXPECT_FLOAT_EQ(clip->LengthSeconds(), 1.0f);
        const int cycles = UpwardCrossings(clip->samples, 0, clip->samples.size());
        // One second at 441 Hz holds 441 cycles, but the first begins at sample 0 with nothing
        // negative before it, leaving 440. Rounding at the end may add one more.
        EXPECT_GE(cycles, 440);
        EXPECT_LE(cycles, 441);
        const auto [lo, hi] = std::minmax_element(clip->samples.begin(), clip->samples.end());
        EXPECT_GE(*lo, -1.0f);
        EXPECT_LE(*hi, 1.0f);
        // A cycle is 44100 / 441 = 100 samples. A saw that climbs by 2 per cycle moves 0.02 per
        // sample, so its highest sample may stop at 0.98; the bound of 0.97 leaves room for that.
        EXPECT_LT(*lo, -0.97f);
        EXPECT_GT(*hi, 0.97f);
    }
}

TEST(ClipSynthesizer, SweepRisesFromStartToEndPitch) {
    ClipParameters p = PlainTone(Waveform::Sine, 200.0f, 1.0f);
    p.endPitch = 800.0f;
    const auto clip = SynthesizeClip("sweep", p);
    const size_t n = clip->samples.size();
    // Average pitch over the first tenth is about 230 Hz, over the last tenth about 770 Hz.
    const int first = UpwardCrossings(clip->samples, 0, n / 10);
    const int last = UpwardCrossings(clip->samples, n - n / 10, n);
    // The pitch moves evenly by 600 Hz over the second. The first tenth runs from 200 to 260 Hz,
    // so 230 Hz for 0.1 s is 23 cycles; the last runs from 740 to 800 Hz and gives 77. The margin
    // of 2 covers cycles cut at the edges.
    EXPECT_NEAR(first, 23, 2);
    EXPECT_NEAR(last, 77, 2);
}

TEST(ClipSynthesizer, EnvelopeRisesFromSilenceAndFadesToSilence) {
    // A square wave is at full height on every sample, so its absolute value is the envelope
    // itself.
    ClipParameters p = PlainTone(Waveform::Square, 440.0f, 0.5f);
    p.attack = 0.1f;
    // Counted back from the end of the 0.5 s clip, the release runs from 0.3 s to 0.5 s.
    p.release = 0.2f;
    const auto clip = SynthesizeClip("env", p);
    const auto& s = clip->samples;
    const auto at = [&](float seconds) {
        return std::fabs(s[static_cast<size_t>(seconds * 44100.0f)]);
    };
    EXPECT_EQ(s.front(), 0.0f);
    EXPECT_NEAR(at(0.05f), 0.5f, 0.01f);  // half way up the attack
    EXPECT_NEAR(at(0.2f), 1.0f, 1e-6f);   // held between attack and release
    EXPECT_NEAR(at(0.4f), 0.5f, 0.01f);   // half way down the release
    EXPECT_LT(std::fabs(s.back()), 0.001f);
}

TEST(ClipSynthesizer, NoiseIsRepeatableAndReplacesTheToneByItsShare) {
    ClipParameters p = PlainTone(Waveform::Sine, 100.0f, 0.2f);
    p.noise = 1.0f;
    const auto a = SynthesizeClip("hiss", p);
    const auto b = SynthesizeClip("hiss", p);
    // Exact equality: the noise must come from a fixed sequence, not from the clock or from state
    // left by an earlier call.
    EXPECT_EQ(a->samples, b->samples);
    // Pure noise crosses zero far more often than a 100 Hz tone (20 cycles in 0.2 s).
    EXPECT_GT(UpwardCrossings(a->samples, 0, a->samples.size()), 1000);

    // The check below also relies on the noise sequence being the same whatever the clip's name or
    // noise share, since it combines the separate pure tone and pure noise clips.
    p.noise = 0.0f;
    const auto tone = SynthesizeClip("tone", p);
    p.noise = 0.25f;
    const auto mixed = SynthesizeClip("mix", p);
    // One tone cycle is 441 samples, which shares no factor with 97, so the checked samples fall
    // on different phases of the wave.
    for (size_t i = 0; i < tone->samples.size(); i += 97)
        EXPECT_NEAR(mixed->samples[i], 0.75f * tone->samples[i] + 0.25f * a->samples[i], 1e-5f);
}

TEST(ClipSynthesizer, UnusableParametersGiveAShortOrEmptyClipNotACrash) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    // Expected sizes are length times rate after the fallbacks: 0.5 s at 44100 is 22050 samples,
    // and 240000 samples at 8000 per second is a limit of 30 s.
    struct Case {
        float length;
        int sampleRate;
        size_t samples;
    } cases[] = {
        {-1.0f, 44100, 0},    {nan, 44100, 0},
        {0.0f, 44100, 0},     {0.5f, 0, 22050},  // falls back to 44100
        {1e9f, 8000, 240000},                    // cut to the longest clip
    };
    for (const Case& c : cases) {
        ClipParameters p;
        p.length = c.length;
        p.sampleRate = c.sampleRate;
        // The bad attack and pitch go into every case, so they are also tried on clips that do
        // have samples, where a NaN could spread.
        p.attack = nan;
        p.startPitch = -5.0f;
        const auto clip = SynthesizeClip("odd", p);
        EXPECT_EQ(clip->samples.size(), c.samples) << c.length;
        for (float v : clip->samples) ASSERT_FALSE(std::isnan(v));
    }
}

namespace {

// Sums in double so that thousands of small squares keep their precision. An empty range gives 0
// rather than a division by zero. A full sine measures the square root of one half, about 0.707.
float Rms(const std::vector<float>& s, size_t from, size_t to) {
    double sum = 0.0;
    for (size_t i = from; i < to; ++i) sum += static_cast<double>(s[i]) * s[i];
    return to > from ? static_cast<float>(std::sqrt(sum / static_cast<double>(to - from))) : 0.0f;
}

}  // namespace

TEST(ClipSynthesizer, NotesPlayAtTheirTimesAndPitchesEachUnderItsOwnEnvelope) {
    ClipParameters tune = PlainTone(Waveform::Sine, 0.0f, 1.0f);
    tune.attack = 0.01f;
    tune.release = 0.05f;
    tune.notes = {{.start = 0.1f, .length = 0.3f, .pitch = 200.0f},
                  {.start = 0.5f, .length = 0.3f, .pitch = 800.0f, .level = 0.5f},
                  {.start = 1.5f, .length = 0.3f, .pitch = 400.0f}};  // past the end: dropped
    const auto clip = SynthesizeClip("tune", tune);
    const auto& s = clip->samples;
    ASSERT_EQ(s.size(), 44100u);
    const auto sample = [](float seconds) { return static_cast<size_t>(seconds * 44100.0f); };

    EXPECT_EQ(Rms(s, 0, sample(0.1f)), 0.0f) << "silent before the first note";
    EXPECT_EQ(Rms(s, sample(0.4f), sample(0.5f)), 0.0f) << "and between the notes";
    EXPECT_EQ(Rms(s, sample(0.8f), s.size()), 0.0f) << "and after the last one that fits";
    // 0.3 s at 200 Hz is 60 cycles, and at 800 Hz it is 240; one may be lost at the silent edge.
    EXPECT_NEAR(UpwardCrossings(s, sample(0.1f), sample(0.4f)), 60, 1);
    EXPECT_NEAR(UpwardCrossings(s, sample(0.5f), sample(0.8f)), 240, 1);
    // The window lies past the 0.01 s attack and ends before the release starts at 0.35 s, so it
    // sees the held level only. The second note, at level 0.5, measures half as much.
    EXPECT_NEAR(Rms(s, sample(0.15f), sample(0.3f)), std::sqrt(0.5f), 0.01f);
    EXPECT_NEAR(Rms(s, sample(0.55f), sample(0.7f)), 0.5f * std::sqrt(0.5f), 0.01f);
    // Each note fades in from silence and out to it.
    EXPECT_LT(std::fabs(s[sample(0.1f) + 1]), 0.01f);
    EXPECT_LT(std::fabs(s[sample(0.4f) - 1]), 0.01f);
}

TEST(ClipSynthesizer, LayersSumIntoOneClipAsLongAsTheLongestAndScaleDownToFullScale) {
    // Levels 0.5 and 0.25 add up to 0.75 at most, so this mix needs no scaling and can be compared
    // directly with the plain sum.
    ClipParameters low = PlainTone(Waveform::Sine, 100.0f, 0.5f);
    low.level = 0.5f;
    ClipParameters high = PlainTone(Waveform::Square, 1000.0f, 0.2f);
    high.level = 0.25f;
    const ClipParameters both[] = {low, high};
    const auto mixed = audio::SynthesizeLayers("both", both);
    const auto a = SynthesizeClip("low", low);
    const auto b = SynthesizeClip("high", high);
    ASSERT_EQ(mixed->samples.size(), a->samples.size());
    for (size_t i = 0; i < mixed->samples.size(); i += 31) {
        // The short layer ends after 0.2 s, or 8820 samples; from there to sample 22050 the low
        // tone stands alone.
        const float expected = a->samples[i] + (i < b->samples.size() ? b->samples[i] : 0.0f);
        ASSERT_NEAR(mixed->samples[i], expected, 1e-6f) << i;
    }

    // Twice a full sine is still a sine, at full scale: scaled, not cut flat at the top.
    const ClipParameters full = PlainTone(Waveform::Sine, 100.0f, 0.1f);
    // The sum peaks at 2, so scaling halves it and gives back the single sine sample for sample.
    // Cutting at 1 would keep the peaks right but fail the comparison with once.
    const ClipParameters twice[] = {full, full};
    const auto loud = audio::SynthesizeLayers("loud", twice);
    const auto once = SynthesizeClip("once", full);
    const auto [lo, hi] = std::minmax_element(loud->samples.begin(), loud->samples.end());
    EXPECT_FLOAT_EQ(*hi, 1.0f);
    EXPECT_FLOAT_EQ(*lo, -1.0f);
    for (size_t i = 0; i < loud->samples.size(); i += 7)
        ASSERT_NEAR(loud->samples[i], once->samples[i], 1e-5f) << i;
}

TEST(ClipSynthesizer, LowPassSoftensTheHighsAndKeepsTheLows) {
    // The second number is a share of the unfiltered loudness: a floor for the tone below the 300
    // Hz cutoff, a ceiling for the one above it.
    for (auto [hz, kept] : {std::pair{50.0f, 0.9f}, {5000.0f, 0.1f}}) {
        SCOPED_TRACE(hz);
        ClipParameters p = PlainTone(Waveform::Sine, hz, 0.5f);
        // Measures from 0.1 s to the end, leaving out the stretch where a filter may still be
        // settling.
        const float open = Rms(SynthesizeClip("open", p)->samples, 4410, 22050);
        p.lowPass = 300.0f;
        const float filtered = Rms(SynthesizeClip("soft", p)->samples, 4410, 22050);
        if (hz < 300.0f) {
            EXPECT_GT(filtered, kept * open);
        } else {
            EXPECT_LT(filtered, kept * open);
        }
    }
}

TEST(ClipSynthesizer, AFilteredLoopRunsOnAcrossItsSeamWithoutAStep) {
    // Half a cycle of a 1 Hz square: the clip holds +1 from end to end, so played as a loop it
    // is a steady +1, and so must its filtered form be, from the first sample on: a filter that
    // started from silence would rise from 0 at every pass.
    ClipParameters held = PlainTone(Waveform::Square, 1.0f, 0.5f);
    held.lowPass = 200.0f;
    const auto clip = SynthesizeClip("held", held);
    const auto& s = clip->samples;
    EXPECT_NEAR(s.front(), 1.0f, 1e-3f);
    EXPECT_NEAR(s.back(), 1.0f, 1e-3f);
}
