#pragma once

#include <vector>

#include "race/BallData.h"

namespace engine {
class Engine;
}

// What happens in a race, told to whoever listens as it happens: the release of the balls,
// each checkpoint a ball enters, each finish in finish order, each ball lost in lava, each stuck
// kick and the race's end. An
// optional engine service: the race code tells it when the engine has one (a race report, say)
// and goes on the same without it. It tells only; no listener can change the race.
class RaceEvents {
public:
    class Listener {
    public:
        virtual ~Listener() = default;
        // The blocker went: these balls race.
        virtual void BallsReleased(const BallDataList& balls) {}
        // With the progress score the standings were given.
        virtual void CheckpointReached(int ballIndex, float value) {}
        virtual void BallFinished(int ballIndex) {}
        virtual void BallLostInLava(int ballIndex) {}
        virtual void BallKicked(int ballIndex) {}
        virtual void RaceEnded() {}
    };

    // Adds the service to the engine; installing twice returns the one already there.
    static RaceEvents& Install(engine::Engine& engine);

    // A listener is told until it is removed; it must be removed before it goes.
    void AddListener(Listener& listener);
    void RemoveListener(Listener& listener);

    void BallsReleased(const BallDataList& balls) const;
    void CheckpointReached(int ballIndex, float value) const;
    void BallFinished(int ballIndex) const;
    void BallLostInLava(int ballIndex) const;
    void BallKicked(int ballIndex) const;
    void RaceEnded() const;

private:
    std::vector<Listener*> listeners_;
};
