#include "flow/UIManager.h"

// Placeholder bodies until the flow controller lands.
void UIManager::EarnMoney() {}
void UIManager::EarnMoney(float, float, float, float) {}
bool UIManager::Purchase(float) { return false; }
void UIManager::ShowLevelEndPanel() {}
