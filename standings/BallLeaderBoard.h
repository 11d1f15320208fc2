#pragma once

#include <cstddef>
#include <memory>
#include <unordered_map>
#include <vector>

#include "platform/core/Ref.h"
#include "race/BallData.h"
#include "services/SceneSingleton.h"
#include "standings/BallLeaderBoardButton.h"
#include "standings/LeaderBoardDataBall.h"
#include "standings/LeaderBoardPart.h"

// Live ranking of the balls during a race. Every progress report re-ranks all balls, refills
// the rows from the top, and keeps the camera on the ball shown in the follow row. The follow
// index names a row, not a ball: when the ranking changes, the camera goes to whatever ball
// that row shows now.
class BallLeaderBoard : public SceneSingleton<BallLeaderBoard> {
public:
    // The display rows from the top down; there is at least one.
    std::vector<LeaderBoardPart> leaderBoardParts;
    std::vector<engine::Ref<BallLeaderBoardButton>> ballLeaderBoardButtons;

    // -1 starts with no row followed.
    explicit BallLeaderBoard(int startFollowIndex = 0) : _currentFollowIndex(startFollowIndex) {}

    // Win labels back to "0" and every row hidden.
    void Reset();
    // New records for the race list (shared with the race manager) and the rows shown.
    void GenerateAllLeaderBoardData(SharedBallDataList ballDataContainer);
    void ChangeCheckPointValue(int ballIndex, float value);
    void BallReachedFinish(int index);
    void BallHitLava(int ballIndex);
    // Follows a row (a row index, not a ball index), unless its ball is finished or in lava.
    // A row followed so ends the player's pick of a ball.
    void SetFollowIndex(int index);

    // The player's pick: the camera follows the ball with this index, whatever row shows it,
    // and its row (if one shows it) carries the follow mark, until the player taps empty space
    // (StopFollowingBall), follows a row, or the ball is done. Refused for a ball that is not
    // racing, or while the start holds the camera on the bench. The rows go on as they always
    // do: the follow index still names a row, and the camera goes back to that row's ball when
    // the pick ends.
    void FollowBall(int ballIndex);
    void StopFollowingBall();
    // The picked ball's index, or -1.
    [[nodiscard]] int FollowedBall() const { return _pickedBall; }

    [[nodiscard]] int CurrentFollowIndex() const { return _currentFollowIndex; }
    // One record per ball, in race-list order.
    [[nodiscard]] const std::vector<LeaderBoardDataBall>& Records() const {
        return _leaderBoardDataContainer;
    }
    // Every record, best first, in the order the rows show the top of: higher progress first,
    // and balls of equal progress in race-list order. Worked out afresh at each call.
    [[nodiscard]] std::vector<const LeaderBoardDataBall*> Ranking() const;

protected:
    void OnCreate() override;
    void OnStart() override;

private:
    void SetLeaderBoardParts(const BallDataList& ballDataContainer);
    void InitBallLeaderBoardButtons();
    void SortLeaderBoardData();
    void CheckFollowIndex();
    void SendCameraToFollowTarget();
    void FixLeaderBoardPart(int index);
    void HideParts();
    // Marks the follow row, so that the player sees whom the camera follows; no row while the
    // start holds the camera on the bench.
    void MarkFollowRow();

    [[nodiscard]] LeaderBoardDataBall* FindRecord(int ballIndex);
    [[nodiscard]] BallData* FindRaceBall(int ballIndex);
    [[nodiscard]] int RowCount() const { return static_cast<int>(leaderBoardParts.size()); }
    void ReportUnknownBall(int ballIndex) const;
    // The pick ends when its ball is done.
    void DropPickOf(int ballIndex);

    int _currentFollowIndex;
    int _pickedBall = -1;
    std::vector<LeaderBoardDataBall> _leaderBoardDataContainer;
    SharedBallDataList _ballDataContainer;
    // Ball index to the position of its first record, so that a report finds its ball at once.
    std::unordered_map<int, size_t> _recordOfBall;
    // Record positions, reused by every re-rank so that a progress report allocates nothing.
    std::vector<size_t> _ranking;
};
