#include "scenes/GameAssets.h"

#include <memory>
#include <string>

#include "platform/audio/ClipSynthesizer.h"
#include "platform/render/Material.h"
#include "platform/render/Picture.h"
#include "scenes/ContentRules.h"

namespace {

BallData RosterRecord(const BallContent& authored) {
    const glm::vec4 color = content::ParseColor(authored.color).value_or(glm::vec4(1.0f));
    BallData ball;
    ball.ballIndex = authored.ballIndex;
    ball.ballName = authored.ballName;
    ball.ballMaterial = std::make_shared<const engine::Material>(
        engine::Material{"ball " + authored.ballName, color});
    // The bet row's picture of the ball is the ball's own colour.
    ball.ballPreview = std::make_shared<const engine::Picture>(
        engine::Picture{"preview " + authored.ballName, color, ""});
    ball.outOfGame = authored.outOfGame;
    return ball;
}

Sound Entry(const SoundContent& authored) {
    audio::ClipParameters clip;
    clip.waveform = content::ParseWaveform(authored.waveform).value_or(audio::Waveform::Sine);
    clip.startPitch = authored.startPitch;
    clip.endPitch = authored.endPitch;
    clip.noise = authored.noise;
    clip.attack = authored.attack;
    clip.release = authored.release;
    clip.length = authored.length;

    Sound sound;
    sound.name = content::ParseAudio(authored.name).value_or(Audio::Pop);
    sound.clip = audio::SynthesizeClip(authored.name, clip);
    sound.volume = authored.volume;
    sound.volumeVariance = authored.volumeVariance;
    sound.pitch = authored.pitch;
    sound.pitchVariance = authored.pitchVariance;
    sound.loop = authored.loop;
    return sound;
}

}  // namespace

GameAssets::GameAssets(const GameContent& content, const storage::Storage& storage)
    : roster(storage),
      tracks(storage),
      money(storage),
      levels(storage),
      gameData(storage),
      rank(storage),
      careers(storage),
      recordings(storage) {
    for (const BallContent& ball : content.roster.ballDataCollection)
        roster.ballDataCollection.push_back(RosterRecord(ball));

    for (const TrackContent& entry : content.tracks.trackDataCollection)
        tracks.trackDataCollection.push_back({entry.trackIndex, entry.trackUnlockCost, false});

    money.money = content.money.money;
    money.incrementalDatas = content.money.incrementalDatas;
    money.trackDataHolder = &tracks;

    levels.currentLevel = content.levels.currentLevel;
    levels.currentLevelIndex = content.levels.currentLevelIndex;
    levels.levelCount = content.levels.levelCount;
    levels.loopStartLevel = content.levels.loopStartLevel;

    const SettingsContent& authored = content.settings;
    settings.loadingTime = authored.loadingTime;
    settings.tapToStartActive = authored.tapToStartActive;
    settings.moneyBarActive = authored.moneyBarActive;
    settings.moneyWriteAfterCommaAmount = authored.moneyWriteAfterCommaAmount;
    settings.tutorialActive = authored.tutorialActive;
    settings.tutorialLevelCount = authored.tutorialLevelCount;
    settings.maxTutorialTime = authored.maxTutorialTime;
    settings.tutorialTypes =
        content::ParseTutorialType(authored.tutorialTypes).value_or(TutorialTypes::Swerve);
    gameData.money = authored.gameDataMoney;

    rank.playerOrder = content.ranking.playerOrder;

    for (const SoundContent& sound : content.sounds.sounds) sounds.push_back(Entry(sound));
}
