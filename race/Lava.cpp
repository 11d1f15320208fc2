#include "race/Lava.h"

#include "platform/core/Engine.h"
#include "race/Ball.h"
#include "race/BallTag.h"
#include "race/RaceEvents.h"
#include "race/TrackManager.h"
#include "standings/BallLeaderBoard.h"

void Lava::OnTriggerEntry(engine::SceneObject& other) {
    if (other.CompareTag(kBallTag)) BallCollided(other);
}

void Lava::BallCollided(engine::SceneObject& ballObject) {
    Ball* ball = RacingBall(ballObject);
    if (!ball) return;
    const int index = ball->Index();
    ball->DisableMeshRenderer();
    Call(BallLeaderBoard::Instance(GetEngine()), &BallLeaderBoard::BallHitLava, index);
    RaceEvents::Of(GetEngine()).BallLostInLava(index);
    ballObject.SetActive(false);
    // Only a finish runs the race's end test; when lava took the last running ball, no finish
    // will come, so the race is ended from here.
    Call(TrackManager::Instance, &TrackManager::EndRaceIfNoBallIsRunning);
}
