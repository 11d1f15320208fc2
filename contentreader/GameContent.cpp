/*
 * Turns a content folder into one filled GameContent, or into an error for a problem found on the
 * way. Each plain data file goes through Take, which reads it into its member of the record and
 * then hands that member to a checker for that file. The checkers gather their findings in a
 * Checks object and return its outcome; they don't stop at a broken rule, so a later rule has to
 * cope with values an earlier one refused. The level courses come last, because their rules are
 * built from the roster size, the track order and the level count, which must have passed by then.
 */
#include "contentreader/GameContent.h"

#include <cmath>
#include <optional>
#include <set>
#include <string>
#include <utility>

#include "contentreader/ContentChecks.h"
#include "contentreader/ContentFile.h"
#include "contentreader/ContentRules.h"
#include "contentreader/CourseContent.h"
#include "economy/IncrementalHolder.h"
#include "platform/core/Numbers.h"
#include "sound/GameSound.h"

namespace {

namespace fs = std::filesystem;
using content::At;

// The number of records matters beyond this file: it becomes the roster size that every course's
// start bench has to hold.
storage::Result<void> CheckRoster(const fs::path& folder, const RosterContent& roster) {
    content::Checks check(content::ShownPath(folder, content::kRosterFile));
    const auto& balls = roster.ballDataCollection;
    check.AtLeast("ballDataCollection", static_cast<int32_t>(balls.size()),
                  content::kMinRosterBalls);
    // Lives across the whole loop, so that a record is compared with all the ones before it. For
    // indexes 0, 1, 1 the third record is the one reported, not the second.
    std::set<int32_t> indexes;
    for (size_t i = 0; i < balls.size(); ++i) {
        const BallContent& ball = balls[i];
        check.AtLeast(At("ballDataCollection", i, "ballIndex"), ball.ballIndex, 0);
        // insert gives false in its second value when the index is already in the set, so one call
        // both tests and remembers it. Indexes need not be consecutive or sorted: 0, 5, 2 passes.
        check.Expect(indexes.insert(ball.ballIndex).second,
                     At("ballDataCollection", i, "ballIndex"),
                     "ball index " + std::to_string(ball.ballIndex) + " is used twice");
        check.Expect(!ball.ballName.empty(), At("ballDataCollection", i, "ballName"),
                     "must not be empty");
        check.Expect(content::ParseColor(ball.color).has_value(),
                     At("ballDataCollection", i, "color"),
                     "must be a colour as #RRGGBB, is \"" + ball.color + "\"");
    }
    return check.Outcome();
}

// Indexes may come in any order here, but that order is binding later: TakeCourses hands it on as
// the unlock order, and the course segments must follow it. With tracks 1, 3, 2 the second segment
// of every course has to carry track 3.
storage::Result<void> CheckTracks(const fs::path& folder, const TracksContent& tracks) {
    content::Checks check(content::ShownPath(folder, content::kTracksFile));
    const auto& entries = tracks.trackDataCollection;
    check.AtLeast("trackDataCollection", static_cast<int32_t>(entries.size()), 1);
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
        // A cost of 0 is accepted, so a track may be free.
        check.AtLeast(At("trackDataCollection", i, "trackUnlockCost"), entries[i].trackUnlockCost,
                      0);
    }
    return check.Outcome();
}

// The upgrade records' numbers carry their ranges in their fields, and were checked as the
// file was read; what is left is what the money holder relies on.
storage::Result<void> CheckMoney(const fs::path& folder, const MoneyContent& money) {
    content::Checks check(content::ShownPath(folder, content::kMoneyFile));
    check.AtLeast("money", money.money, 0);
    // A minimum, not an exact count: further records are allowed, and the loop below holds them to
    // the same name rule.
    check.AtLeast("incrementalDatas", static_cast<int32_t>(money.incrementalDatas.size()),
                  IncrementalHolder::kUpgradeRecords);
    for (size_t i = 0; i < money.incrementalDatas.size(); ++i) {
        const IncrementalData& record = money.incrementalDatas[i];
        // Captures i by reference, which is fine because the lambda is used only within its own
        // turn of the loop.
        const auto member = [&](const char* name) { return At("incrementalDatas", i, name); };
        check.Expect(!record.incrementalName.empty(), member("incrementalName"),
                     "must not be empty");
        // The track and ball upgrades run out; their buttons must turn off when they do.
        const auto position = static_cast<int32_t>(i);
        // A record's role comes from its place in the list, not from its name. Reordering the
        // records in the file therefore moves this demand to whichever ones now stand at these two
        // positions.
        if (position == IncrementalHolder::kNextTrack || position == IncrementalHolder::kNextBall)
            check.Expect(record._isLimited, member("_isLimited"),
                         "must be true: this upgrade runs out");
    }
    return check.Outcome();
}

// levelCount is the upper limit for the two level numbers checked after it, and later the number
// of course files that must load. Raising it in the data therefore calls for a new course file
// too.
storage::Result<void> CheckLevels(const fs::path& folder, const LevelsContent& levels) {
    content::Checks check(content::ShownPath(folder, content::kLevelsFile));
    check.Between("levelCount", levels.levelCount, 1, content::kMaxLevelScenes);
    // Has no upper limit, unlike the index below: with a levelCount of 5, a currentLevel of 12
    // passes while a currentLevelIndex of 6 does not.
    check.AtLeast("currentLevel", levels.currentLevel, 1);
    check.Between("currentLevelIndex", levels.currentLevelIndex, 1, levels.levelCount);
    check.Between("loopStartLevel", levels.loopStartLevel, 1, levels.levelCount);
    return check.Outcome();
}

storage::Result<void> CheckSettings(const fs::path& folder, const SettingsContent& settings) {
    content::Checks check(content::ShownPath(folder, content::kSettingsFile));
    check.Between("loadingTime", settings.loadingTime, 0.0f, content::kMaxWaitSeconds);
    check.AtLeast("moneyWriteAfterCommaAmount", settings.moneyWriteAfterCommaAmount, 0);
    check.AtLeast("tutorialLevelCount", settings.tutorialLevelCount, 0);
    check.Between("maxTutorialTime", settings.maxTutorialTime, 0.0f, content::kMaxWaitSeconds);
    // The hints are looked at only while the tutorial is on, so a file that turns it off may leave
    // them empty.
    if (settings.tutorialActive) {
        const TutorialHintsContent& hints = settings.tutorialHints;
        // The pairs hold pointers to the texts, which spares copying them; hints refers into
        // settings and outlives the loop.
        for (auto [words, member] : {std::pair{&hints.start, "tutorialHints.start"},
                                     std::pair{&hints.bets, "tutorialHints.bets"},
                                     std::pair{&hints.wait, "tutorialHints.wait"},
                                     std::pair{&hints.race, "tutorialHints.race"}})
            check.Expect(!words->empty(), member, "must not be empty: the tutorial shows it");
    }
    // Refuses infinities and NaN but sets no range, so a negative amount passes.
    check.Expect(std::isfinite(settings.gameDataMoney), "gameDataMoney", "must be a number");
    return check.Outcome();
}

storage::Result<void> CheckRanking(const fs::path& folder, const RankingContent& ranking) {
    content::Checks check(content::ShownPath(folder, content::kRankingFile));
    check.Between("playerOrder", ranking.playerOrder, 1, content::kMaxRank);
    check.Between("botTiles", ranking.botTiles, content::kMinBotTiles, content::kMaxBotTiles);
    return check.Outcome();
}

// A named effect's tone or a cue layer's; `at` names it ("sounds[1].", "cues[2].layers[0].").
void CheckTone(content::Checks& check, const ToneContent& tone, const std::string& at) {
    // Shared by the named sounds and the cue layers. The member names are appended straight to
    // `at`, so it must already end in a dot, or the error would run the two names together.
    check.Expect(content::ParseWaveform(tone.waveform).has_value(), at + "waveform",
                 "must be Sine, Square, Triangle or Saw, is \"" + tone.waveform + "\"");
    // The two pitches are not compared with each other, so a tone may rise, fall or stay level.
    check.Between(at + "startPitch", tone.startPitch, 20.0f, 20000.0f);
    check.Between(at + "endPitch", tone.endPitch, 20.0f, 20000.0f);
    check.Between(at + "noise", tone.noise, 0.0f, 1.0f);
    check.Between(at + "length", tone.length, 0.01f, content::kMaxClipSeconds);
    // The tone's own length is the limit for attack and for release, each taken alone: in a tone
    // of 0.5 seconds an attack of 0.6 is refused.
    check.Between(at + "attack", tone.attack, 0.0f, tone.length);
    check.Between(at + "release", tone.release, 0.0f, tone.length);
}

// One layer of a cue's clip; `at` names it ("cues[2].layers[0].").
void CheckLayer(content::Checks& check, const SoundLayerContent& layer, const std::string& at) {
    // A layer has all the members of a tone, so the shared rules run first and the ones below
    // cover what a layer adds.
    CheckTone(check, layer, at);
    // Two separate ranges, which a single Between can't express: 0 switches the filter off, and 10
    // is refused although it lies between 0 and 20000.
    check.Expect(
        layer.lowPass == 0.0f || (layer.lowPass >= 20.0f && layer.lowPass <= 20000.0f),
        at + "lowPass",
        "must be 0 (none) or between 20 and 20000, is " + engine::FloatText(layer.lowPass));
    check.Between(at + "level", layer.level, 0.0f, 1.0f);
    // A layer without notes skips this loop and is accepted.
    for (size_t n = 0; n < layer.notes.size(); ++n) {
        const NoteContent& note = layer.notes[n];
        const std::string member = at + "notes[" + std::to_string(n) + "].";
        check.Expect(
            content::ParseNote(note.note).has_value(), member + "note",
            "must name a note from C0 to B8 (\"C4\", \"F#5\", \"Bb3\"), is \"" + note.note + "\"");
        // Only the start of a note is tied to the layer's length. In a layer 1 second long, a note
        // at 0.9 lasting 0.5 passes, while one at 1.2 does not.
        check.Between(member + "at", note.at, 0.0f, layer.length);
        check.Between(member + "length", note.length, 0.001f, content::kMaxClipSeconds);
        check.Between(member + "level", note.level, 0.0f, 1.0f);
    }
}

storage::Result<void> CheckSounds(const fs::path& folder, const SoundsContent& sounds) {
    content::Checks check(content::ShownPath(folder, content::kSoundsFile));
    for (size_t i = 0; i < sounds.sounds.size(); ++i) {
        const SoundContent& sound = sounds.sounds[i];
        const auto member = [&](const char* name) { return At("sounds", i, name); };
        check.Expect(content::ParseAudio(sound.name).has_value(), member("name"),
                     "no sound is named \"" + sound.name + "\"");
        // An empty member name leaves just the prefix with its closing dot, such as "sounds[1].",
        // which is the form CheckTone expects.
        CheckTone(check, sound, member(""));
        // The ranges the sound entries' editor offers.
        check.Between(member("volume"), sound.volume, 0.0f, 1.0f);
        check.Between(member("volumeVariance"), sound.volumeVariance, 0.0f, 1.0f);
        check.Between(member("pitch"), sound.pitch, 0.1f, 3.0f);
        check.Between(member("pitchVariance"), sound.pitchVariance, 0.0f, 1.0f);
    }
    std::set<std::string> cueNames;
    for (size_t i = 0; i < sounds.cues.size(); ++i) {
        const CueContent& cue = sounds.cues[i];
        const auto member = [&](const std::string& name) { return At("cues", i, name); };
        check.Expect(ParseGameSound(cue.name).has_value(), member("name"),
                     "none of the game's sounds is named \"" + cue.name + "\"");
        // Compares the names as written in the file, and adds a name even when the check above did
        // not recognise it.
        check.Expect(cueNames.insert(cue.name).second, member("name"),
                     "\"" + cue.name + "\" is given twice");
        check.AtLeast(member("layers"), static_cast<int32_t>(cue.layers.size()), 1);
        // The prefixes nest as the calls go down: a bad note in the first layer of the third cue
        // is named "cues[2].layers[0].notes[1].note".
        for (size_t l = 0; l < cue.layers.size(); ++l)
            CheckLayer(check, cue.layers[l], member("layers[" + std::to_string(l) + "]."));
        check.Between(member("volume"), cue.volume, 0.0f, 1.0f);
        check.Between(member("pitchVariance"), cue.pitchVariance, 0.0f, 1.0f);
        check.Between(member("voices"), cue.voices, 1, content::kMaxCueVoices);
    }
    const ImpactContent& impacts = sounds.impacts;
    check.Between("impacts.softestImpulse", impacts.softestImpulse, 0.001f, 1e6f);
    // The lower limit is the value just checked, which keeps the pair in order; the two may be
    // equal.
    check.Between("impacts.hardestImpulse", impacts.hardestImpulse, impacts.softestImpulse, 1e6f);
    check.Between("impacts.ballPitchSpread", impacts.ballPitchSpread, 0.0f, 1.0f);
    check.Between("impacts.perBallGap", impacts.perBallGap, 0.0f, 1.0f);
    const RollingContent& rolling = sounds.rolling;
    check.Between("rolling.quietestSpeed", rolling.quietestSpeed, 0.0f, 100.0f);
    // The added 0.01 keeps the two speeds apart, so that a span is left between them: a
    // quietestSpeed of 2 needs a fullSpeed of at least 2.01. The pitches below have no such gap
    // and may be equal.
    check.Between("rolling.fullSpeed", rolling.fullSpeed, rolling.quietestSpeed + 0.01f, 1000.0f);
    check.Between("rolling.lowPitch", rolling.lowPitch, 0.1f, 3.0f);
    check.Between("rolling.highPitch", rolling.highPitch, rolling.lowPitch, 3.0f);
    return check.Outcome();
}

storage::Result<void> CheckBets(const fs::path& folder, const BetsContent& bets) {
    content::Checks check(content::ShownPath(folder, content::kBetsFile));
    check.Between("odd", bets.odd, 0.01f, content::kMaxOdd);
    return check.Outcome();
}

storage::Result<void> CheckCameras(const fs::path& folder, const CamerasContent& rig) {
    content::Checks check(content::ShownPath(folder, content::kCamerasFile));
    // More cameras than this are allowed, and each one in the list is checked.
    check.AtLeast("cameras", static_cast<int32_t>(rig.cameras.size()), content::kCycledCameras);
    for (size_t i = 0; i < rig.cameras.size(); ++i) {
        const CameraContent& camera = rig.cameras[i];
        const auto member = [&](const char* name) { return At("cameras", i, name); };
        // Far enough from the ball to show it, near enough to tell it from the others.
        check.Vector3(member("followOffset"), camera.followOffset, -content::kMostCameraDistance,
                      content::kMostCameraDistance);
        // The list's length comes from the file and a wrong one does not end the function, so this
        // guard keeps the three reads below within the list.
        if (camera.followOffset.size() == 3) {
            // The straight-line distance, which the limits on the single components can't replace:
            // 0, 0, 0 keeps within them but stands on the target, while 0, 3, -4 gives a distance
            // of 5.
            const float distance =
                std::hypot(camera.followOffset[0], camera.followOffset[1], camera.followOffset[2]);
            check.Expect(distance >= content::kLeastCameraDistance, member("followOffset"),
                         "must stand at least " + engine::FloatText(content::kLeastCameraDistance) +
                             " from its target, stands " + engine::FloatText(distance));
        }
        check.Between(member("fieldOfView"), camera.fieldOfView, 10.0f, 150.0f);
        // A shake that moves the view by more than a ball, or turns it past a few degrees,
        // shows nothing of the race.
        check.Vector3(member("noisePositionAmplitude"), camera.noisePositionAmplitude, 0.0f,
                      content::kMostNoiseShift);
        check.Vector3(member("noiseRotationAmplitude"), camera.noiseRotationAmplitude, 0.0f,
                      content::kMostNoiseDegrees);
        check.Between(member("noiseFrequency"), camera.noiseFrequency, 0.0f, 100.0f);
    }
    check.Between("blendSeconds", rig.blendSeconds, 0.0f, 10.0f);
    check.Between("softFrequencyGain", rig.softFrequencyGain, 0.0f, 100.0f);
    check.Between("softShakeIncreaseSoftness", rig.softShakeIncreaseSoftness, 0.0f, 1.0f);
    check.Between("softShakeDecreaseSoftness", rig.softShakeDecreaseSoftness, 0.0f, 1.0f);
    check.Between("hardFrequencyGain", rig.hardFrequencyGain, 0.0f, 100.0f);
    check.Between("hardShakeIncreaseSoftness", rig.hardShakeIncreaseSoftness, 0.0f, 1.0f);
    check.Between("hardShakeDecreaseSoftness", rig.hardShakeDecreaseSoftness, 0.0f, 1.0f);
    return check.Outcome();
}

// Reads and checks one file; the first problem of either kind is the error.
template <class T, class Check>
storage::Result<void> Take(const fs::path& folder, const char* file, T& record, Check check) {
    // A failed read returns before the check, so a checker never sees a half-filled record. The
    // record is a reference to the caller's member, so what was read is in place once this
    // returns.
    if (storage::Result<void> read = content::ReadFile(folder, file, record); !read) return read;
    return check(folder, record);
}

// Every level scene's course, checked against the roster it races and the tracks it unlocks.
storage::Result<void> TakeCourses(const fs::path& folder, GameContent& game) {
    // Built once and used for every level, so all courses answer to the same roster and the same
    // track order. A roster of 10, for example, needs more than a bench of 3 rows of 3.
    CourseRules rules;
    rules.rosterSize = static_cast<int>(game.roster.ballDataCollection.size());
    for (const TrackContent& entry : game.tracks.trackDataCollection)
        rules.trackIndexes.push_back(entry.trackIndex);
    // Levels count from 1 but the vector from 0: the course of level n ends up at courses[n - 1].
    // The order of the pushes is what keeps this true.
    for (int number = 1; number <= game.levels.levelCount; ++number) {
        const std::string file = content::LevelCourseFile(number);
        storage::Result<LoadedCourse> course = LoadCourse(folder, file, rules);
        // Courses loaded before the failing one stay in `game`; the caller returns an error then
        // and drops the whole record.
        if (!course) return storage::Error{course.ErrorMessage()};
        game.courses.push_back({file, std::move(course->layout), std::move(course->pieces)});
    }
    return {};
}

}  // namespace

storage::Result<GameContent> LoadGameContent(const fs::path& folder) {
    GameContent game;
    game.folder = folder;
    std::error_code ec;
    // The overload with an error code reports a failed query through `ec` instead of throwing. A
    // missing path, a plain file and a failed query all give false and end in the same error.
    if (!fs::is_directory(folder, ec))
        return storage::Error{folder.generic_string() + ": no such content folder"};

    // The braced list is evaluated in full, from top to bottom, before the loop body first runs.
    // All nine files are therefore read and checked even if the first is broken, and the loop then
    // reports the earliest failure in list order. A checker here can't count on the files above it
    // having passed.
    for (const storage::Result<void>& taken :
         {Take(folder, content::kRosterFile, game.roster, CheckRoster),
          Take(folder, content::kTracksFile, game.tracks, CheckTracks),
          Take(folder, content::kMoneyFile, game.money, CheckMoney),
          Take(folder, content::kLevelsFile, game.levels, CheckLevels),
          Take(folder, content::kSettingsFile, game.settings, CheckSettings),
          Take(folder, content::kRankingFile, game.ranking, CheckRanking),
          Take(folder, content::kSoundsFile, game.sounds, CheckSounds),
          Take(folder, content::kBetsFile, game.bets, CheckBets),
          Take(folder, content::kCamerasFile, game.cameras, CheckCameras)}) {
        if (!taken) return storage::Error{taken.ErrorMessage()};
    }
    if (storage::Result<void> courses = TakeCourses(folder, game); !courses)
        return storage::Error{courses.ErrorMessage()};
    return game;
}
