/*
 * Records a race while it runs, driven by race events and physics steps. BallsReleased opens a
 * recording, each physics step adds to it, and RaceEnded closes it and sets it aside to be kept in
 * a later frame. Two streams run side by side: samples of the whole field, spaced wider when they
 * outgrow their byte budget, and close-ups of the shown balls at each step around the first
 * finish. Both are stamped with the same step counter, as are the moments.
 */
#include "replay/RaceRecorder.h"

#include <algorithm>
#include <string>
#include <utility>

#include "betting/BetManager.h"
#include "platform/core/Engine.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Transform.h"
#include "race/Ball.h"
#include "race/TrackManager.h"
#include "replay/RaceRecordings.h"
#include "standings/BallLeaderBoard.h"

namespace {

// Adding a half rounds to the nearest step, so a quotient of 9.9999 gives 10 and is not cut to 9.
constexpr int32_t StepsIn(float seconds) {
    return static_cast<int32_t>(seconds / RaceRecording::kStepSeconds + 0.5f);
}

}  // namespace

RaceRecorder::~RaceRecorder() {
    if (events_) events_->RemoveListener(*this);
}

void RaceRecorder::OnCreate() {
    events_ = &RaceEvents::Of(GetEngine());
    events_->AddListener(*this);
}

void RaceRecorder::OnFrame() {
    // Waits for a frame after the one the race ended in.
    if (ended_ && Time().FrameCount() > endedInFrame_) KeepEnded();
}

// A recording still waiting for its later frame is kept now, or it would go with this object.
void RaceRecorder::OnDestroy() { KeepEnded(); }

void RaceRecorder::KeepEnded() {
    if (!ended_) return;
    // Taken out and cleared before it is handed over, so a further call finds nothing to keep
    // twice.
    RaceRecording ended = std::move(*ended_);
    ended_.reset();
    recordings_.Keep(std::move(ended));
}

void RaceRecorder::OnPhysicsStep() {
    if (!recording_) return;
    // Sample goes first because it refreshes the stored poses that CloseUp uses for balls whose
    // object is gone. The counter moves last, so both carry the same step.
    if (step_ % stepsPerSample_ == 0) Sample();
    CloseUp();
    ++step_;
}

void RaceRecorder::BallsReleased(const BallDataList& balls) {
    // A race that never reached its end is dropped here.
    recording_.reset();
    if (balls.empty()) return;
    std::vector<RaceRecording::Ball> table;
    table.reserve(balls.size());
    balls_.clear();
    positionOf_.clear();
    float diameter = 1.0f;
    const BetManager* bets = BetManager::Instance.Get();
    for (const std::shared_ptr<BallData>& ball : balls) {
        // Events name a ball by its index, the recording by its place in this table. Should two
        // balls share an index, the first keeps it.
        positionOf_.try_emplace(ball->ballIndex, static_cast<int32_t>(table.size()));
        table.push_back({ball->ballIndex, ball->ballName,
                         ball->ballMaterial ? ball->ballMaterial->color : glm::vec4(1.0f),
                         bets ? bets->GetWinAmount(ball->ballIndex) : 0.0f});
        balls_.push_back(ball->ball);
        if (table.size() == 1 && ball->ball && ball->ball->meshRenderer)
            diameter = ball->ball->meshRenderer->size.x;
    }
    const TrackManager* race = TrackManager::Instance.Get();
    const BallLeaderBoard* standings = BallLeaderBoard::Instance(GetEngine()).Get();
    RaceRecording recording(GetEngine().ActiveSceneName(),
                            race ? race->CourseTrackIndexes() : std::vector<int32_t>{}, diameter,
                            std::move(table),
                            standings ? static_cast<int>(standings->leaderBoardParts.size()) : 0);

    // What is left for the samples once the balls, the course, the most moments a race can
    // tell (its release and end, every ball out once, the checkpoints kept) and the photo
    // finish are counted, less room for the last sample, which the end always takes.
    const size_t moments = 2 + balls.size() + kMaxCheckpoints;
    // The window holds the finish step and those after it, one more than StepsIn(kCloseUpAfter).
    // Trimming last ran a step before the finish and left one more than StepsIn(kCloseUpBefore),
    // hence the 2.
    const size_t closeUps =
        static_cast<size_t>(StepsIn(kCloseUpBefore) + StepsIn(kCloseUpAfter)) + 2;
    const size_t fixed = recording.FixedBytes() + RaceRecording::kMomentBytes * moments +
                         closeUps * RaceRecording::CloseUpBytes(recording.RowCount()) +
                         recording.SampleBytes();
    // Two samples must fit besides the end's. Otherwise `recording_` stays empty, and the later
    // events and steps of this race do nothing.
    if (fixed + 2 * recording.SampleBytes() > kMaxBytes) {
        Write("[replay] a race of " + std::to_string(balls.size()) +
              " balls is too large to record");
        return;
    }
    sampleBudget_ = kMaxBytes - fixed;
    poses_.assign(balls_.size(), {});
    step_ = 0;
    stepsPerSample_ = 1;
    checkpoints_ = 0;
    closeUps_.clear();
    firstFinishStep_ = -1;
    // Must come before the release moment, which AddMoment would drop without an open recording.
    recording_.emplace(std::move(recording));
    AddMoment(RaceRecording::MomentKind::Release, -1);
}

void RaceRecorder::CheckpointReached(int ballIndex, float value) {
    // The cap holds the moments to the number that the byte budget was reckoned with.
    if (!recording_ || checkpoints_ >= kMaxCheckpoints) return;
    ++checkpoints_;
    AddMoment(RaceRecording::MomentKind::Checkpoint, ballIndex, value);
}

void RaceRecorder::BallFinished(int ballIndex) {
    // Later finishes leave this step alone, so the close-up window stays around the first.
    if (recording_ && firstFinishStep_ < 0) firstFinishStep_ = step_;
    AddMoment(RaceRecording::MomentKind::Finish, ballIndex);
}

void RaceRecorder::BallLostInLava(int ballIndex) {
    AddMoment(RaceRecording::MomentKind::Lava, ballIndex);
}

void RaceRecorder::RaceEnded() {
    if (!recording_) return;
    // The balls as the end found them: the end comes inside a step, after its contacts.
    if (recording_->SampleCount() == 0 || recording_->LastStep() < step_) Sample(true);
    CloseUp();
    AddMoment(RaceRecording::MomentKind::End, -1);
    // Every step is in the samples unless they were thinned.
    if (stepsPerSample_ > 1)
        for (RaceRecording::CloseUp& closeUp : closeUps_)
            recording_->AddCloseUp(std::move(closeUp));
    closeUps_.clear();
    // A race ended before the last one was kept (two ends in one frame) keeps that one now.
    KeepEnded();
    ended_ = std::move(*recording_);
    endedInFrame_ = Time().FrameCount();
    // Moving out of an optional leaves it engaged, so it has to be reset for the recorder to count
    // as idle.
    recording_.reset();
    balls_.clear();
}

void RaceRecorder::AddMoment(RaceRecording::MomentKind kind, int ballIndex, float value) {
    if (!recording_) return;
    // Release and end belong to no ball and keep -1. For the rest the table position is stored: a
    // ball of index 7 listed third becomes 2.
    int32_t ball = -1;
    if (kind != RaceRecording::MomentKind::Release && kind != RaceRecording::MomentKind::End) {
        const auto found = positionOf_.find(ballIndex);
        // Only a ball of this race can pass its gates or leave it.
        if (found == positionOf_.end()) return;
        ball = found->second;
    }
    recording_->AddMoment({step_, kind, ball, value});
}

void RaceRecorder::Sample(bool last) {
    for (size_t i = 0; i < balls_.size(); ++i) {
        // A ball whose object is gone keeps its last pose, so each sample still has one pose for
        // every ball.
        if (const Ball* ball = balls_[i].Get()) {
            const engine::Transform& transform = ball->GetTransform();
            poses_[i] = {transform.WorldPosition(), transform.WorldRotation()};
        }
    }
    const camera::Pose shown = camera ? camera->CurrentPose() : camera::Pose{};
    ShownRows(sampleRows_);
    recording_->AddSample(step_, shown, sampleRows_, poses_);
    // The end's sample has room of its own.
    if (last) return;
    // Checked once the sample is in: with a budget of 1000 bytes and samples of 300, the fourth
    // brings on the thinning. The spacing then doubles, from each step to every second, then every
    // fourth.
    if (recording_->SampleCount() * recording_->SampleBytes() > sampleBudget_) {
        recording_->ThinSamples();
        stepsPerSample_ *= 2;
    }
}

void RaceRecorder::CloseUp() {
    // Until a ball finishes, each step is taken, since the finish can't be foreseen; once the time
    // after it has passed, none is.
    if (firstFinishStep_ >= 0 && step_ > firstFinishStep_ + StepsIn(kCloseUpAfter)) return;
    // The end's step is taken once.
    if (!closeUps_.empty() && closeUps_.back().step >= step_) return;
    // Reuses the storage of a close-up that left the window. It may still hold old contents, so
    // each field is cleared or set anew below.
    RaceRecording::CloseUp closeUp = std::move(spareCloseUp_);
    closeUp.balls.clear();
    closeUp.step = step_;
    closeUp.camera = camera ? camera->CurrentPose() : camera::Pose{};
    ShownRows(closeUp.rows);
    // Hidden rows (-1) are passed over, and a ball shown in two rows is stored once.
    for (int32_t ball : closeUp.rows.balls) {
        const bool listed = std::any_of(closeUp.balls.begin(), closeUp.balls.end(),
                                        [ball](const auto& entry) { return entry.first == ball; });
        if (ball >= 0 && !listed) closeUp.balls.emplace_back(ball, PoseOf(ball));
    }
    closeUps_.push_back(std::move(closeUp));
    // Before the first finish this is a sliding window: if it spans 120 steps, step 500 drops
    // those before 380. From the finish on nothing is dropped, so the run-up to it stays.
    if (firstFinishStep_ < 0) {
        while (closeUps_.front().step < step_ - StepsIn(kCloseUpBefore)) {
            spareCloseUp_ = std::move(closeUps_.front());
            closeUps_.pop_front();
        }
    }
}

RaceRecording::BallPose RaceRecorder::PoseOf(int32_t ball) const {
    const auto at = static_cast<size_t>(ball);
    if (const Ball* spawned = balls_[at].Get()) {
        const engine::Transform& transform = spawned->GetTransform();
        return {transform.WorldPosition(), transform.WorldRotation()};
    }
    // The pose from the last sample that found the ball, which may be some steps old when samples
    // are spaced out.
    return poses_[at];
}

// Needs an open recording, whose row count was fixed at the release. Without standings the list is
// left empty.
void RaceRecorder::ShownRows(RaceRecording::Rows& rows) const {
    rows.balls.clear();
    rows.marked = 0;
    const BallLeaderBoard* standings = BallLeaderBoard::Instance(GetEngine()).Get();
    if (!standings) return;
    const int count = recording_->RowCount();
    rows.balls.assign(static_cast<size_t>(count), -1);
    for (int row = 0; row < count; ++row) {
        const LeaderBoardPart& part = standings->leaderBoardParts[static_cast<size_t>(row)];
        if (!part.RowObject().ActiveSelf()) continue;
        // A visible row whose ball isn't in this race stays at -1, as a hidden one does.
        const auto found = positionOf_.find(part.ballIndex);
        if (found != positionOf_.end()) rows.balls[static_cast<size_t>(row)] = found->second;
        if (part.followMark && part.followMark->ActiveSelf()) rows.marked |= 1u << row;
    }
}
