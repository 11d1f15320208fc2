#include "standings/BallLeaderBoard.h"

// Placeholder bodies until the standings land.
void BallLeaderBoard::Reset() {}
void BallLeaderBoard::GenerateAllLeaderBoardData(SharedBallDataList) {}
void BallLeaderBoard::ChangeCheckPointValue(int, float) {}
void BallLeaderBoard::BallReachedFinish(int) {}
void BallLeaderBoard::BallHitLava(int) {}
void BallLeaderBoard::SetFollowIndex(int) {}
