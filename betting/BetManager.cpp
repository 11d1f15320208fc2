#include "betting/BetManager.h"

// Placeholder bodies until the bet board lands.
void BetManager::Init(BallDataList) {}
bool BetManager::FirstBallReached(int) { return false; }
float BetManager::GetWinAmount(int) const { return 0.0f; }
