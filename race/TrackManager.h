#pragma once

#include <functional>
#include <vector>

#include "platform/core/Behaviour.h"
#include "platform/core/Ref.h"
#include "platform/core/Routine.h"
#include "race/BallData.h"

class BallBench;
class BallDataHolder;
class Track;
class TrackDataHolder;

// The race coordinator of a level scene: builds each race's course from the unlocked tracks,
// has the bench spawn, show and release the balls, settles the finishers, and ends the race.
// Races repeat in the same scene, each started by RestartGame.
class TrackManager : public engine::Behaviour {
public:
    static inline engine::Ref<TrackManager> Instance;

    TrackManager(::TrackDataHolder& trackDataHolder, ::BallDataHolder& ballDataHolder)
        : trackDataHolder(trackDataHolder), ballDataHolder(ballDataHolder) {}

    // Set by the scene; the two data assets, which live for the whole run, when it builds the
    // manager, since no race can do without them.
    engine::Ref<BallBench> ballBench;
    ::TrackDataHolder& trackDataHolder;
    ::BallDataHolder& ballDataHolder;
    std::vector<engine::Ref<Track>> tracks;

    [[nodiscard]] ::BallDataHolder& BallDataHolder() const { return ballDataHolder; }

    // Starts a race, unless one is running: that one goes on, and no second race starts.
    void RestartGame();
    // The race now running, or the last one run; counted from 1, 0 before the first. The bench
    // gives every ball it spawns the number of its race.
    [[nodiscard]] int RaceNumber() const { return _raceNumber; }
    // One value per unlock entry: its track index, or -1 while it is locked.
    void ReceiveTrackData(const std::vector<int>& trackIndexes);
    // The unlock array the course of the last race was set up from; empty before the first.
    [[nodiscard]] const std::vector<int>& CourseTrackIndexes() const { return _courseTrackIndexes; }
    // Sets up the course of a race watched again, as ReceiveTrackData does but without a race:
    // no log line, and nothing changes while the course already stands so.
    void ShowCourse(const std::vector<int>& trackIndexes);
    void ReceiveBallDataContainer(SharedBallDataList ballDataContainer);
    // The current race's records, shared with the standings; kept until the next race starts.
    [[nodiscard]] const SharedBallDataList& BallDataContainer() const { return _ballDataContainer; }
    // `confettiBlast` may be empty.
    void BallReachedFinish(int ballIndex, const std::function<void()>& confettiBlast);
    // After a ball is lost in lava: a race with no ball left running ends here, since no
    // finish will ever come to end it.
    void EndRaceIfNoBallIsRunning();

    [[nodiscard]] bool CanUnlockNextTrack() const;
    void UnlockNextTrack();
    [[nodiscard]] bool CanUnlockNextBall() const;
    void UnlockNextBall();

protected:
    void OnCreate() override;
    void OnStart() override;

private:
    void SetUpCourse(const std::vector<int>& trackIndexes);
    [[nodiscard]] engine::Ref<Track> FirstTrackWithIndex(int trackIndex) const;
    void DisableAllTracks();
    void InitAllTracks();
    [[nodiscard]] bool CheckGameFinished() const;
    void GameFinished();
    engine::Routine PlayGame();

    std::vector<engine::Ref<Track>> _activeTracks;
    engine::Ref<Track> _lastTrack;
    std::vector<int> _courseTrackIndexes;
    SharedBallDataList _ballDataContainer;
    bool _firstBallReachedFinish = false;
    // From RestartGame to the race's end; finish reports outside a race are stale and ignored,
    // so the level-end panel, the payout and the SDK's finish call come once per race.
    bool _raceRunning = false;
    int _raceNumber = 0;
};
