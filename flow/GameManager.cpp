/*
 * Registers the newest game manager as the shared instance, destroying a different one still held
 * there, and relays wins and losses to the UI manager.
 */
#include "flow/GameManager.h"

#include "flow/UIManager.h"
#include "platform/core/Engine.h"

void GameManager::OnCreate() {
    if (GameManager* older = Instance.Get(); older && older != this)
        GetEngine().Destroy(older->GetObject());
    Instance = engine::Ref<GameManager>(this);
    GetEngine().Time().SetTargetFrameRate(60);
}

void GameManager::WinGame() { Call(UIManager::Instance(GetEngine()), &UIManager::WinGame); }

void GameManager::LoseGame() { Call(UIManager::Instance(GetEngine()), &UIManager::LoseGame); }
