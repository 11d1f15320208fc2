#pragma once

#include <glm/vec4.hpp>
#include <string>
#include <vector>

#include "platform/core/Behaviour.h"
#include "platform/core/Ref.h"
#include "platform/core/SceneObject.h"
#include "platform/render/Picture.h"
#include "race/RaceEvents.h"

namespace ui {
class Image;
class Text;
}  // namespace ui

// What became of the race's stakes, on the level-end panel beside its earnings: who won, and
// for each stake of the race the ball, the stake and whether it won. The stakes are taken
// from the bet board as the race starts, when they can no longer change, and the winner is the
// race's first finisher. It sits on the list's object under the panel and fills the list as
// the panel opens. It only listens to the race.
class StakeResults : public engine::Behaviour, public RaceEvents::Listener {
public:
    // One stake of a race.
    struct Stake {
        int ballIndex = 0;
        std::string ballName;
        engine::PictureRef ballPreview;
        float stake = 0.0f;
        float win = 0.0f;
    };
    // One line of the list, set by the scene.
    struct Row {
        engine::Ref<engine::SceneObject> row;
        engine::Ref<ui::Image> swatch;
        engine::Ref<ui::Text> name;
        engine::Ref<ui::Text> stake;
        engine::Ref<ui::Text> result;
    };

    ~StakeResults() override;

    // Set by the scene: the heading (who won) and the rows, as many as the list has room for,
    // and the colours of a stake that won and of one that lost.
    engine::Ref<ui::Text> heading;
    std::vector<Row> rows;
    glm::vec4 wonColor{1.0f};
    glm::vec4 lostColor{1.0f};

    // The last race's, in the bet board's order.
    [[nodiscard]] const std::vector<Stake>& Stakes() const { return stakes_; }
    // The last race's winner's index, or -1 when no ball finished.
    [[nodiscard]] int Winner() const { return winner_; }

    void RaceStarted(const BallDataList& balls) override;
    void BallFinished(int ballIndex) override;

protected:
    void OnCreate() override;
    void OnEnable() override;

private:
    void ShowResults();
    [[nodiscard]] std::string WinnerName() const;

    RaceEvents* events_ = nullptr;
    BallDataList balls_;
    std::vector<Stake> stakes_;
    int winner_ = -1;
};
