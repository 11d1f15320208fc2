/*
 * Runs one race at a time over a course made from the unlocked tracks. RestartGame reloads the
 * unlocks, which come back through ReceiveTrackData and set up the course, then starts PlayGame,
 * whose timed steps show and release the balls. Finishes arrive at BallReachedFinish and lava
 * losses at EndRaceIfNoBallIsRunning, and either can lead to GameFinished. _raceRunning spans that
 * whole path, and both of these ignore calls made outside it.
 */
#include "race/TrackManager.h"

#include <algorithm>
#include <string>

#include "betting/BetManager.h"
#include "flow/UIManager.h"
#include "platform/core/Engine.h"
#include "platform/core/Wiring.h"
#include "platform/sdk/PublisherSdk.h"
#include "race/Ball.h"
#include "race/BallBench.h"
#include "race/BallDataHolder.h"
#include "race/RaceEvents.h"
#include "race/Track.h"
#include "race/TrackDataHolder.h"
#include "standings/BallLeaderBoard.h"
#include "standings/CameraManager.h"

namespace {

std::string Joined(const std::vector<int>& values) {
    std::string text;
    for (size_t i = 0; i < values.size(); ++i) {
        if (i > 0) text += ", ";
        text += std::to_string(values[i]);
    }
    return text;
}

}  // namespace

void TrackManager::OnCreate() {
    const engine::Wiring wiring(*this);
    wiring.Needs(ballBench, "ballBench");
    for (const engine::Ref<Track>& track : tracks) wiring.Needs(track, "tracks entry");
    // Must be set before a Load, since TrackDataHolder sends the unlock array through Instance.
    // JustLoad only rebuilds the flags, so no course is set up yet.
    Instance = this;
    trackDataHolder.JustLoad();
}

void TrackManager::OnStart() {
    Call(CameraManager::Instance, &CameraManager::CacheStartTarget,
         engine::Ref<engine::SceneObject>(ballBench->GetObject()));
    Call(CameraManager::Instance, &CameraManager::GoToStartTarget);
    Call(BetManager::Instance, &BetManager::Init, *ballDataHolder.GetBallSomeBallData());
    Call(BallLeaderBoard::Instance(GetEngine()), &BallLeaderBoard::Reset);
}

void TrackManager::RestartGame() {
    if (_raceRunning) {
        // Whatever brought the start button back mid-race, two races on one course would pay
        // the track twice and let the older balls end the newer race.
        Write("[race] a race is running: no other starts until it ends");
        return;
    }
    _firstBallReachedFinish = false;
    _raceRunning = true;
    // Raised before ReadyBalls, because the bench gives this number to the balls it spawns.
    ++_raceNumber;
    // Stays blocked until PlayGame unblocks it, right after the balls are released.
    Call(CameraManager::Instance, &CameraManager::BlockFocusChange);
    trackDataHolder.Load();
    ballBench->ReadyBalls();
    Call(BallLeaderBoard::Instance(GetEngine()), &BallLeaderBoard::GenerateAllLeaderBoardData,
         _ballDataContainer);
    if (_ballDataContainer) RaceEvents::Of(GetEngine()).RaceStarted(*_ballDataContainer);
    StartRoutine(PlayGame());
}

void TrackManager::ReceiveTrackData(const std::vector<int>& trackIndexes) {
    Write("TrackIndexes: " + Joined(trackIndexes));
    SetUpCourse(trackIndexes);
}

void TrackManager::ShowCourse(const std::vector<int>& trackIndexes) {
    if (trackIndexes == _courseTrackIndexes) return;
    SetUpCourse(trackIndexes);
}

void TrackManager::SetUpCourse(const std::vector<int>& trackIndexes) {
    _courseTrackIndexes = trackIndexes;
    DisableAllTracks();
    _activeTracks.clear();
    // A value that no track carries finds nothing and is skipped, which is how the -1 of a locked
    // entry drops out.
    for (int trackIndex : trackIndexes) {
        engine::Ref<Track> track = FirstTrackWithIndex(trackIndex);
        if (!track) continue;
        track->GetObject().SetActive(true);
        _activeTracks.push_back(track);
    }
    // The highest index decides, not the last place in the array: 0, 1, 2, -1, -1 gives track 2.
    // max_element has nothing to point at in an empty array, hence the check before it is
    // dereferenced.
    _lastTrack =
        trackIndexes.empty()
            ? nullptr
            : FirstTrackWithIndex(*std::max_element(trackIndexes.begin(), trackIndexes.end()));
    InitAllTracks();
}

engine::Ref<Track> TrackManager::FirstTrackWithIndex(int trackIndex) const {
    for (const engine::Ref<Track>& track : tracks)
        if (track && track->TrackIndex() == trackIndex) return track;
    return nullptr;
}

void TrackManager::DisableAllTracks() {
    for (const engine::Ref<Track>& track : tracks)
        if (track) track->GetObject().SetActive(false);
}

void TrackManager::InitAllTracks() {
    // The last track is left out here and set up once below, so its end piece and finish are not
    // switched off first.
    for (const engine::Ref<Track>& track : _activeTracks)
        if (track != _lastTrack) track->Init(false);
    if (!_lastTrack) {
        // Only a damaged save unlocks no track at all; the race then runs without a finish line.
        Write("[race] no unlocked track carries the finish line");
        return;
    }
    _lastTrack->Init(true);
}

void TrackManager::ReceiveBallDataContainer(SharedBallDataList ballDataContainer) {
    _ballDataContainer = std::move(ballDataContainer);
}

// The 2 s before the balls are shown and the 1 s before they are released make up the 3 s that
// RaceStarted announces to its listeners, so a change to either wait changes that too.
engine::Routine TrackManager::PlayGame() {
    GetEngine().CallService<sdk::PublisherSdk>(&sdk::PublisherSdk::GameStarted, 0);
    co_await engine::Wait(2.0f);
    ballBench->ShowBalls();
    co_await engine::Wait(1.0f);
    ballBench->ReleaseBalls();
    if (_ballDataContainer) RaceEvents::Of(GetEngine()).BallsReleased(*_ballDataContainer);
    Call(CameraManager::Instance, &CameraManager::UnblockFocusChange);
    Call(BallLeaderBoard::Instance(GetEngine()), &BallLeaderBoard::SetFollowIndex, 0);
}

void TrackManager::BallReachedFinish(int ballIndex, const std::function<void()>& confettiBlast) {
    if (!_raceRunning || !_ballDataContainer) return;
    // The record is marked before CheckGameFinished runs below, because that counts these flags.
    for (const std::shared_ptr<BallData>& record : *_ballDataContainer) {
        if (record->ballIndex == ballIndex) {
            record->isFinished = true;
            break;
        }
    }
    RaceEvents::Of(GetEngine()).BallFinished(ballIndex);
    // Only the first finisher settles the bets and can set off the confetti; the flag stays set
    // until RestartGame clears it.
    if (!_firstBallReachedFinish) {
        const bool wonSomeMoney =
            Call(BetManager::Instance, &BetManager::FirstBallReached, ballIndex);
        Write(std::string("WonSomeMoney: ") + (wonSomeMoney ? "True" : "False"));
        if (wonSomeMoney && confettiBlast) confettiBlast();
    }
    _firstBallReachedFinish = true;
    Call(BallLeaderBoard::Instance(GetEngine()), &BallLeaderBoard::BallReachedFinish, ballIndex);
    if (CheckGameFinished()) GameFinished();
}

void TrackManager::EndRaceIfNoBallIsRunning() {
    if (!_raceRunning || !_ballDataContainer) return;
    const bool anyRunning =
        std::any_of(_ballDataContainer->begin(), _ballDataContainer->end(),
                    [](const std::shared_ptr<BallData>& record) { return !record->isFinished; });
    if (!anyRunning) GameFinished();
}

// The race is over once three balls are done or at most one is still running. With 8 balls the
// third finish ends it; with 3 balls the second does, as 3 - 2 = 1 is left; with 2 balls the first
// does. The container must not be null, which the caller has checked.
bool TrackManager::CheckGameFinished() const {
    const auto done =
        std::count_if(_ballDataContainer->begin(), _ballDataContainer->end(),
                      [](const std::shared_ptr<BallData>& record) { return record->isFinished; });
    if (done > 2) return true;
    const auto running = static_cast<long>(_ballDataContainer->size()) - done;
    return running <= 1;
}

void TrackManager::GameFinished() {
    // Cleared before anything else, so a finish or lava report raised by the steps below returns
    // early instead of ending the race a second time.
    _raceRunning = false;
    RaceEvents::Of(GetEngine()).RaceEnded();
    // Only balls still running are destroyed here, and a record may have no ball any more.
    for (const std::shared_ptr<BallData>& record : *_ballDataContainer)
        if (!record->isFinished && record->ball) record->ball->DestroyBall();
    Call(CameraManager::Instance, &CameraManager::GoToStartTarget);
    ballBench->EnableBlocker();
    // Bets and standings are set up again as in OnStart, since the next race runs in the same
    // scene.
    Call(BetManager::Instance, &BetManager::Init, *ballDataHolder.GetBallSomeBallData());
    Call(BallLeaderBoard::Instance(GetEngine()), &BallLeaderBoard::Reset);
    Call(UIManager::Instance(GetEngine()), &UIManager::ShowLevelEndPanel);
    GetEngine().CallService<sdk::PublisherSdk>(&sdk::PublisherSdk::GameFinished, true, 0);
}

bool TrackManager::CanUnlockNextTrack() const { return trackDataHolder.CanUnlockNextTrack(); }

void TrackManager::UnlockNextTrack() { trackDataHolder.UnlockNextTrack(); }

bool TrackManager::CanUnlockNextBall() const { return ballDataHolder.CanIncreaseBallCount(); }

void TrackManager::UnlockNextBall() { ballDataHolder.IncreaseBallCount(); }
