/*
 * Keeps a list of race listeners and passes each event on to them in the order they were added.
 * The event methods hand TellEach a small lambda that calls the listener method of the same name.
 * telling_ counts the tellings under way, and RemoveListener reads it to decide whether the list
 * may shrink now or only have a place blanked. The list holds bare pointers and owns no listener.
 */
#include "race/RaceEvents.h"

#include <algorithm>
#include <memory>

#include "platform/core/Engine.h"

RaceEvents& RaceEvents::Of(engine::Engine& engine) {
    if (RaceEvents* installed = engine.FindService<RaceEvents>()) return *installed;
    return engine.AddService(std::make_unique<RaceEvents>());
}

void RaceEvents::AddListener(Listener& listener) { listeners_.push_back(&listener); }

void RaceEvents::RemoveListener(Listener& listener) {
    // No loop is walking the list, so the place can go at once; a listener that was never added
    // changes nothing.
    if (telling_ == 0) {
        std::erase(listeners_, &listener);
    } else {
        std::replace(listeners_.begin(), listeners_.end(), &listener,
                     static_cast<Listener*>(nullptr));
    }
}

void RaceEvents::RaceStarted(const BallDataList& balls) {
    TellEach([&](Listener& listener) { listener.RaceStarted(balls); });
}

void RaceEvents::CheckpointReached(int ballIndex, float value) {
    TellEach([&](Listener& listener) { listener.CheckpointReached(ballIndex, value); });
}

template <class Tell>
void RaceEvents::TellEach(Tell&& tell) {
    // A count rather than a flag, since a listener may raise another event while it is told. Going
    // 1, 2, 1, 0, it lets only the outermost telling close the blanks, so no place shifts under a
    // loop still running.
    ++telling_;
    // By place, not by iterator: a listener may add one, which can move the list.
    for (size_t i = 0, told = listeners_.size(); i < told; ++i)
        if (Listener* listener = listeners_[i]) tell(*listener);
    if (--telling_ == 0) std::erase(listeners_, nullptr);
}

void RaceEvents::BallsReleased(const BallDataList& balls) {
    TellEach([&](Listener& listener) { listener.BallsReleased(balls); });
}

void RaceEvents::BallFinished(int ballIndex) {
    TellEach([&](Listener& listener) { listener.BallFinished(ballIndex); });
}

void RaceEvents::BallLostInLava(int ballIndex) {
    TellEach([&](Listener& listener) { listener.BallLostInLava(ballIndex); });
}

void RaceEvents::BallKicked(int ballIndex) {
    TellEach([&](Listener& listener) { listener.BallKicked(ballIndex); });
}

void RaceEvents::RaceEnded() {
    TellEach([](Listener& listener) { listener.RaceEnded(); });
}

void RaceEvents::StandingsMade(const BallLeaderBoard& standings) {
    TellEach([&](Listener& listener) { listener.StandingsMade(standings); });
}

void RaceEvents::StandingsRanked(const BallLeaderBoard& standings) {
    TellEach([&](Listener& listener) { listener.StandingsRanked(standings); });
}
