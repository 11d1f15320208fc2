#include "contentreader/GameContent.h"

#include <cmath>
#include <optional>
#include <set>
#include <string>
#include <utility>

#include "contentreader/ContentFile.h"
#include "contentreader/ContentRules.h"
#include "contentreader/CourseContent.h"
#include "platform/core/Numbers.h"
#include "sound/GameSound.h"

namespace {

namespace fs = std::filesystem;

// The checks of one content file, in the order they are written; the first that fails is the
// file's one line.
class Checks {
public:
    Checks(const fs::path& folder, std::string_view file)
        : shown_(content::ShownPath(folder, file)) {}

    void Expect(bool holds, const std::string& member, const std::string& problem) {
        if (!holds && !error_) error_ = content::Problem(shown_, member, problem);
    }
    // A number within [low, high].
    template <class T>
    void InRange(T value, T low, T high, const std::string& member) {
        const bool inside = value >= low && value <= high;
        Expect(inside, member,
               "must lie between " + Text(low) + " and " + Text(high) + ", is " + Text(value));
    }
    template <class T>
    void AtLeast(T value, T low, const std::string& member) {
        Expect(value >= low, member, "must be at least " + Text(low) + ", is " + Text(value));
    }
    void Vector3(const std::vector<float>& value, const std::string& member) {
        Expect(value.size() == 3, member,
               "must hold 3 numbers, holds " + std::to_string(value.size()));
    }
    // Three numbers, each within [low, high].
    void Vector3(const std::vector<float>& value, float low, float high,
                 const std::string& member) {
        Vector3(value, member);
        for (float v : value)
            Expect(v >= low && v <= high, member,
                   "each number must lie between " + Text(low) + " and " + Text(high) + ", is " +
                       Text(v));
    }

    [[nodiscard]] std::optional<storage::Error> First() const { return error_; }

private:
    static std::string Text(float value) { return engine::FloatText(value); }
    static std::string Text(int32_t value) { return std::to_string(value); }

    std::string shown_;
    std::optional<storage::Error> error_;
};

std::string At(const std::string& list, size_t index, const std::string& member) {
    return list + "[" + std::to_string(index) + "]." + member;
}

std::optional<storage::Error> CheckRoster(const fs::path& folder, const RosterContent& roster) {
    Checks check(folder, content::kRosterFile);
    const auto& balls = roster.ballDataCollection;
    check.AtLeast(static_cast<int32_t>(balls.size()), content::kMinRosterBalls,
                  "ballDataCollection");
    std::set<int32_t> indexes;
    for (size_t i = 0; i < balls.size(); ++i) {
        const BallContent& ball = balls[i];
        check.AtLeast(ball.ballIndex, 0, At("ballDataCollection", i, "ballIndex"));
        check.Expect(indexes.insert(ball.ballIndex).second,
                     At("ballDataCollection", i, "ballIndex"),
                     "ball index " + std::to_string(ball.ballIndex) + " is used twice");
        check.Expect(!ball.ballName.empty(), At("ballDataCollection", i, "ballName"),
                     "must not be empty");
        check.Expect(content::ParseColor(ball.color).has_value(),
                     At("ballDataCollection", i, "color"),
                     "must be a colour as #RRGGBB, is \"" + ball.color + "\"");
    }
    return check.First();
}

std::optional<storage::Error> CheckTracks(const fs::path& folder, const TracksContent& tracks) {
    Checks check(folder, content::kTracksFile);
    const auto& entries = tracks.trackDataCollection;
    check.AtLeast(static_cast<int32_t>(entries.size()), 1, "trackDataCollection");
    std::set<int32_t> indexes;
    for (size_t i = 0; i < entries.size(); ++i) {
        // A race pays per ball times the index of the last unlocked track: a track 0 would pay
        // nothing, and a player without money would have no way left to earn any.
        check.Expect(entries[i].trackIndex >= 1, At("trackDataCollection", i, "trackIndex"),
                     "must be at least 1, since a race pays per ball times the track's index; is " +
                         std::to_string(entries[i].trackIndex));
        check.Expect(indexes.insert(entries[i].trackIndex).second,
                     At("trackDataCollection", i, "trackIndex"),
                     "track index " + std::to_string(entries[i].trackIndex) + " is used twice");
        check.AtLeast(entries[i].trackUnlockCost, 0,
                      At("trackDataCollection", i, "trackUnlockCost"));
    }
    return check.First();
}

// The upgrade records' numbers carry their ranges in their fields, and were checked as the
// file was read; what is left is what the money holder relies on.
std::optional<storage::Error> CheckMoney(const fs::path& folder, const MoneyContent& money) {
    Checks check(folder, content::kMoneyFile);
    check.AtLeast(money.money, 0, "money");
    check.AtLeast(static_cast<int32_t>(money.incrementalDatas.size()), content::kUpgradeRecords,
                  "incrementalDatas");
    for (size_t i = 0; i < money.incrementalDatas.size(); ++i) {
        const IncrementalData& record = money.incrementalDatas[i];
        const auto member = [&](const char* name) { return At("incrementalDatas", i, name); };
        check.Expect(!record.incrementalName.empty(), member("incrementalName"),
                     "must not be empty");
        // The track and ball upgrades run out; their buttons must turn off when they do.
        if (i < 2)
            check.Expect(record._isLimited, member("_isLimited"),
                         "must be true: this upgrade runs out");
    }
    return check.First();
}

std::optional<storage::Error> CheckLevels(const fs::path& folder, const LevelsContent& levels) {
    Checks check(folder, content::kLevelsFile);
    check.InRange(levels.levelCount, 1, content::kMaxLevelScenes, "levelCount");
    check.AtLeast(levels.currentLevel, 1, "currentLevel");
    check.InRange(levels.currentLevelIndex, 1, levels.levelCount, "currentLevelIndex");
    check.InRange(levels.loopStartLevel, 1, levels.levelCount, "loopStartLevel");
    return check.First();
}

std::optional<storage::Error> CheckSettings(const fs::path& folder,
                                            const SettingsContent& settings) {
    Checks check(folder, content::kSettingsFile);
    check.InRange(settings.loadingTime, 0.0f, content::kMaxWaitSeconds, "loadingTime");
    check.AtLeast(settings.moneyWriteAfterCommaAmount, 0, "moneyWriteAfterCommaAmount");
    check.AtLeast(settings.tutorialLevelCount, 0, "tutorialLevelCount");
    check.InRange(settings.maxTutorialTime, 0.0f, content::kMaxWaitSeconds, "maxTutorialTime");
    check.Expect(content::ParseTutorialType(settings.tutorialTypes).has_value(), "tutorialTypes",
                 "must be \"Swerve\" or \"Joystick\", is \"" + settings.tutorialTypes + "\"");
    if (settings.tutorialActive) {
        const TutorialHintsContent& hints = settings.tutorialHints;
        for (auto [words, member] : {std::pair{&hints.start, "tutorialHints.start"},
                                     std::pair{&hints.bets, "tutorialHints.bets"},
                                     std::pair{&hints.wait, "tutorialHints.wait"},
                                     std::pair{&hints.race, "tutorialHints.race"}})
            check.Expect(!words->empty(), member, "must not be empty: the tutorial shows it");
    }
    check.Expect(std::isfinite(settings.gameDataMoney), "gameDataMoney", "must be a number");
    return check.First();
}

std::optional<storage::Error> CheckRanking(const fs::path& folder, const RankingContent& ranking) {
    Checks check(folder, content::kRankingFile);
    check.InRange(ranking.playerOrder, 1, content::kMaxRank, "playerOrder");
    check.InRange(ranking.botTiles, content::kMinBotTiles, content::kMaxBotTiles, "botTiles");
    return check.First();
}

// One layer of a cue's clip; `at` names it ("cues[2].layers[0].").
void CheckLayer(Checks& check, const SoundLayerContent& layer, const std::string& at) {
    check.Expect(content::ParseWaveform(layer.waveform).has_value(), at + "waveform",
                 "must be Sine, Square, Triangle or Saw, is \"" + layer.waveform + "\"");
    check.InRange(layer.startPitch, 20.0f, 20000.0f, at + "startPitch");
    check.InRange(layer.endPitch, 20.0f, 20000.0f, at + "endPitch");
    check.InRange(layer.noise, 0.0f, 1.0f, at + "noise");
    check.InRange(layer.length, 0.01f, content::kMaxClipSeconds, at + "length");
    check.InRange(layer.attack, 0.0f, layer.length, at + "attack");
    check.InRange(layer.release, 0.0f, layer.length, at + "release");
    check.Expect(
        layer.lowPass == 0.0f || (layer.lowPass >= 20.0f && layer.lowPass <= 20000.0f),
        at + "lowPass",
        "must be 0 (none) or lie between 20 and 20000, is " + engine::FloatText(layer.lowPass));
    check.InRange(layer.level, 0.0f, 1.0f, at + "level");
    for (size_t n = 0; n < layer.notes.size(); ++n) {
        const NoteContent& note = layer.notes[n];
        const std::string member = at + "notes[" + std::to_string(n) + "].";
        check.Expect(
            content::ParseNote(note.note).has_value(), member + "note",
            "must name a note from C0 to B8 (\"C4\", \"F#5\", \"Bb3\"), is \"" + note.note + "\"");
        check.InRange(note.at, 0.0f, layer.length, member + "at");
        check.InRange(note.length, 0.001f, content::kMaxClipSeconds, member + "length");
        check.InRange(note.level, 0.0f, 1.0f, member + "level");
    }
}

std::optional<storage::Error> CheckSounds(const fs::path& folder, const SoundsContent& sounds) {
    Checks check(folder, content::kSoundsFile);
    for (size_t i = 0; i < sounds.sounds.size(); ++i) {
        const SoundContent& sound = sounds.sounds[i];
        const auto member = [&](const char* name) { return At("sounds", i, name); };
        check.Expect(content::ParseAudio(sound.name).has_value(), member("name"),
                     "no sound is named \"" + sound.name + "\"");
        check.Expect(content::ParseWaveform(sound.waveform).has_value(), member("waveform"),
                     "must be Sine, Square, Triangle or Saw, is \"" + sound.waveform + "\"");
        check.InRange(sound.startPitch, 20.0f, 20000.0f, member("startPitch"));
        check.InRange(sound.endPitch, 20.0f, 20000.0f, member("endPitch"));
        check.InRange(sound.noise, 0.0f, 1.0f, member("noise"));
        check.InRange(sound.length, 0.01f, content::kMaxClipSeconds, member("length"));
        check.InRange(sound.attack, 0.0f, sound.length, member("attack"));
        check.InRange(sound.release, 0.0f, sound.length, member("release"));
        // The ranges the sound entries' editor offers.
        check.InRange(sound.volume, 0.0f, 1.0f, member("volume"));
        check.InRange(sound.volumeVariance, 0.0f, 1.0f, member("volumeVariance"));
        check.InRange(sound.pitch, 0.1f, 3.0f, member("pitch"));
        check.InRange(sound.pitchVariance, 0.0f, 1.0f, member("pitchVariance"));
    }
    std::set<std::string> cueNames;
    for (size_t i = 0; i < sounds.cues.size(); ++i) {
        const CueContent& cue = sounds.cues[i];
        const auto member = [&](const std::string& name) { return At("cues", i, name); };
        check.Expect(ParseGameSound(cue.name).has_value(), member("name"),
                     "none of the game's sounds is named \"" + cue.name + "\"");
        check.Expect(cueNames.insert(cue.name).second, member("name"),
                     "\"" + cue.name + "\" is given twice");
        check.AtLeast(static_cast<int32_t>(cue.layers.size()), 1, member("layers"));
        for (size_t l = 0; l < cue.layers.size(); ++l)
            CheckLayer(check, cue.layers[l], member("layers[" + std::to_string(l) + "]."));
        check.InRange(cue.volume, 0.0f, 1.0f, member("volume"));
        check.InRange(cue.pitchVariance, 0.0f, 1.0f, member("pitchVariance"));
        check.InRange(cue.voices, 1, content::kMaxCueVoices, member("voices"));
    }
    const ImpactContent& impacts = sounds.impacts;
    check.InRange(impacts.softestImpulse, 0.001f, 1e6f, "impacts.softestImpulse");
    check.InRange(impacts.hardestImpulse, impacts.softestImpulse, 1e6f, "impacts.hardestImpulse");
    check.InRange(impacts.ballPitchSpread, 0.0f, 1.0f, "impacts.ballPitchSpread");
    check.InRange(impacts.perBallGap, 0.0f, 1.0f, "impacts.perBallGap");
    const RollingContent& rolling = sounds.rolling;
    check.InRange(rolling.quietestSpeed, 0.0f, 100.0f, "rolling.quietestSpeed");
    check.InRange(rolling.fullSpeed, rolling.quietestSpeed + 0.01f, 1000.0f, "rolling.fullSpeed");
    check.InRange(rolling.lowPitch, 0.1f, 3.0f, "rolling.lowPitch");
    check.InRange(rolling.highPitch, rolling.lowPitch, 3.0f, "rolling.highPitch");
    return check.First();
}

std::optional<storage::Error> CheckBets(const fs::path& folder, const BetsContent& bets) {
    Checks check(folder, content::kBetsFile);
    check.InRange(bets.odd, 0.01f, content::kMaxOdd, "odd");
    return check.First();
}

std::optional<storage::Error> CheckCameras(const fs::path& folder, const CamerasContent& rig) {
    Checks check(folder, content::kCamerasFile);
    check.AtLeast(static_cast<int32_t>(rig.cameras.size()), content::kCycledCameras, "cameras");
    for (size_t i = 0; i < rig.cameras.size(); ++i) {
        const CameraContent& camera = rig.cameras[i];
        const auto member = [&](const char* name) { return At("cameras", i, name); };
        // Far enough from the ball to show it, near enough to tell it from the others.
        check.Vector3(camera.followOffset, -content::kMostCameraDistance,
                      content::kMostCameraDistance, member("followOffset"));
        if (camera.followOffset.size() == 3) {
            const float distance =
                std::hypot(camera.followOffset[0], camera.followOffset[1], camera.followOffset[2]);
            check.Expect(distance >= content::kLeastCameraDistance, member("followOffset"),
                         "must stand at least " + engine::FloatText(content::kLeastCameraDistance) +
                             " from its target, stands " + engine::FloatText(distance));
        }
        check.InRange(camera.fieldOfView, 10.0f, 150.0f, member("fieldOfView"));
        // A shake that moves the view by more than a ball, or turns it past a few degrees,
        // shows nothing of the race.
        check.Vector3(camera.noisePositionAmplitude, 0.0f, content::kMostNoiseShift,
                      member("noisePositionAmplitude"));
        check.Vector3(camera.noiseRotationAmplitude, 0.0f, content::kMostNoiseDegrees,
                      member("noiseRotationAmplitude"));
        check.InRange(camera.noiseFrequency, 0.0f, 100.0f, member("noiseFrequency"));
    }
    check.InRange(rig.blendSeconds, 0.0f, 10.0f, "blendSeconds");
    check.InRange(rig.softFrequencyGain, 0.0f, 100.0f, "softFrequencyGain");
    check.InRange(rig.softShakeIncreaseSoftness, 0.0f, 1.0f, "softShakeIncreaseSoftness");
    check.InRange(rig.softShakeDecreaseSoftness, 0.0f, 1.0f, "softShakeDecreaseSoftness");
    check.InRange(rig.hardFrequencyGain, 0.0f, 100.0f, "hardFrequencyGain");
    check.InRange(rig.hardShakeIncreaseSoftness, 0.0f, 1.0f, "hardShakeIncreaseSoftness");
    check.InRange(rig.hardShakeDecreaseSoftness, 0.0f, 1.0f, "hardShakeDecreaseSoftness");
    return check.First();
}

// Reads and checks one file; the first problem of either kind is the error.
template <class T, class Check>
std::optional<storage::Error> Take(const fs::path& folder, const char* file, T& record,
                                   Check check) {
    if (auto error = content::ReadFile(folder, file, record)) return error;
    return check(folder, record);
}

// Every level scene's course, checked against the roster it races and the tracks it unlocks.
std::optional<storage::Error> TakeCourses(const fs::path& folder, GameContent& game) {
    CourseRules rules;
    rules.rosterSize = static_cast<int>(game.roster.ballDataCollection.size());
    for (const TrackContent& entry : game.tracks.trackDataCollection)
        rules.trackIndexes.push_back(entry.trackIndex);
    for (int number = 1; number <= game.levels.levelCount; ++number) {
        const std::string file = content::LevelCourseFile(number);
        storage::Result<LoadedCourse> course = LoadCourse(folder, file, rules);
        if (!course) return storage::Error{course.ErrorMessage()};
        game.courses.push_back({file, std::move(course->layout), std::move(course->pieces)});
    }
    return std::nullopt;
}

}  // namespace

storage::Result<GameContent> LoadGameContent(const fs::path& folder) {
    GameContent game;
    game.folder = folder;
    std::error_code ec;
    if (!fs::is_directory(folder, ec))
        return storage::Error{folder.generic_string() + ": no such content folder"};

    for (auto error : {Take(folder, content::kRosterFile, game.roster, CheckRoster),
                       Take(folder, content::kTracksFile, game.tracks, CheckTracks),
                       Take(folder, content::kMoneyFile, game.money, CheckMoney),
                       Take(folder, content::kLevelsFile, game.levels, CheckLevels),
                       Take(folder, content::kSettingsFile, game.settings, CheckSettings),
                       Take(folder, content::kRankingFile, game.ranking, CheckRanking),
                       Take(folder, content::kSoundsFile, game.sounds, CheckSounds),
                       Take(folder, content::kBetsFile, game.bets, CheckBets),
                       Take(folder, content::kCamerasFile, game.cameras, CheckCameras)}) {
        if (error) return *error;
    }
    if (auto error = TakeCourses(folder, game)) return *error;
    return game;
}
