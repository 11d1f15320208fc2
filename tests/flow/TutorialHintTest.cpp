#include <gtest/gtest.h>

#include <string>

#include "flow/TestGame.h"
#include "platform/ui/Text.h"

namespace {

// The words of the shown tutorial panel; empty when none shows.
std::string ShownHint(TestGame& game) {
    for (const UIManager::TutorialPanels& entry : game.Panels().tutorialPanels)
        if (entry.tutorialPanel->ActiveInHierarchy())
            return entry.tutorialPanel->GetComponentInChildren<ui::Text>()->GetText();
    return "";
}

TEST(TutorialHint, SaysWhatThePlayerCanDoWhileItShows) {
    SaveFolder saves;
    {
        SCOPED_TRACE("first launch: only the start button, then the race");
        TestGame game(saves);
        // Long enough to see the race released.
        game.assets.settings.maxTutorialTime = 10.0f;
        const TutorialHintsContent& hints = game.content.settings.tutorialHints;
        game.Launch();
        ASSERT_FALSE(game.Panels().betManager->GetObject().ActiveSelf());
        EXPECT_EQ(ShownHint(game), hints.start);
        game.Click(*game.Panels().startButton);
        EXPECT_EQ(ShownHint(game), hints.wait) << "no row can be followed before the release";
        game.runner.StepSeconds(2.9);
        EXPECT_EQ(ShownHint(game), hints.wait);
        // Released at 3 s, in the routines that run after the frame's words were written.
        game.runner.StepSeconds(0.1);
        game.runner.StepFrame();
        EXPECT_EQ(ShownHint(game), hints.race);
    }
    {
        SCOPED_TRACE("a later launch: the bets beside it");
        TestGame game(saves);
        game.Launch();
        ASSERT_TRUE(game.Panels().betManager->GetObject().ActiveSelf());
        EXPECT_EQ(ShownHint(game), game.content.settings.tutorialHints.bets);
    }
}

}  // namespace
