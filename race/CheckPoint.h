#pragma once

#include "platform/core/Behaviour.h"
#include "platform/core/Ref.h"

class Track;

// A trigger across a track. Its timer starts with the first ball in and never stops, so every
// later ball reports how far behind that first ball it came through.
class CheckPoint : public engine::Behaviour {
public:
    void Init(Track& track);
    void BallInTrigger(engine::SceneObject& ballObject);

protected:
    void OnTriggerEntry(engine::SceneObject& other) override;
    void OnFrame() override { Timer(); }

private:
    void Timer();

    engine::Ref<Track> _track;
    float _checkPointTime = 0.0f;
    bool _isTimerRunning = false;
};
