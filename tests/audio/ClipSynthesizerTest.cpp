/*
 * Measures the samples that SynthesizeClip returns: length, pitch, range, envelope, noise share
 * and the handling of unusable input. The tests of valid input start from PlainTone, a steady tone
 * without fades, and change single fields before synthesizing. Pitch is read by counting upward
 * zero crossings, so an expected count is frequency times duration, with a margin for cycles cut
 * off at the edges of the counted range.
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
    int crossings = 0;
    // Starting at 1 or later keeps s[i - 1] inside the vector when the range begins at 0.
    for (size_t i = std::max<size_t>(from, 1); i < to; ++i)
        if (s[i - 1] < 0.0f && s[i] >= 0.0f) ++crossings;
    return crossings;
}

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
        // 441 Hz at 44100 samples a second gives exactly 100 samples per cycle.
        const auto clip = SynthesizeClip("tone", PlainTone(w, 441.0f, 1.0f));
        ASSERT_EQ(clip->samples.size(), 44100u);
        EXPECT_EQ(clip->sampleRate, 44100);
        EXPECT_FLOAT_EQ(clip->LengthSeconds(), 1.0f);
        const int cycles = UpwardCrossings(clip->samples, 0, clip->samples.size());
        // The rise at sample 0 has no negative sample before it, so 441 cycles count as 440; the
        // upper bound leaves room for one more at the edge.
        EXPECT_GE(cycles, 440);
        EXPECT_LE(cycles, 441);
        const auto [lo, hi] = std::minmax_element(clip->samples.begin(), clip->samples.end());
        EXPECT_GE(*lo, -1.0f);
        EXPECT_LE(*hi, 1.0f);
        // A saw climbs by 2 over 100 samples, 0.02 each, so the sample nearest its jump may reach
        // only 0.98.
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
    EXPECT_NEAR(first, 23, 2);
    EXPECT_NEAR(last, 77, 2);
}

TEST(ClipSynthesizer, EnvelopeRisesFromSilenceAndFadesToSilence) {
    ClipParameters p = PlainTone(Waveform::Square, 440.0f, 0.5f);
    p.attack = 0.1f;
    p.release = 0.2f;
    const auto clip = SynthesizeClip("env", p);
    const auto& s = clip->samples;
    const auto at = [&](float seconds) {
        // A full-level square wave is 1 or -1, so its magnitude is the envelope itself.
        return std::fabs(s[static_cast<size_t>(seconds * 44100.0f)]);
    };
    EXPECT_EQ(s.front(), 0.0f);
    EXPECT_NEAR(at(0.05f), 0.5f, 0.01f);  // half way up the attack
    EXPECT_NEAR(at(0.2f), 1.0f, 1e-6f);   // held between attack and release
    EXPECT_NEAR(at(0.4f), 0.5f, 0.01f);   // half way down the release
    // The last sample lies one step before the end: 1 / (0.2 * 44100) is about 0.0001, small but
    // not exactly 0.
    EXPECT_LT(std::fabs(s.back()), 0.001f);
}

TEST(ClipSynthesizer, NoiseIsRepeatableAndReplacesTheToneByItsShare) {
    ClipParameters p = PlainTone(Waveform::Sine, 100.0f, 0.2f);
    p.noise = 1.0f;
    const auto a = SynthesizeClip("hiss", p);
    const auto b = SynthesizeClip("hiss", p);
    EXPECT_EQ(a->samples, b->samples);
    // Pure noise crosses zero far more often than a 100 Hz tone (20 cycles in 0.2 s).
    EXPECT_GT(UpwardCrossings(a->samples, 0, a->samples.size()), 1000);

    p.noise = 0.0f;
    const auto tone = SynthesizeClip("tone", p);
    p.noise = 0.25f;
    // The clip name differs from "hiss", yet the same noise samples are expected, so the noise
    // must not depend on the name.
    const auto mixed = SynthesizeClip("mix", p);
    // A 100 Hz cycle is 441 samples long, so a stride of 97 lands on varying phases.
    for (size_t i = 0; i < tone->samples.size(); i += 97)
        EXPECT_NEAR(mixed->samples[i], 0.75f * tone->samples[i] + 0.25f * a->samples[i], 1e-5f);
}

TEST(ClipSynthesizer, UnusableParametersGiveAShortOrEmptyClipNotACrash) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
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
        // Every case also carries a NaN attack and a negative pitch, and the length must still
        // come out as listed. The cut at 240000 samples is 30 seconds at 8000 a second.
        p.attack = nan;
        p.startPitch = -5.0f;
        const auto clip = SynthesizeClip("odd", p);
        EXPECT_EQ(clip->samples.size(), c.samples) << c.length;
        // Matters for the two cases with samples: the NaN attack must not spread into them.
        for (float v : clip->samples) ASSERT_FALSE(std::isnan(v));
    }
}
