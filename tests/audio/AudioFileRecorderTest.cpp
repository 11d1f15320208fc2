#include <gtest/gtest.h>
#include <sndfile.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "SaveFolder.h"
#include "TestEngine.h"
#include "platform/audio/AudioFileRecorder.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/SceneObject.h"

using audio::AudioFileRecorder;

namespace {

// Every sample of a sound file, as floats.
std::vector<float> ReadSamples(const std::filesystem::path& file, int& rate) {
    SF_INFO info{};
    SNDFILE* sound = sf_open(file.c_str(), SFM_READ, &info);
    if (!sound) {
        ADD_FAILURE() << "cannot read " << file << ": " << sf_strerror(nullptr);
        return {};
    }
    // Read to the end: a Vorbis file need not know its length up front.
    std::vector<float> samples;
    std::vector<float> chunk(4096 * static_cast<size_t>(info.channels));
    for (sf_count_t got; (got = sf_readf_float(sound, chunk.data(), 4096)) > 0;)
        samples.insert(samples.end(), chunk.begin(), chunk.begin() + got * info.channels);
    sf_close(sound);
    rate = info.samplerate;
    return samples;
}

// A tenth of a second at one level.
audio::AudioClipRef Level(float value) {
    auto clip = std::make_shared<audio::AudioClip>();
    clip->name = "level";
    clip->samples.assign(4410, value);
    return clip;
}

// Starts its object's source in the frame numbered `frame`, as the game starts its sounds.
class PlaysInFrame : public engine::Behaviour {
public:
    explicit PlaysInFrame(int64_t frame) : frame_(frame) {}

protected:
    void OnFrame() override {
        if (Time().FrameCount() == frame_) GetObject().GetComponent<audio::AudioSource>()->Play();
    }

private:
    int64_t frame_;
};

// Records a second of game time into `file`, a tenth of a second at 0.5 from half a second on,
// and checks what the recorder says of it; the file is closed when it returns, as at the end.
void RecordOneSecond(const std::filesystem::path& file, bool checkRecorder) {
    TestEngine t;
    std::string error;
    std::unique_ptr<AudioFileRecorder> opened = AudioFileRecorder::Open(file, error);
    ASSERT_TRUE(opened) << error;
    AudioFileRecorder& recorder = audio::InstallAudioFileRecorder(t.engine, std::move(opened));
    engine::SceneObject& speaker = t.engine.CreateObject("Speaker");
    speaker.AddComponent<audio::AudioSource>().SetClip(Level(0.5f));
    speaker.AddComponent<PlaysInFrame>(31);  // frames count from 1: the 31st begins at 0.5 s
    t.runner.StepFrames(60);
    if (!checkRecorder) return;

    EXPECT_EQ(recorder.Seconds(), 1.0);
    EXPECT_FLOAT_EQ(recorder.Peak(), 0.5f);
    EXPECT_EQ(recorder.ClippedSamples(), 0u);
    ASSERT_EQ(recorder.Cues().size(), 1u);
    EXPECT_EQ(recorder.Cues()[0].seconds, 0.5);
    EXPECT_EQ(recorder.Cues()[0].source, "Speaker");
    EXPECT_EQ(audio::RecordingSummary(recorder),
              "[audio] recorded 1.0 s of sound to " + file.string() +
                  ": 1 sounds started, peak 0.500, no sample cut");
}

}  // namespace

TEST(AudioFileRecorder, RecordsGameTimeWithEachSoundWhereItsFrameBegan) {
    SaveFolder folder;
    RecordOneSecond(folder.Root() / "round.wav", true);
    int rate = 0;
    const std::vector<float> samples = ReadSamples(folder.Root() / "round.wav", rate);
    EXPECT_EQ(rate, 44100);
    ASSERT_EQ(samples.size(), 44100u);
    EXPECT_EQ(samples[22049], 0.0f);
    EXPECT_NEAR(samples[22050], 0.5f, 1e-4f);
    EXPECT_NEAR(samples[22050 + 4409], 0.5f, 1e-4f);
    EXPECT_EQ(samples[22050 + 4410], 0.0f);
}

TEST(AudioFileRecorder, OggVorbisKeepsTheLengthAndAboutTheLevel) {
    SaveFolder folder;
    RecordOneSecond(folder.Root() / "round.ogg", false);
    int rate = 0;
    const std::vector<float> samples = ReadSamples(folder.Root() / "round.ogg", rate);
    EXPECT_EQ(rate, 44100);
    ASSERT_NEAR(static_cast<double>(samples.size()), 44100.0, 2048.0);
    EXPECT_LT(std::fabs(samples[11025]), 0.01f);
    EXPECT_NEAR(samples[22050 + 2205], 0.5f, 0.05f);
}

TEST(AudioFileRecorder, AnUnknownFormatOrAnUnwritablePlaceIsOneClearError) {
    SaveFolder folder;
    struct Case {
        std::filesystem::path file;
        std::string says;
    } cases[] = {
        {folder.Root() / "round.mp3", "the name must end in .wav or .ogg"},
        {folder.Root() / "no-such-folder" / "round.wav", "cannot record sound to"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        std::string error;
        EXPECT_FALSE(AudioFileRecorder::Open(c.file, error));
        EXPECT_NE(error.find(c.says), std::string::npos) << error;
        EXPECT_NE(error.find(c.file.string()), std::string::npos) << error;
    }
}
