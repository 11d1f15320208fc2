#pragma once

#include "services/SceneSingleton.h"

// The screen flow of the loading and level scenes, and the doors through which the race and
// the bets reach the money.
class UIManager : public SceneSingleton<UIManager> {
public:
    void EarnMoney();
    void EarnMoney(float money, float punchPower, float duration, float defaultScale);
    bool Purchase(float money);
    void ShowLevelEndPanel();
};
