#include "standings/LeaderBoardPart.h"

#include "betting/BetManager.h"
#include "platform/core/Engine.h"
#include "platform/core/Numbers.h"

void LeaderBoardPart::SetLeaderBoardData(const LeaderBoardDataBall& leaderBoardDataBall) {
    const BallData& ball = *leaderBoardDataBall.ballData;
    nameText->SetText(ball.ballName);
    ballIndex = ball.ballIndex;
    if (swatch) swatch->SetPicture(ball.ballPreview);
    // Read afresh at every refill: a stake placed since the last refill shows from the next one.
    const float winAmount = engine::CallThrough(
        nameText->GetEngine().GetLog(), BetManager::Instance, &BetManager::GetWinAmount, ballIndex);
    winText->SetText(engine::FloatText(winAmount));
}

void LeaderBoardPart::ResetWinText() { winText->SetText("0"); }

engine::SceneObject& LeaderBoardPart::RowObject() const {
    engine::SceneObject& label = nameText->GetObject();
    // A label authored at the top of the canvas is its own row.
    return label.Parent() ? *label.Parent() : label;
}
