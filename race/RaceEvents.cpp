#include "race/RaceEvents.h"

#include <memory>

#include "platform/core/Engine.h"

RaceEvents& RaceEvents::Install(engine::Engine& engine) {
    if (RaceEvents* installed = engine.FindService<RaceEvents>()) return *installed;
    return engine.AddService(std::make_unique<RaceEvents>());
}

void RaceEvents::AddListener(Listener& listener) { listeners_.push_back(&listener); }

void RaceEvents::RemoveListener(Listener& listener) { std::erase(listeners_, &listener); }

void RaceEvents::BallsReleased(const BallDataList& balls) const {
    for (Listener* listener : listeners_) listener->BallsReleased(balls);
}

void RaceEvents::CheckpointReached(int ballIndex, float value) const {
    for (Listener* listener : listeners_) listener->CheckpointReached(ballIndex, value);
}

void RaceEvents::BallFinished(int ballIndex) const {
    for (Listener* listener : listeners_) listener->BallFinished(ballIndex);
}

void RaceEvents::BallLostInLava(int ballIndex) const {
    for (Listener* listener : listeners_) listener->BallLostInLava(ballIndex);
}

void RaceEvents::BallKicked(int ballIndex) const {
    for (Listener* listener : listeners_) listener->BallKicked(ballIndex);
}

void RaceEvents::RaceEnded() const {
    for (Listener* listener : listeners_) listener->RaceEnded();
}
