#pragma once

#include <string>

#include "platform/core/Behaviour.h"
#include "platform/core/Ref.h"
#include "platform/core/Routine.h"
#include "platform/core/SceneObject.h"
#include "race/RaceEvents.h"

namespace ui {
class Image;
class Text;
}  // namespace ui

// The race's result as it happens: at the first finish a banner names the winner ("Ruby wins!")
// beside its picture, for a few seconds of game time, and no longer than the level-end panel of
// its race stays open. It only listens to the race.
class WinnerBanner : public engine::Behaviour, public RaceEvents::Listener {
public:
    static constexpr float kShownSeconds = 3.0f;

    // Set by the scene: the banner, hidden between races, its words and the winner's picture.
    engine::Ref<engine::SceneObject> banner;
    engine::Ref<ui::Text> text;
    engine::Ref<ui::Image> swatch;
    // The level-end panel, which the banner does not outlast.
    engine::Ref<engine::SceneObject> levelEndPanel;

    [[nodiscard]] static std::string WinnerLine(const std::string& ballName) {
        return ballName + " wins!";
    }

    void RaceStarted(const BallDataList& balls) override;
    void BallFinished(int ballIndex) override;
    void RaceEnded() override { raceOver_ = true; }

protected:
    void OnEnable() override;
    void OnDisable() override;
    void OnFrame() override;

private:
    engine::Routine HideLater(int shownFor);

    RaceEvents* events_ = nullptr;
    BallDataList balls_;
    bool anyFinished_ = false;
    bool raceOver_ = false;
    // Which race's banner a routine hides: a banner shown again is not hidden by an older one.
    int shown_ = 0;
};
