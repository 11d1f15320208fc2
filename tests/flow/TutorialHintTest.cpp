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

// The content's tutorial runs for 2 s from the level's start.
TEST(TutorialHint, SaysWhatThePlayerCanDoWhileItShows) {
    SaveFolder saves;
    {
        SCOPED_TRACE("first launch: only the start button");
        TestGame game(saves);
        game.Launch();
        ASSERT_FALSE(game.Panels().betManager->GetObject().ActiveSelf());
        EXPECT_EQ(ShownHint(game), game.content.settings.tutorialHints.start);
        game.Click(*game.Panels().startButton);
        EXPECT_EQ(ShownHint(game), game.content.settings.tutorialHints.race);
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
