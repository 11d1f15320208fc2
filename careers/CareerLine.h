#pragma once

#include "betting/BetPart.h"
#include "platform/core/Behaviour.h"
#include "platform/core/Ref.h"
#include "platform/ui/Text.h"

class BallCareers;

// A bet row's line about its ball's career ("12 wins in 40"). The bet board sets its rows up
// for every race after the careers took in the race before, so the line is written when the
// row starts and again each time the board renews the row for a race.
class CareerLine final : public engine::Behaviour {
public:
    // The careers outlive the row.
    explicit CareerLine(const BallCareers& careers) : careers_(careers) {}

    engine::Ref<BetPart> row;
    engine::Ref<ui::Text> text;

protected:
    void OnStart() override;

private:
    void Show();

    const BallCareers& careers_;
};
