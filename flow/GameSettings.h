#pragma once

#include <cstdint>
#include <tuple>

#include "flow/TutorialTypes.h"
#include "platform/storage/Fields.h"

// The screen-flow settings, authored in the content files. The editor shows them in three
// groups: Loading (loadingTime), Game (the next three, which nothing reads) and Tutorial.
class GameSettings {
public:
    float loadingTime = 0.0f;
    bool tapToStartActive = false;
    bool moneyBarActive = false;
    int32_t moneyWriteAfterCommaAmount = 0;
    bool tutorialActive = false;
    int32_t tutorialLevelCount = 0;
    float maxTutorialTime = 0.0f;
    TutorialTypes tutorialTypes = TutorialTypes::Swerve;

    static auto Fields() {
        using R = GameSettings;
        return std::tuple{
            storage::Field{"loadingTime", &R::loadingTime},
            storage::Field{"tapToStartActive", &R::tapToStartActive},
            storage::Field{"moneyBarActive", &R::moneyBarActive},
            storage::Field{"moneyWriteAfterCommaAmount", &R::moneyWriteAfterCommaAmount},
            storage::Field{"tutorialActive", &R::tutorialActive},
            storage::Field{"tutorialLevelCount", &R::tutorialLevelCount},
            storage::Field{"maxTutorialTime", &R::maxTutorialTime},
            storage::Field{"tutorialTypes", &R::tutorialTypes}};
    }
};
