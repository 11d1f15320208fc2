#include "standings/BallLeaderBoard.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "platform/core/SceneObject.h"
#include "platform/core/Wiring.h"
#include "race/Ball.h"
#include "race/RaceEvents.h"
#include "standings/CameraManager.h"

namespace {

// Higher progress ranks first. A NaN score ranks below every number and level with another
// NaN, so the sort always gets a valid ordering, whatever a checkpoint reports.
bool Ahead(float a, float b) {
    if (std::isnan(a)) return false;
    if (std::isnan(b)) return true;
    return a > b;
}

// Record positions by rank. The position in the record list breaks ties, which ranks balls
// with equal progress in race-list order.
bool RanksAhead(const std::vector<LeaderBoardDataBall>& records, size_t a, size_t b) {
    const float va = records[a].checkPointValue;
    const float vb = records[b].checkPointValue;
    if (Ahead(va, vb)) return true;
    if (Ahead(vb, va)) return false;
    return a < b;
}

}  // namespace

void BallLeaderBoard::OnCreate() {
    const engine::Wiring wiring(*this);
    wiring.Needs(!leaderBoardParts.empty(), "leaderBoardParts");
    for (const LeaderBoardPart& part : leaderBoardParts)
        wiring.Needs(part.nameText, "leaderBoardParts entry's nameText")
            .Needs(part.winText, "leaderBoardParts entry's winText");
    for (const engine::Ref<BallLeaderBoardButton>& button : ballLeaderBoardButtons)
        wiring.Needs(button, "ballLeaderBoardButtons entry");
}

void BallLeaderBoard::OnStart() { InitBallLeaderBoardButtons(); }

void BallLeaderBoard::InitBallLeaderBoardButtons() {
    for (const engine::Ref<BallLeaderBoardButton>& button : ballLeaderBoardButtons) button->Init();
}

void BallLeaderBoard::Reset() {
    _pickedBall = -1;
    for (LeaderBoardPart& part : leaderBoardParts) part.ResetWinText();
    HideParts();
}

void BallLeaderBoard::HideParts() {
    for (LeaderBoardPart& part : leaderBoardParts) part.RowObject().SetActive(false);
}

void BallLeaderBoard::GenerateAllLeaderBoardData(SharedBallDataList ballDataContainer) {
    _ballDataContainer =
        ballDataContainer ? std::move(ballDataContainer) : std::make_shared<BallDataList>();
    _leaderBoardDataContainer.clear();
    _recordOfBall.clear();
    _pickedBall = -1;
    for (const std::shared_ptr<BallData>& ball : *_ballDataContainer) {
        Write("BallData: " + std::to_string(ball->ballIndex));
        _recordOfBall.try_emplace(ball->ballIndex, _leaderBoardDataContainer.size());
        _leaderBoardDataContainer.emplace_back(ball);
    }
    SetLeaderBoardParts(*_ballDataContainer);
    MarkFollowRow();
    RaceEvents::Of(GetEngine()).StandingsMade(*this);
}

void BallLeaderBoard::SetLeaderBoardParts(const BallDataList& ballDataContainer) {
    const size_t shown = std::min(leaderBoardParts.size(), ballDataContainer.size());
    for (size_t i = 0; i < shown; ++i) {
        leaderBoardParts[i].SetLeaderBoardData(LeaderBoardDataBall(ballDataContainer[i]));
        leaderBoardParts[i].isFixed = false;
    }
    // Rows past the race list stay as the last Reset left them: hidden.
    for (size_t i = 0; i < shown; ++i) leaderBoardParts[i].RowObject().SetActive(true);
}

void BallLeaderBoard::ChangeCheckPointValue(int ballIndex, float value) {
    LeaderBoardDataBall* record = FindRecord(ballIndex);
    if (!record) return ReportUnknownBall(ballIndex);
    record->checkPointValue = value;
    SortLeaderBoardData();
}

void BallLeaderBoard::BallReachedFinish(int index) {
    LeaderBoardDataBall* record = FindRecord(index);
    if (!record) return ReportUnknownBall(index);
    record->finished = true;
    DropPickOf(index);
    // Before the re-rank, so that the row that showed the ball as it crossed the line is fixed.
    FixLeaderBoardPart(index);
    SortLeaderBoardData();
}

void BallLeaderBoard::BallHitLava(int ballIndex) {
    BallData* ball = FindRaceBall(ballIndex);
    if (!ball) return ReportUnknownBall(ballIndex);
    // A ball in lava counts as done for the race's end test and can no longer be followed.
    ball->isFinished = true;
    DropPickOf(ballIndex);
    ChangeCheckPointValue(ballIndex, -1000.0f);
    SortLeaderBoardData();
}

void BallLeaderBoard::SetFollowIndex(int index) {
    if (index < 0 || index >= RowCount()) {
        Write("[standings] no row " + std::to_string(index) + " to follow");
        return;
    }
    const int ballIndex = leaderBoardParts[static_cast<size_t>(index)].ballIndex;
    const BallData* ball = FindRaceBall(ballIndex);
    if (!ball) return ReportUnknownBall(ballIndex);
    if (ball->isFinished) return;
    _currentFollowIndex = index;
    _pickedBall = -1;
    MarkFollowRow();
    SendCameraToFollowTarget();
}

void BallLeaderBoard::FollowBall(int ballIndex) {
    const BallData* ball = FindRaceBall(ballIndex);
    if (!ball || ball->isFinished || !ball->ball) return;
    const CameraManager* camera = CameraManager::Instance.Get();
    if (camera && camera->FocusChangeBlocked()) return;
    _pickedBall = ballIndex;
    MarkFollowRow();
    SendCameraToFollowTarget();
}

void BallLeaderBoard::StopFollowingBall() {
    if (_pickedBall < 0) return;
    _pickedBall = -1;
    MarkFollowRow();
    SendCameraToFollowTarget();
}

void BallLeaderBoard::DropPickOf(int ballIndex) {
    if (_pickedBall == ballIndex) _pickedBall = -1;
}

void BallLeaderBoard::MarkFollowRow() {
    const CameraManager* camera = CameraManager::Instance.Get();
    const bool cameraHeld = camera && camera->FocusChangeBlocked();
    // The picked ball's row, or with no pick the follow row; the first row that shows the
    // picked ball, as every lookup of a row by its ball takes.
    int marked = _pickedBall < 0 ? _currentFollowIndex : -1;
    for (int row = 0; row < RowCount() && marked < 0 && _pickedBall >= 0; ++row)
        if (leaderBoardParts[static_cast<size_t>(row)].ballIndex == _pickedBall) marked = row;
    for (int row = 0; row < RowCount(); ++row) {
        const LeaderBoardPart& part = leaderBoardParts[static_cast<size_t>(row)];
        if (part.followMark) part.followMark->SetActive(!cameraHeld && row == marked);
    }
}

void BallLeaderBoard::FixLeaderBoardPart(int index) {
    for (LeaderBoardPart& part : leaderBoardParts) {
        if (part.ballIndex == index) {
            part.isFixed = true;
            return;
        }
    }
}

void BallLeaderBoard::SortLeaderBoardData() {
    // Only the top rows are shown, so only they are ranked: the same top rows that a stable
    // sort of the whole list would give.
    const size_t count = _leaderBoardDataContainer.size();
    const size_t kept = std::min(leaderBoardParts.size(), count);
    _ranking.resize(count);
    for (size_t i = 0; i < count; ++i) _ranking[i] = i;
    const auto& records = _leaderBoardDataContainer;
    std::partial_sort(_ranking.begin(), _ranking.begin() + static_cast<std::ptrdiff_t>(kept),
                      _ranking.end(),
                      [&records](size_t a, size_t b) { return RanksAhead(records, a, b); });
    for (size_t i = 0; i < kept; ++i) leaderBoardParts[i].SetLeaderBoardData(records[_ranking[i]]);
    CheckFollowIndex();
    MarkFollowRow();
    SendCameraToFollowTarget();
    RaceEvents::Of(GetEngine()).StandingsRanked(*this);
}

std::vector<const LeaderBoardDataBall*> BallLeaderBoard::Ranking() const {
    const auto& records = _leaderBoardDataContainer;
    std::vector<size_t> order(records.size());
    for (size_t i = 0; i < order.size(); ++i) order[i] = i;
    std::sort(order.begin(), order.end(),
              [&records](size_t a, size_t b) { return RanksAhead(records, a, b); });
    std::vector<const LeaderBoardDataBall*> ranking;
    ranking.reserve(order.size());
    for (const size_t i : order) ranking.push_back(&records[i]);
    return ranking;
}

void BallLeaderBoard::CheckFollowIndex() {
    const bool followsARow = _currentFollowIndex >= 0 && _currentFollowIndex < RowCount();
    if (followsARow && !leaderBoardParts[static_cast<size_t>(_currentFollowIndex)].isFixed) return;
    _currentFollowIndex = -1;
    for (int row = 0; row < RowCount(); ++row) {
        if (!leaderBoardParts[static_cast<size_t>(row)].isFixed) {
            _currentFollowIndex = row;
            return;
        }
    }
}

void BallLeaderBoard::SendCameraToFollowTarget() {
    if (_pickedBall < 0 && (_currentFollowIndex < 0 || _currentFollowIndex >= RowCount())) return;
    const int ballIndex =
        _pickedBall >= 0 ? _pickedBall
                         : leaderBoardParts[static_cast<size_t>(_currentFollowIndex)].ballIndex;
    const BallData* ball = FindRaceBall(ballIndex);
    if (!ball) return ReportUnknownBall(ballIndex);
    // A finisher's ball left the scene at the line. When a row that is not fixed shows one
    // (it was passed after it finished), the camera stays where it is rather than switching to
    // a camera with nothing to look at.
    Ball* spawned = ball->ball.Get();
    if (!spawned) return;
    Call(CameraManager::Instance, &CameraManager::ChangeFocus,
         engine::Ref<engine::SceneObject>(spawned->GetObject()));
}

LeaderBoardDataBall* BallLeaderBoard::FindRecord(int ballIndex) {
    const auto found = _recordOfBall.find(ballIndex);
    return found == _recordOfBall.end() ? nullptr : &_leaderBoardDataContainer[found->second];
}

// The records wrap the race list's own entries, in its order, so the first record of a ball
// holds the race list's first entry of that ball.
BallData* BallLeaderBoard::FindRaceBall(int ballIndex) {
    LeaderBoardDataBall* record = FindRecord(ballIndex);
    return record ? record->ballData.get() : nullptr;
}

void BallLeaderBoard::ReportUnknownBall(int ballIndex) const {
    Write("[standings] no ball with index " + std::to_string(ballIndex) + " in this race");
}
