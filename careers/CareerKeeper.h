#pragma once

#include "platform/core/Behaviour.h"
#include "race/RaceCounter.h"
#include "race/RaceEvents.h"

class BallCareers;

// Keeps the balls' careers up to date in a level scene: it counts each race from the race's
// events and adds the race to the careers once it has ended. Made with the scene, it reads the
// careers before anything shows them.
class CareerKeeper final : public engine::Behaviour, private RaceEvents::Listener {
public:
    // The careers outlive the scene.
    explicit CareerKeeper(BallCareers& careers) : careers_(careers) {}
    ~CareerKeeper() override;

protected:
    void OnCreate() override;

private:
    void BallsReleased(const BallDataList& balls) override;
    void BallFinished(int ballIndex) override;
    void BallLostInLava(int ballIndex) override;
    void BallKicked(int ballIndex) override;
    void RaceEnded() override;

    BallCareers& careers_;
    RaceEvents* events_ = nullptr;
    RaceCounter counter_;
};
