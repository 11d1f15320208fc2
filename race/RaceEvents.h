#pragma once

#include <vector>

#include "race/BallData.h"

namespace engine {
class Engine;
}
class BallLeaderBoard;

// What happens in a race, told to whoever listens as it happens: its start, the release of the
// balls, each checkpoint a ball enters, each finish in finish order, each ball lost in lava,
// each stuck kick, each new ranking of the live standings and the race's end. An engine service
// made on first use, by the race or by a listener (a race report, say); with no listener, the
// telling goes nowhere. It tells only; no listener can change the race.
class RaceEvents {
public:
    class Listener {
    public:
        virtual ~Listener() = default;
        // A race began: these balls lie on the bench, undrawn, and are released 3 s from now.
        virtual void RaceStarted(const BallDataList& balls) {}
        // The blocker went: these balls race.
        virtual void BallsReleased(const BallDataList& balls) {}
        // With the progress score the standings were given.
        virtual void CheckpointReached(int ballIndex, float value) {}
        virtual void BallFinished(int ballIndex) {}
        virtual void BallLostInLava(int ballIndex) {}
        virtual void BallKicked(int ballIndex) {}
        virtual void RaceEnded() {}
        // The standings were made for a new race, before its balls are shown.
        virtual void StandingsMade(const BallLeaderBoard& standings) {}
        // The standings ranked the balls again, after a checkpoint, a finish or lava.
        virtual void StandingsRanked(const BallLeaderBoard& standings) {}
    };

    // The engine's race events, made when first asked for.
    static RaceEvents& Of(engine::Engine& engine);

    // A listener is told until it is removed; it must be removed before it goes. A listener
    // may add or remove listeners, itself too, while it is told: one removed is told nothing
    // more, one added is told from the next event on.
    void AddListener(Listener& listener);
    void RemoveListener(Listener& listener);

    void RaceStarted(const BallDataList& balls);
    void BallsReleased(const BallDataList& balls);
    void CheckpointReached(int ballIndex, float value);
    void BallFinished(int ballIndex);
    void BallLostInLava(int ballIndex);
    void BallKicked(int ballIndex);
    void RaceEnded();
    void StandingsMade(const BallLeaderBoard& standings);
    void StandingsRanked(const BallLeaderBoard& standings);

private:
    template <class Tell>
    void TellEach(Tell&& tell);

    // In the order they were added; a listener removed while they are told leaves an empty
    // place until the telling is over.
    std::vector<Listener*> listeners_;
    int telling_ = 0;
};
