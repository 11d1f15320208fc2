#include "careers/CareerKeeper.h"

#include "careers/BallCareers.h"

CareerKeeper::~CareerKeeper() {
    if (events_) events_->RemoveListener(*this);
}

void CareerKeeper::OnCreate() {
    careers_.Load();
    events_ = &RaceEvents::Of(GetEngine());
    events_->AddListener(*this);
}

void CareerKeeper::BallsReleased(const BallDataList& balls) { counter_.Released(balls); }

void CareerKeeper::BallFinished(int ballIndex) { counter_.Finished(ballIndex); }

void CareerKeeper::BallLostInLava(int ballIndex) { counter_.LostInLava(ballIndex); }

void CareerKeeper::BallKicked(int ballIndex) { counter_.Kicked(ballIndex); }

// Told before the race manager rebuilds the bet rows, so the new rows show this race too.
void CareerKeeper::RaceEnded() { careers_.AddRace(counter_.Take()); }
