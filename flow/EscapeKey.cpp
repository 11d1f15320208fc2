/*
 * Turns a press of Escape into at most one action, trying the settings panel first, then the bet
 * board, then quitting.
 */
#include "flow/EscapeKey.h"

#include "betting/BetManager.h"
#include "platform/core/Engine.h"
#include "platform/core/Wiring.h"
#include "platform/ui/Button.h"

void EscapeKey::OnCreate() {
    engine::Wiring(*this).Needs(startButton, "startButton").Needs(betManager, "betManager");
}

void EscapeKey::OnFrame() {
    engine::Engine& engine = GetEngine();
    if (!engine.GetInput().GetKeyDown(engine::Key::Escape)) return;
    if (settingsPanel && settingsPanel->ActiveInHierarchy()) {
        if (settingsCloseButton) settingsCloseButton->Press();
        return;
    }
    if (betManager->panel->ActiveInHierarchy()) {
        // An open board whose close button is hidden still uses up the key, so the press cannot
        // fall through to quitting.
        if (betManager->panelCloseButton->GetObject().ActiveInHierarchy())
            betManager->panelCloseButton->Press();
        return;
    }
    if (startButton->GetObject().ActiveInHierarchy()) engine.Quit();
}
