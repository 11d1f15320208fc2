#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "SaveFolder.h"
#include "app/BotPlayer.h"
#include "app/Game.h"
#include "app/HeadlessLoop.h"
#include "app/StopSignal.h"
#include "platform/audio/AudioFileRecorder.h"
#include "platform/core/Log.h"
#include "support/TestContent.h"

namespace {

constexpr uint64_t kSeed = 7;
constexpr int kRaces = 2;

// A seeded headless run of the game as the executable plays it: a bot at the controls of the
// shipped game, its log kept and its sound, when asked, recorded.
struct SeededRun {
    std::vector<std::string> log;
    float peak = 0.0f;
    uint64_t samplesCut = 0;
    std::vector<std::string> clips;
};

SeededRun Play(const GameContent& content, bool recordSound) {
    SaveFolder saves;
    auto engine = std::make_unique<engine::Engine>();
    engine::CaptureLogSink& log =
        engine->GetLog().AddSink(std::make_unique<engine::CaptureLogSink>());
    auto opened = Game::Open(content, saves.Root(), kSeed, std::move(engine));
    if (!opened) {
        ADD_FAILURE() << opened.ErrorMessage();
        return {};
    }
    Game& game = **opened;
    audio::AudioFileRecorder* recorder = nullptr;
    if (recordSound) {
        std::string error;
        auto file = audio::AudioFileRecorder::Open(saves.Root() / "round.wav", error);
        if (!file) {
            ADD_FAILURE() << error;
            return {};
        }
        recorder = &audio::InstallAudioFileRecorder(game.Engine(), std::move(file));
    }
    game.PlaySilently();
    BotPlayer bot(game.Engine(), BotPolicy::Full, kSeed);
    game.Launch();
    HeadlessLoop loop(game.Engine(), {.races = kRaces}, &bot);
    const StopSignal stop;
    EXPECT_EQ(loop.Run(stop).outcome, HeadlessLoop::Outcome::RacesPlayed);

    SeededRun run;
    run.log = log.Lines();
    if (recorder) {
        run.peak = recorder->Peak();
        run.samplesCut = recorder->ClippedSamples();
        for (const auto& cue : recorder->Cues()) run.clips.push_back(cue.clip);
    }
    return run;
}

// The shipped game played twice from one seed: once with its own sounds, recorded, and once
// with its content's cues taken out, so that none of its own sounds is even built.
class GameSoundsRun : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        GameContent content = ShippedGameContent();
        withSounds = new SeededRun(Play(content, true));
        content.sounds.cues.clear();
        without = new SeededRun(Play(content, false));
    }
    static void TearDownTestSuite() {
        delete withSounds;
        delete without;
    }

    static inline SeededRun* withSounds = nullptr;
    static inline SeededRun* without = nullptr;
};

}  // namespace

TEST_F(GameSoundsRun, TheGamesOwnSoundsLeaveASeededRunsLogAsItWasWithoutThem) {
    ASSERT_GT(without->log.size(), 100u);
    EXPECT_EQ(std::count(without->log.begin(), without->log.end(), "Animation Done"), kRaces);
    EXPECT_EQ(withSounds->log, without->log);
}

TEST_F(GameSoundsRun, ARecordedRoundSoundsEveryMomentAndCutsNoSample) {
    const std::vector<std::string>& clips = withSounds->clips;
    for (const char* moment : {"Music", "Click", "Countdown", "Release", "Impact", "Rolling",
                               "Winner", "Coins", "RankTick"})
        EXPECT_NE(std::find(clips.begin(), clips.end(), moment), clips.end()) << moment;
    EXPECT_EQ(withSounds->samplesCut, 0u);
    // Measured at 0.62 for these races; full scale leaves room for the busier ones.
    EXPECT_GT(withSounds->peak, 0.3f);
    EXPECT_LT(withSounds->peak, 0.9f);
}
