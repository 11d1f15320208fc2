/*
 * Turns the authored game content into the data the scenes share. The constructor first hands the
 * saves to the holders that keep state in them, then copies the content's values over the top,
 * field by field. Small converters do the parts that need work: text names become colours,
 * waveforms, notes and sound identifiers, and tone descriptions become synthesised clips. A name
 * that fails to parse falls back to a fixed default, so a bad entry does not stop the build here.
 */
#include "scenes/GameAssets.h"

#include <memory>
#include <string>

#include "contentreader/ContentRules.h"
#include "platform/audio/ClipSynthesizer.h"
#include "platform/render/Markings.h"
#include "platform/render/Material.h"
#include "platform/render/Picture.h"

namespace {

// The marking comes from the authored index, not from the position in the list: index 0 wears 1,
// and an index of kLargestNumber or more gets 0. Material and preview share one colour, white if
// the text can't be parsed, and one marking, so the bet row matches the ball on the course.
BallData RosterRecord(const BallContent& authored) {
    const glm::vec4 color = content::ParseColor(authored.color).value_or(glm::vec4(1.0f));
    BallData ball;
    ball.ballIndex = authored.ballIndex;
    ball.ballName = authored.ballName;
    // Numbered from 1 in the roster's index order, for players who tell the balls apart by
    // their markings.
    const int marking =
        authored.ballIndex < engine::Markings::kLargestNumber ? authored.ballIndex + 1 : 0;
    ball.ballMaterial = std::make_shared<const engine::Material>(
        engine::Material{"ball " + authored.ballName, color, false, marking});
    // The bet row's picture of the ball is the ball's own colour.
    ball.ballPreview = std::make_shared<const engine::Picture>(
        engine::Picture{"preview " + authored.ballName, color, "", marking});
    ball.outOfGame = authored.outOfGame;
    return ball;
}

audio::ClipParameters Tone(const ToneContent& authored) {
    audio::ClipParameters tone;
    tone.waveform = content::ParseWaveform(authored.waveform).value_or(audio::Waveform::Sine);
    tone.startPitch = authored.startPitch;
    tone.endPitch = authored.endPitch;
    tone.noise = authored.noise;
    tone.attack = authored.attack;
    tone.release = authored.release;
    tone.length = authored.length;
    return tone;
}

// The clip is synthesised under the authored name even when that name is unknown and the entry
// itself falls back to Pop.
Sound Entry(const SoundContent& authored) {
    Sound sound;
    sound.name = content::ParseAudio(authored.name).value_or(Audio::Pop);
    sound.clip = audio::SynthesizeClip(authored.name, Tone(authored));
    sound.volume = authored.volume;
    sound.volumeVariance = authored.volumeVariance;
    sound.pitch = authored.pitch;
    sound.pitchVariance = authored.pitchVariance;
    sound.loop = authored.loop;
    return sound;
}

// A layer is a tone with a filter, a level and notes added, so the shared fields go through Tone
// first. A note whose name can't be parsed plays at 440 rather than being dropped, which keeps the
// rhythm.
audio::ClipParameters Layer(const SoundLayerContent& authored) {
    audio::ClipParameters layer = Tone(authored);
    layer.lowPass = authored.lowPass;
    layer.level = authored.level;
    for (const NoteContent& note : authored.notes)
        layer.notes.push_back(
            {note.at, note.length, content::ParseNote(note.note).value_or(440.0f), note.level});
    return layer;
}

SoundDesign Design(const SoundsContent& authored) {
    SoundDesign design;
    for (const CueContent& cue : authored.cues) {
        std::vector<audio::ClipParameters> layers;
        for (const SoundLayerContent& layer : cue.layers) layers.push_back(Layer(layer));
        // All of a cue's layers go into one synthesis call. Unknown cue names each add another
        // Click entry.
        design.cues.push_back({ParseGameSound(cue.name).value_or(GameSound::Click),
                               audio::SynthesizeLayers(cue.name, layers), cue.volume,
                               cue.pitchVariance, cue.voices});
    }
    const ImpactContent& impacts = authored.impacts;
    // These values are matched by position, so their order must follow the fields of the target
    // type.
    design.impacts = {impacts.softestImpulse, impacts.hardestImpulse, impacts.ballPitchSpread,
                      impacts.perBallGap};
    const RollingContent& rolling = authored.rolling;
    design.rolling = {rolling.quietestSpeed, rolling.fullSpeed, rolling.lowPitch,
                      rolling.highPitch};
    return design;
}

}  // namespace

// Members are built in the order the struct declares them, whatever the order here. The money
// holder takes the tracks, so tracks must stay declared before money.
GameAssets::GameAssets(const GameContent& content, const storage::Storage& storage)
    : roster(storage),
      tracks(storage),
      money(storage, tracks),
      levels(storage),
      gameData(storage),
      rank(storage),
      careers(storage),
      recordings(storage),
      player(PlayerSettings::Load(storage)) {
    for (const BallContent& ball : content.roster.ballDataCollection)
        roster.ballDataCollection.push_back(RosterRecord(ball));

    for (const TrackContent& entry : content.tracks.trackDataCollection)
        tracks.trackDataCollection.push_back({entry.trackIndex, entry.trackUnlockCost, false});

    money.money = content.money.money;
    money.incrementalDatas = content.money.incrementalDatas;

    levels.currentLevel = content.levels.currentLevel;
    levels.currentLevelIndex = content.levels.currentLevelIndex;
    levels.levelCount = content.levels.levelCount;
    levels.loopStartLevel = content.levels.loopStartLevel;

    // Only the GameSettings part of the authored settings is copied; the starting money beside it
    // goes to gameData.
    settings = static_cast<const GameSettings&>(content.settings);
    gameData.money = content.settings.gameDataMoney;

    rank.playerOrder = content.ranking.playerOrder;

    for (const SoundContent& sound : content.sounds.sounds) sounds.push_back(Entry(sound));
    soundDesign = Design(content.sounds);
}
