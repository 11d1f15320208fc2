#include <gtest/gtest.h>

#include "platform/audio/ClipSynthesizer.h"
#include "scenes/GameAssets.h"
#include "support/TempStorage.h"
#include "support/TestContent.h"

namespace {

// The tests' content set gives different values side by side (the two level counters, a
// sound's two pitches, the settings), so a value read into its neighbour's field shows here.
TEST(GameAssets, EveryAuthoredValueReachesTheFieldOfItsName) {
    TempStorage temp;
    const GameContent content = TestContent();
    const GameAssets assets(content, temp.Storage());

    EXPECT_EQ(assets.levels.currentLevel, 2);
    EXPECT_EQ(assets.levels.currentLevelIndex, 1);
    EXPECT_EQ(assets.levels.levelCount, 2);
    EXPECT_EQ(assets.levels.loopStartLevel, 1);

    EXPECT_EQ(assets.settings.loadingTime, 1.0f);
    EXPECT_FALSE(assets.settings.tapToStartActive);
    EXPECT_TRUE(assets.settings.moneyBarActive);
    EXPECT_EQ(assets.settings.moneyWriteAfterCommaAmount, 2);
    EXPECT_TRUE(assets.settings.tutorialActive);
    EXPECT_EQ(assets.settings.tutorialLevelCount, 3);
    EXPECT_EQ(assets.settings.maxTutorialTime, 2.0f);
    EXPECT_EQ(assets.settings.tutorialTypes, TutorialTypes::Swerve);
    EXPECT_EQ(assets.gameData.money, 5.0f) << "the game data file's first money";

    EXPECT_EQ(assets.money.money, 200);
    ASSERT_EQ(assets.money.incrementalDatas.size(), 3u);
    EXPECT_EQ(assets.money.incrementalDatas[1].incrementalName, "Ball");
    EXPECT_EQ(assets.rank.playerOrder, 1500);
    ASSERT_EQ(assets.tracks.trackDataCollection.size(), 4u);
    EXPECT_EQ(assets.tracks.trackDataCollection[2].trackIndex, 3);
    EXPECT_EQ(assets.tracks.trackDataCollection[2].trackUnlockCost, 200);
    ASSERT_EQ(assets.roster.ballDataCollection.size(), 3u);
    EXPECT_EQ(assets.roster.ballDataCollection[1].ballName, "Ball1");

    ASSERT_EQ(assets.sounds.size(), 3u);
    const Sound& win = assets.sounds[0];
    EXPECT_EQ(win.name, Audio::Win);
    EXPECT_EQ(win.volume, 0.6f);
    EXPECT_EQ(win.volumeVariance, 0.05f);
    EXPECT_EQ(win.pitch, 1.2f);
    EXPECT_EQ(win.pitchVariance, 0.15f);
    EXPECT_FALSE(win.loop);
    // A square tone rising from 660 Hz to 990 Hz over 0.05 s, with a tenth of noise.
    audio::ClipParameters tone;
    tone.waveform = audio::Waveform::Square;
    tone.startPitch = 660.0f;
    tone.endPitch = 990.0f;
    tone.noise = 0.1f;
    tone.attack = 0.02f;
    tone.release = 0.03f;
    tone.length = 0.05f;
    const audio::AudioClipRef expected = audio::SynthesizeClip("Win", tone);
    ASSERT_TRUE(win.clip);
    EXPECT_EQ(win.clip->samples, expected->samples);
}

// Every spawned ball earns the earnings-per-ball value (2.9, taken as 2) times the index of the
// last unlocked track, which the money reads from the game's own track data.
TEST(GameAssets, TheMoneyPaysABallsEarningsByTheGamesOwnTrackData) {
    TempStorage temp;
    const GameContent content = TestContent();
    GameAssets assets(content, temp.Storage());
    temp.Preferences().SetInt("TrackDataSave", 2);
    assets.tracks.JustLoad();
    assets.money.IncreaseMoney();
    // The third track of the list, numbered 3.
    EXPECT_EQ(assets.money.TrackEarnings(), 6);
}

}  // namespace
