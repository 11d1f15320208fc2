/*
 * Turns a race's bets into the text of a results list. RaceStarted copies every stake off the bet
 * board, BallFinished notes the winner, and ShowResults writes both into the labels whenever the
 * object is enabled. The copies matter because BetPart::Renew zeroes a row's amounts when the
 * board is set up again. Nothing refreshes a list already on show, so the winner must be known
 * before it is enabled.
 */
#include "betting/StakeResults.h"

#include <algorithm>

#include "betting/BetManager.h"
#include "betting/BetPart.h"
#include "platform/core/Engine.h"
#include "platform/core/Numbers.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

namespace {

std::string Dollars(float amount) { return engine::FloatText(amount) + "$"; }

}  // namespace

// It listens from its creation to its end, while its list is hidden between races.
void StakeResults::OnCreate() {
    events_ = &RaceEvents::Of(GetEngine());
    events_->AddListener(*this);
}

StakeResults::~StakeResults() {
    // Still null if OnCreate never ran, and then there is nothing to unregister.
    if (events_) events_->RemoveListener(*this);
}

void StakeResults::RaceStarted(const BallDataList& balls) {
    balls_ = balls;
    // BallFinished takes a negative value to mean that nobody has finished yet.
    winner_ = -1;
    stakes_.clear();
    const BetManager* board = BetManager::Instance.Get();
    if (!board) return;
    for (const engine::Ref<BetPart>& part : board->BetParts()) {
        if (!part || !(part->BetAmount() > 0.0f)) continue;
        Stake stake{part->BallIndex(), "", nullptr, part->BetAmount(), part->WinAmount()};
        // A stake whose ball is not in the list keeps an empty name and no picture.
        for (const std::shared_ptr<BallData>& ball : balls_) {
            if (ball->ballIndex != stake.ballIndex) continue;
            stake.ballName = ball->ballName;
            stake.ballPreview = ball->ballPreview;
            break;
        }
        stakes_.push_back(std::move(stake));
    }
}

void StakeResults::BallFinished(int ballIndex) {
    // Later finishers find the winner set: with ball 3 home before ball 5, it stays 3.
    if (winner_ < 0) winner_ = ballIndex;
}

std::string StakeResults::WinnerName() const {
    for (const std::shared_ptr<BallData>& ball : balls_)
        if (ball->ballIndex == winner_) return ball->ballName;
    return "";
}

void StakeResults::OnEnable() { ShowResults(); }

void StakeResults::ShowResults() {
    if (heading) {
        const std::string winner =
            winner_ >= 0 ? WinnerName() + " won the race" : "No ball finished";
        heading->SetText(winner + (stakes_.empty() ? ": no bets on it" : ". Your bets:"));
    }
    const size_t shown = std::min(rows.size(), stakes_.size());
    for (size_t i = 0; i < rows.size(); ++i) {
        const Row& row = rows[i];
        if (row.row) row.row->SetActive(i < shown);
        // Past this point i is a valid index into stakes_.
        if (i >= shown) continue;
        const Stake& stake = stakes_[i];
        // A list longer than its rows sums up the rest in its last one.
        const bool rest = i + 1 == rows.size() && stakes_.size() > rows.size();
        // With 5 rows and 8 stakes, the row at index 4 sums stakes 4 to 7 and reads "4 more"; with
        // 5 stakes it shows its own.
        if (rest) {
            float staked = 0.0f;
            for (size_t j = i; j < stakes_.size(); ++j) staked += stakes_[j].stake;
            if (row.swatch) row.swatch->GetObject().SetActive(false);
            if (row.name) row.name->SetText(std::to_string(stakes_.size() - i) + " more");
            if (row.stake) row.stake->SetText(Dollars(staked));
            if (row.result) row.result->SetText("");
            continue;
        }
        if (row.swatch) {
            // An earlier race's summary may have hidden this swatch.
            row.swatch->GetObject().SetActive(true);
            row.swatch->SetPicture(stake.ballPreview);
        }
        if (row.name) row.name->SetText(stake.ballName);
        if (row.stake) row.stake->SetText(Dollars(stake.stake));
        const bool won = stake.ballIndex == winner_;
        if (row.result) {
            row.result->SetText(won ? "Won " + Dollars(stake.win) : "Lost");
            row.result->SetColor(won ? wonColor : lostColor);
        }
    }
}
