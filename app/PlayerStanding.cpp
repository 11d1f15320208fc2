#include "app/PlayerStanding.h"

#include "economy/IncrementalHolder.h"
#include "flow/UIManager.h"
#include "platform/core/Engine.h"
#include "ranking/LeaderBoardData.h"

std::optional<PlayerStanding> ReadPlayerStanding(engine::Engine& engine) {
    // Looked up afresh rather than through UIManager::Instance: the progress line reads this at
    // moments set by the wall clock, and the game's own cache of its manager must not depend on
    // them.
    const UIManager* ui = engine.FindFirstObjectOfType<UIManager>();
    if (!ui) return std::nullopt;
    return PlayerStanding{ui->incrementalHolder.Money(),
                          ui->sharedAssets.leaderBoardData.playerOrder};
}
