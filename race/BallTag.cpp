/*
 * Resolves a tagged scene object to its Ball, filtering out balls of other races.
 */
#include "race/BallTag.h"

#include "platform/core/Engine.h"
#include "race/Ball.h"
#include "race/TrackManager.h"

Ball* RacingBall(engine::SceneObject& taggedObject) {
    Ball* ball = taggedObject.GetComponent<Ball>();
    if (!ball) {
        taggedObject.GetEngine().GetLog().Write("[race] " + taggedObject.Name() +
                                                " is tagged \"Ball\" but has no Ball");
        return nullptr;
    }
    // Without a TrackManager there is no number to compare, so the ball passes.
    if (const TrackManager* race = TrackManager::Instance.Get();
        race && ball->RaceNumber() != race->RaceNumber())
        return nullptr;
    return ball;
}
