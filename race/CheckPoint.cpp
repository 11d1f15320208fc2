/*
 * Passes each tagged ball's entry to the track given by Init, with the time counted since the
 * first entry.
 */
#include "race/CheckPoint.h"

#include "platform/core/Engine.h"
#include "race/Ball.h"
#include "race/BallTag.h"
#include "race/Track.h"

void CheckPoint::Init(Track& track) { _track = &track; }

void CheckPoint::OnTriggerEntry(engine::SceneObject& other) {
    if (other.CompareTag(kBallTag)) BallInTrigger(other);
}

void CheckPoint::BallInTrigger(engine::SceneObject& ballObject) {
    Ball* ball = RacingBall(ballObject);
    if (!ball) return;
    // The report comes first: the first ball in reports a time of 0.
    Call(_track, &Track::CheckpointReached, *this, ball->Index(), _checkPointTime);
    if (!_isTimerRunning) _isTimerRunning = true;
}

void CheckPoint::Timer() {
    // Frames before the first entry add nothing; a ball entering half a second later reports about
    // 0.5.
    if (_isTimerRunning) _checkPointTime += Time().DeltaTime();
}
