#pragma once

#include <functional>
#include <memory>
#include <vector>

#include "platform/camera/OutputCamera.h"
#include "platform/core/Behaviour.h"
#include "platform/core/Ref.h"
#include "platform/core/SceneObject.h"
#include "platform/render/Picture.h"
#include "race/BallData.h"
#include "replay/RaceRecording.h"

// Plays a recorded race again in its level scene, to be watched only: balls drawn where the
// recording had them (they have no bodies, so they touch nothing, pass no gate and draw nothing
// from the game's random generator), the camera as it showed the race, and the standings rows
// as they read, at 1x or 2x, slowing to 0.25x for the seconds before the first finish. The
// course is set up as the race had it, which the race already left it as unless the scene was
// opened since; at the end the rows are reset and the camera goes back to the live one.
class RacePlayback final : public engine::Behaviour {
public:
    static constexpr float kSlowMotion = 0.25f;
    // The slow motion runs from this long before the first finish to this long after it.
    static constexpr float kSlowMotionBefore = 2.0f;
    static constexpr float kSlowMotionAfter = 0.5f;
    // Held on the release before the balls roll, and on the end before it ends, in seconds of
    // the game's time.
    static constexpr float kLead = 0.5f;
    static constexpr float kHold = 1.5f;

    // The camera the player sees; set by the scene.
    engine::Ref<camera::OutputCamera> camera;
    // The game's balls, set by the scene and outliving it: a recorded ball found here by its
    // index and name is drawn, and its standings row pictured, as the race showed it; any other
    // in its recorded colour.
    const std::vector<BallData>* roster = nullptr;

    // Plays from the release; `ended` is told once it has ended, or was stopped.
    void Play(std::shared_ptr<const RaceRecording> recording, std::function<void()> ended = {});
    // Ends it now.
    void Stop();
    [[nodiscard]] bool Playing() const { return recording_ != nullptr; }
    [[nodiscard]] const RaceRecording* Recording() const { return recording_.get(); }

    // 1 or 2 (times the race's own pace); the slow motion is the same at both.
    void SetSpeed(float speed) { speed_ = speed; }
    [[nodiscard]] float Speed() const { return speed_; }
    [[nodiscard]] bool InSlowMotion() const;
    // Where the replay is, in seconds of the race from its release.
    [[nodiscard]] float Seconds() const { return seconds_; }
    // The balls over the line so far, in finishing order, as positions in the recording's.
    [[nodiscard]] const std::vector<int>& Finishers() const { return finishers_; }

protected:
    void OnFrame() override;

private:
    void Show();
    void ShowMoments(float step);
    // Two samples and how far between them the replay is.
    struct Between {
        int from;
        int to;
        float t;
    };
    // The close-up of the photo finish that the replay is in, if any: the one at or before
    // `step`, followed by the next one.
    [[nodiscard]] const RaceRecording::CloseUp* CloseUpAt(float step);
    void ShowRows(const RaceRecording::Rows& rows);
    [[nodiscard]] const BallData* RacedBall(const RaceRecording::Ball& ball) const;
    void End();

    std::shared_ptr<const RaceRecording> recording_;
    std::function<void()> ended_;
    engine::Ref<engine::SceneObject> ballRoot_;
    std::vector<engine::Ref<engine::SceneObject>> balls_;
    // The standings row's picture of each recorded ball, by its position in the recording.
    std::vector<engine::PictureRef> previews_;
    float speed_ = 1.0f;
    float seconds_ = 0.0f;
    float heldAtEnd_ = 0.0f;
    // The slow motion's window, in seconds of the race; empty when no ball finished.
    float slowFrom_ = 0.0f;
    float slowTo_ = 0.0f;
    int sample_ = 0;
    size_t closeUp_ = 0;
    RaceRecording::Rows rowsShown_;
    bool rowsShownOnce_ = false;
    size_t nextMoment_ = 0;
    std::vector<int> finishers_;
};
