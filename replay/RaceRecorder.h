#pragma once

#include <cstddef>
#include <cstdint>
#include <deque>
#include <optional>
#include <unordered_map>
#include <vector>

#include "platform/camera/OutputCamera.h"
#include "platform/core/Behaviour.h"
#include "platform/core/Ref.h"
#include "platform/storage/Limits.h"
#include "race/RaceEvents.h"
#include "replay/RaceRecording.h"

class Ball;
class RaceRecordings;

// Records every race of its level scene as it runs, from the release to the end: at each
// physics step every ball's pose, the camera's and what the standings rows show, and the
// race's moments as the race tells them. An ended race goes to the kept recordings in the
// next frame: the frame that ends a race is the game's busiest (at a thousand balls it
// destroys them all and builds the next bet board), and writing a recording whole to the disk
// takes a few milliseconds more. A recording still waiting when the scene goes is kept then; one
// whose race ended in the game's very last frame is not.
//
// A recording stays within kMaxBytes whatever the number of balls or the race's length: when
// its samples would outgrow what is left once the balls, the most moments it can hold and the
// photo finish are counted, every other sample is let go and from then on only every other step
// is sampled. Eight balls and four rows take 160 bytes a step, so a race of theirs is sampled
// at every step for its first two minutes; a thousand balls take some 10 kB a step. A thinned
// recording keeps every step of the photo finish close up: the camera, the rows and the balls
// they show, from kCloseUpBefore seconds before the first finish to kCloseUpAfter after it.
class RaceRecorder final : public engine::Behaviour, private RaceEvents::Listener {
public:
    static constexpr size_t kMaxBytes = storage::kMaxTextBytes;
    // Checkpoint entries kept; later ones of a crowded race are let go (the replay shows the
    // standings as sampled and needs none of them to play).
    static constexpr size_t kMaxCheckpoints = 4096;
    static constexpr float kCloseUpBefore = 2.5f;
    static constexpr float kCloseUpAfter = 0.6f;

    // The recordings outlive the scene.
    explicit RaceRecorder(RaceRecordings& recordings) : recordings_(recordings) {}
    ~RaceRecorder() override;

    // The camera the player sees; set by the scene.
    engine::Ref<camera::OutputCamera> camera;

    // The race being recorded; null between races.
    [[nodiscard]] const RaceRecording* Recording() const {
        return recording_ ? &*recording_ : nullptr;
    }
    [[nodiscard]] int32_t StepsPerSample() const { return stepsPerSample_; }

protected:
    void OnCreate() override;
    // At the start of each step: the state the steps before it left.
    void OnPhysicsStep() override;
    void OnFrame() override;
    void OnDestroy() override;

private:
    void BallsReleased(const BallDataList& balls) override;
    void CheckpointReached(int ballIndex, float value) override;
    void BallFinished(int ballIndex) override;
    void BallLostInLava(int ballIndex) override;
    void RaceEnded() override;

    // Thins the samples when they outgrow their room, unless this is the end's.
    void Sample(bool last = false);
    void CloseUp();
    void KeepEnded();
    [[nodiscard]] RaceRecording::BallPose PoseOf(int32_t ball) const;
    void AddMoment(RaceRecording::MomentKind kind, int ballIndex, float value = 0.0f);
    // Into `rows`, whose room is reused.
    void ShownRows(RaceRecording::Rows& rows) const;

    RaceRecordings& recordings_;
    RaceEvents* events_ = nullptr;
    std::optional<RaceRecording> recording_;
    // An ended race waiting for the next frame, and the frame it ended in.
    std::optional<RaceRecording> ended_;
    int64_t endedInFrame_ = 0;
    // In race-list order; a finisher's is empty once it has left the scene.
    std::vector<engine::Ref<Ball>> balls_;
    // Where each ball was last seen.
    std::vector<RaceRecording::BallPose> poses_;
    std::unordered_map<int, int32_t> positionOf_;
    int32_t step_ = 0;
    int32_t stepsPerSample_ = 1;
    size_t checkpoints_ = 0;
    size_t sampleBudget_ = 0;
    // The last seconds close up until the first finish, then on for a moment after it.
    std::deque<RaceRecording::CloseUp> closeUps_;
    // The last close-up let go, whose lists the next one reuses; and the rows of the samples.
    RaceRecording::CloseUp spareCloseUp_;
    RaceRecording::Rows sampleRows_;
    int32_t firstFinishStep_ = -1;
};
