#include <gtest/gtest.h>

#include "betting/BetPart.h"
#include "flow/MoneyFlash.h"
#include "flow/TestGame.h"

namespace {

// A later launch, with the bet board open.
struct OpenBets {
    explicit OpenBets(const SaveFolder& saves) : game(saves) {
        game.Launch();
        game.Settle();
        game.Click(*BetManager::Instance->panelOpenButton);
    }

    [[nodiscard]] BetPart& Row() { return *BetManager::Instance->BetParts().front(); }
    [[nodiscard]] const glm::vec4& MoneyColor() { return game.Ui().moneyText->Color(); }

    TestGame game;
};

TEST(MoneyFlash, AStakeRefusedForWantOfMoneyFlashesTheMoneyAndChangesNoText) {
    SaveFolder saves;
    TestGame(saves).Launch();  // The first launch after installation shows no bet board.
    OpenBets bets(saves);
    TestGame& game = bets.game;
    const glm::vec4 rest = bets.MoneyColor();
    while (game.Holder().Money() >= 20) game.Click(*bets.Row().betButton20);
    EXPECT_EQ(bets.MoneyColor(), rest) << "a stake that is paid gives no sign";
    ASSERT_EQ(game.Holder().Money(), 0);
    const int updates = game.log.Count("UpdateTexts");

    game.Click(*bets.Row().betButton10);
    EXPECT_EQ(bets.MoneyColor(), MoneyFlash::kFlashColor);
    EXPECT_EQ(game.Ui().moneyText->GetText(), "0$");
    EXPECT_EQ(bets.Row().betText->GetText(), "Your Bet: 200");
    EXPECT_EQ(bets.Row().winText->GetText(), "Your Win: 400");
    EXPECT_EQ(game.log.Count("UpdateTexts"), updates);

    // It fades back to the label's own colour, and a second refusal mid-fade starts it again.
    game.runner.StepSeconds(MoneyFlash::kSeconds / 2.0);
    EXPECT_NE(bets.MoneyColor(), MoneyFlash::kFlashColor);
    EXPECT_NE(bets.MoneyColor(), rest);
    game.Click(*bets.Row().betButton20);
    EXPECT_EQ(bets.MoneyColor(), MoneyFlash::kFlashColor);
    game.runner.StepSeconds(MoneyFlash::kSeconds + 0.1);
    EXPECT_EQ(bets.MoneyColor(), rest);
}

}  // namespace
