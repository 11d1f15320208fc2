/*
 * Turns a tagged object into its Ball; the handlers that call it stop when they get nullptr.
 */
#include "race/BallTag.h"

#include "platform/core/Engine.h"
#include "race/Ball.h"

Ball* RacingBall(engine::SceneObject& taggedObject) {
    if (Ball* ball = taggedObject.GetComponent<Ball>()) return ball;
    taggedObject.GetEngine().GetLog().Write("[race] " + taggedObject.Name() +
                                            " is tagged \"Ball\" but has no Ball");
    return nullptr;
}
