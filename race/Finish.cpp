/*
 * Removes a current-race ball that touches the collider and reports its index, passing the
 * confetti along as a callback.
 */
#include "race/Finish.h"

#include "platform/core/SceneObject.h"
#include "platform/core/Wiring.h"
#include "race/Ball.h"
#include "race/BallTag.h"
#include "race/TrackManager.h"

void Finish::OnCreate() { engine::Wiring(*this).Needs(confetti, "confetti"); }

void Finish::OnCollisionBegin(engine::SceneObject& other) {
    if (other.CompareTag(kBallTag)) BallCollided(other);
}

void Finish::BallCollided(engine::SceneObject& ballObject) {
    Ball* ball = RacingBall(ballObject);
    if (!ball) return;
    // Read first, so the ball is not used after DestroyBall.
    const int index = ball->Index();
    ball->DestroyBall();
    // The callback tests this Ref, so it does nothing if the Finish is gone.
    engine::Ref<Finish> self(this);
    Call(TrackManager::Instance, &TrackManager::BallReachedFinish, index, [self] {
        if (self) self->ConfettiBlaster();
    });
}

void Finish::ConfettiBlaster() {
    confetti->GetObject().SetActive(true);
    confetti->Play();
}
