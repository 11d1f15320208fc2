/*
 * Runs a replay as a clock in race seconds that is turned into a fractional physics step, and
 * draws the race as it stood at that step. Play resets the clock and builds the balls, OnFrame
 * moves the clock on, and Show draws: moments first, then ball poses, camera and rows. The places
 * reached in the samples, close-ups and moments are kept between frames and only move forward, so
 * going back means a new Play. End takes everything down and reports it, whether the race ran out
 * or Stop was called.
 */
#include "replay/RacePlayback.h"

#include <algorithm>
#include <cmath>
#include <glm/gtc/quaternion.hpp>
#include <utility>

#include "platform/core/Engine.h"
#include "platform/core/Numbers.h"
#include "platform/core/Transform.h"
#include "platform/render/Material.h"
#include "platform/render/MeshRenderer.h"
#include "race/TrackManager.h"
#include "standings/BallLeaderBoard.h"

namespace {

using Kind = RaceRecording::MomentKind;

float StepSeconds(int32_t step) { return static_cast<float>(step) * RaceRecording::kStepSeconds; }

// How far `step` lies from step `from` to step `to`, from 0 to 1.
float Share(float step, int32_t from, int32_t to) {
    // The last sample is blended with itself, so both steps can be equal; answering 0 avoids
    // dividing by zero. Otherwise step 15 between 10 and 20 gives 0.5.
    if (to <= from) return 0.0f;
    return std::clamp((step - static_cast<float>(from)) / static_cast<float>(to - from), 0.0f,
                      1.0f);
}

RaceRecording::BallPose Blend(const RaceRecording::BallPose& from,
                              const RaceRecording::BallPose& to, float t) {
    return {glm::mix(from.position, to.position, t), glm::slerp(from.rotation, to.rotation, t)};
}

// The ball's pose between two close-ups, when both show it.
bool CloseUpPose(const RaceRecording::CloseUp& from, const RaceRecording::CloseUp& to, int ball,
                 float t, RaceRecording::BallPose& pose) {
    // A close-up lists only the balls its rows showed, so a ball may be in one and not in the
    // next; null tells the caller to use the samples instead.
    auto find = [ball](const RaceRecording::CloseUp& closeUp) -> const RaceRecording::BallPose* {
        for (const auto& [index, at] : closeUp.balls)
            if (index == ball) return &at;
        return nullptr;
    };
    const RaceRecording::BallPose* a = find(from);
    const RaceRecording::BallPose* b = find(to);
    if (!a || !b) return false;
    pose = Blend(*a, *b, t);
    return true;
}

}  // namespace

void RacePlayback::Play(std::shared_ptr<const RaceRecording> recording,
                        std::function<void()> ended) {
    // The running replay ends first, with its own callback told, before any field is overwritten.
    // This happens even when the new recording is null or empty, in which case nothing starts and
    // the new callback is dropped.
    if (Playing()) Stop();
    if (!recording || recording->SampleCount() == 0) return;
    recording_ = std::move(recording);
    ended_ = std::move(ended);
    // The clock starts below zero and Show treats that as step 0, so the balls stand at the
    // release until it has run up to 0.
    seconds_ = -kLead;
    heldAtEnd_ = 0.0f;
    sample_ = 0;
    closeUp_ = 0;
    // Makes the first ShowRows write the rows even if they equal the last ones of an earlier
    // replay.
    rowsShownOnce_ = false;
    nextMoment_ = 0;
    finishers_.clear();
    slowFrom_ = slowTo_ = 0.0f;
    // Only the first finish sets the window: one at 30 s slows the replay from 28 s to 30.5 s.
    // With no finish both ends stay 0, which InSlowMotion reads as no window.
    for (const RaceRecording::Moment& moment : recording_->Moments()) {
        if (moment.kind != Kind::Finish) continue;
        slowFrom_ = StepSeconds(moment.step) - kSlowMotionBefore;
        slowTo_ = StepSeconds(moment.step) + kSlowMotionAfter;
        break;
    }

    Call(TrackManager::Instance, &TrackManager::ShowCourse, recording_->TrackIndexes());
    engine::Engine& engine = GetEngine();
    // Every ball is created with this root, which is the one object End destroys.
    engine::SceneObject& root = engine.CreateObject("ReplayBalls");
    ballRoot_ = root;
    balls_.clear();
    previews_.clear();
    const glm::vec3 size(recording_->BallDiameter());
    for (const RaceRecording::Ball& ball : recording_->Balls()) {
        const BallData* raced = RacedBall(ball);
        engine::SceneObject& drawn = engine.CreateObject("Replay " + ball.name, &root);
        drawn.AddComponent<engine::MeshRenderer>(
            engine::MeshRenderer::MeshKind::Sphere, size,
            raced && raced->ballMaterial ? raced->ballMaterial
                                         : std::make_shared<const engine::Material>(
                                               engine::Material{ball.name, ball.color}));
        // Both lists get one entry a ball in the recording's order, because moments and rows name
        // balls by that position.
        balls_.emplace_back(drawn);
        previews_.push_back(raced && raced->ballPreview
                                ? raced->ballPreview
                                : std::make_shared<const engine::Picture>(
                                      engine::Picture{"preview " + ball.name, ball.color, "", 0}));
    }
    Show();
}

// Index and name must both match. Null sends Play to a plain material and picture in the recorded
// colour.
const BallData* RacePlayback::RacedBall(const RaceRecording::Ball& ball) const {
    if (!roster) return nullptr;
    for (const BallData& candidate : *roster)
        if (candidate.ballIndex == ball.ballIndex && candidate.ballName == ball.name)
            return &candidate;
    return nullptr;
}

void RacePlayback::Stop() {
    if (Playing()) End();
}

bool RacePlayback::InSlowMotion() const {
    return Playing() && slowTo_ > slowFrom_ && seconds_ >= slowFrom_ && seconds_ < slowTo_;
}

void RacePlayback::OnFrame() {
    if (!Playing()) return;
    const float last = StepSeconds(recording_->LastStep());
    // At the end the race clock stands still and a second one counts unscaled frame time, so the
    // hold lasts as long at 2x as at 1x.
    if (seconds_ >= last) {
        heldAtEnd_ += Time().DeltaTime();
        if (heldAtEnd_ >= kHold) End();
        return;
    }
    // A frame of 0.02 s adds 0.005 s in slow motion and 0.04 s at 2x. Capping at the last step's
    // time lets the test above find the end on the next frame.
    seconds_ =
        std::min(last, seconds_ + Time().DeltaTime() * (InSlowMotion() ? kSlowMotion : speed_));
    Show();
}

void RacePlayback::Show() {
    const RaceRecording& recording = *recording_;
    // At the end, the race's last step exactly: seconds added up in floats and divided again
    // may fall a hair short of it, and the finish that ended the race would never show.
    const float step = seconds_ >= StepSeconds(recording.LastStep())
                           ? static_cast<float>(recording.LastStep())
                           : std::max(0.0f, seconds_) / RaceRecording::kStepSeconds;
    // Comes before the balls are posed, so that one which has just left is already inactive and
    // gets skipped below.
    ShowMoments(step);

    const int count = recording.SampleCount();
    // Moves to the last sample at or before the step; one frame may pass several samples.
    while (sample_ + 1 < count && static_cast<float>(recording.SampleStep(sample_ + 1)) <= step)
        ++sample_;
    const Between samples{sample_, std::min(sample_ + 1, count - 1),
                          Share(step, recording.SampleStep(sample_),
                                recording.SampleStep(std::min(sample_ + 1, count - 1)))};
    // In the photo finish, the camera, the rows and the balls they show come from its
    // close-ups, one a step; the rest of the field from the samples.
    const RaceRecording::CloseUp* close = CloseUpAt(step);
    // Reading the entry after `close` is valid because CloseUpAt never returns the last close-up.
    const float closeT = close ? Share(step, close[0].step, close[1].step) : 0.0f;

    for (size_t i = 0; i < balls_.size(); ++i) {
        engine::SceneObject* ball = balls_[i].Get();
        if (!ball || !ball->ActiveSelf()) continue;
        const auto index = static_cast<int>(i);
        RaceRecording::BallPose pose;
        if (!close || !CloseUpPose(close[0], close[1], index, closeT, pose)) {
            pose = Blend(recording.BallAt(samples.from, index), recording.BallAt(samples.to, index),
                         samples.t);
        }
        ball->GetTransform().SetWorldPosition(pose.position);
        ball->GetTransform().SetWorldRotation(pose.rotation);
    }
    if (camera) {
        camera->Hold(close ? camera::Blend(close[0].camera, close[1].camera, closeT)
                           : camera::Blend(recording.CameraAt(samples.from),
                                           recording.CameraAt(samples.to), samples.t));
    }
    ShowRows(close ? close->rows : recording.RowsAt(samples.from));
}

void RacePlayback::ShowMoments(float step) {
    // A ball over the line or in lava leaves the picture.
    const std::vector<RaceRecording::Moment>& moments = recording_->Moments();
    // Applies each moment passed since the last frame once and in order, however many a long frame
    // skipped over.
    while (nextMoment_ < moments.size() && static_cast<float>(moments[nextMoment_].step) <= step) {
        const RaceRecording::Moment& moment = moments[nextMoment_++];
        // Release and end carry ball -1, so this filter also keeps them from indexing the balls.
        if (moment.kind != Kind::Finish && moment.kind != Kind::Lava) continue;
        if (moment.kind == Kind::Finish) finishers_.push_back(moment.ball);
        if (engine::SceneObject* ball = balls_[static_cast<size_t>(moment.ball)].Get())
            ball->SetActive(false);
    }
}

const RaceRecording::CloseUp* RacePlayback::CloseUpAt(float step) {
    const std::vector<RaceRecording::CloseUp>& closeUps = recording_->CloseUps();
    if (closeUps.size() < 2 || step < static_cast<float>(closeUps.front().step) ||
        step >= static_cast<float>(closeUps.back().step))
        return nullptr;
    // Stops at the last but one, so a next close-up always follows: of five, the index goes no
    // further than 3.
    while (closeUp_ + 2 < closeUps.size() &&
           static_cast<float>(closeUps[closeUp_ + 1].step) <= step)
        ++closeUp_;
    return &closeUps[closeUp_];
}

void RacePlayback::ShowRows(const RaceRecording::Rows& rows) {
    // Rows change far less often than frames pass, so texts and pictures are set only on a
    // difference.
    if (rowsShownOnce_ && rows == rowsShown_) return;
    rowsShown_ = rows;
    rowsShownOnce_ = true;
    BallLeaderBoard* standings = BallLeaderBoard::Instance(GetEngine()).Get();
    if (!standings) return;
    const std::vector<RaceRecording::Ball>& balls = recording_->Balls();
    // The scene may have a different number of rows than the recording; only those both have are
    // written.
    const size_t count = std::min(standings->leaderBoardParts.size(), rows.balls.size());
    for (size_t row = 0; row < count; ++row) {
        LeaderBoardPart& part = standings->leaderBoardParts[row];
        // A position of -1 stands for a row that was hidden.
        const int32_t ball = rows.balls[row];
        part.RowObject().SetActive(ball >= 0);
        if (ball >= 0) {
            const RaceRecording::Ball& shown = balls[static_cast<size_t>(ball)];
            if (part.nameText) part.nameText->SetText(shown.name);
            if (part.swatch) part.swatch->SetPicture(previews_[static_cast<size_t>(ball)]);
            if (part.winText) part.winText->SetText(engine::FloatText(shown.winAmount));
        }
        // One bit a row, the lowest for the first: a value of 5 marks rows 0 and 2.
        if (part.followMark) part.followMark->SetActive((rows.marked >> row) & 1u);
    }
}

void RacePlayback::End() {
    if (engine::SceneObject* root = ballRoot_.Get()) GetEngine().Destroy(*root);
    ballRoot_.Reset();
    balls_.clear();
    previews_.clear();
    // From here Playing() is false, so the callback below finds the replay over and may start
    // another.
    recording_.reset();
    // The rows as a race's end leaves them: hidden, their wins at 0.
    Call(BallLeaderBoard::Instance(GetEngine()), &BallLeaderBoard::Reset);
    if (camera) camera->LetGo();
    // The callback is taken out before it is called; a Play made inside it can then store its own
    // without losing it.
    if (std::function<void()> ended = std::exchange(ended_, {})) ended();
}
