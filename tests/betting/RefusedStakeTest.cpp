/*
 * Plays a whole game up to an open bet board, spends the money down to nothing on the first row,
 * then clicks once more to see how a stake that cannot be paid is shown. Colours read before the
 * first stake are the reference throughout: paid stakes must leave them alone, and a refusal must
 * return to them after its flash.
 */
#include <gtest/gtest.h>

#include "betting/BetPart.h"
#include "flow/TestGame.h"
#include "platform/ui/Image.h"
#include "services/WarningFlash.h"

namespace {

// A later launch, with the bet board open.
struct OpenBets {
    explicit OpenBets(const SaveFolder& saves) : game(saves) {
        game.Launch();
        game.Settle();
        game.Click(*BetManager::Instance->panelOpenButton);
    }

    [[nodiscard]] BetPart& Row() { return *BetManager::Instance->BetParts().front(); }
    [[nodiscard]] glm::vec4 MoneyColor() { return game.Ui().moneyText->Color(); }
    [[nodiscard]] static glm::vec4 ColorOf(const ui::Button& button) {
        return button.GetObject().GetComponent<ui::Image>()->Color();
    }

    TestGame game;
};

TEST(RefusedStake, FlashesTheMoneyAndItsButtonAndChangesNoText) {
    SaveFolder saves;
    // The temporary game is destroyed at the end of this statement, before bets starts its own on
    // the same saves.
    TestGame(saves).Launch();  // The first launch after installation shows no bet board.
    OpenBets bets(saves);
    TestGame& game = bets.game;
    ui::Button& ten = *bets.Row().betButton10;
    ui::Button& twenty = *bets.Row().betButton20;
    const glm::vec4 money = bets.MoneyColor();
    const glm::vec4 tenColor = OpenBets::ColorOf(ten);
    const glm::vec4 twentyColor = OpenBets::ColorOf(twenty);
    while (game.Holder().Money() >= 20) game.Click(twenty);
    EXPECT_EQ(bets.MoneyColor(), money) << "a stake that is paid gives no sign";
    EXPECT_EQ(OpenBets::ColorOf(twenty), twentyColor);
    // The loop only brings the money below 20, which could still pay for a stake of 10, so the
    // refusal below depends on exactly zero.
    ASSERT_EQ(game.Holder().Money(), 0);
    const int updates = game.log.Count("UpdateTexts");

    game.Click(ten);
    EXPECT_EQ(bets.MoneyColor(), WarningFlash::kFlashColor);
    EXPECT_EQ(OpenBets::ColorOf(ten), WarningFlash::kFlashColor);
    EXPECT_EQ(OpenBets::ColorOf(twenty), twentyColor) << "only the button clicked";
    EXPECT_EQ(game.Ui().moneyText->GetText(), "0$");
    EXPECT_EQ(bets.Row().betText->GetText(), "Your Bet: 200");
    EXPECT_EQ(bets.Row().winText->GetText(), "Your Win: 300");
    EXPECT_EQ(game.log.Count("UpdateTexts"), updates);

    // It fades back to the own colours, and a second refusal mid-fade starts it again.
    game.runner.StepSeconds(WarningFlash::kSeconds / 2.0);
    EXPECT_NE(bets.MoneyColor(), WarningFlash::kFlashColor);
    EXPECT_NE(bets.MoneyColor(), money);
    game.Click(ten);
    EXPECT_EQ(bets.MoneyColor(), WarningFlash::kFlashColor);
    // The second flash began mid-fade, so ending on the colours read at the start shows that a
    // half-faded colour was not taken for the element's own.
    game.runner.StepSeconds(WarningFlash::kSeconds + 0.1);
    EXPECT_EQ(bets.MoneyColor(), money);
    EXPECT_EQ(OpenBets::ColorOf(ten), tenColor);
}

}  // namespace
