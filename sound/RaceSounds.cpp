#include "sound/RaceSounds.h"

#include <algorithm>
#include <cmath>
#include <glm/geometric.hpp>

#include "platform/core/Engine.h"
#include "platform/core/SceneObject.h"
#include "platform/physics/Collider.h"
#include "platform/physics/PhysicsWorld.h"
#include "race/Ball.h"
#include "race/BallTag.h"

namespace {

// The Ball behind a collider, if it is one of the drawn balls: a ball still hidden on the
// bench, or gone into lava, makes no sound.
Ball* HeardBall(const physics::Collider& collider) {
    engine::SceneObject& object = collider.GetObject();
    if (!object.CompareTag(kBallTag)) return nullptr;
    Ball* ball = object.GetComponent<Ball>();
    if (!ball || !ball->meshRenderer || !ball->meshRenderer->IsDrawn()) return nullptr;
    return ball;
}

// How many of the fastest balls are asked whether they roll or fly, for each rolling voice.
constexpr size_t kRollersAskedPerVoice = 4;

}  // namespace

float RaceSounds::BallPitch(int ballIndex, float spread) {
    // Steps of the golden ratio fill [0, 1) evenly, so neighbouring balls sound apart.
    const double place = std::fmod(static_cast<double>(ballIndex) * 0.6180339887498949, 1.0);
    return 1.0f + spread * (static_cast<float>(place) - 0.5f);
}

void RaceSounds::Play(GameSound sound, float pitch) {
    if (board_) board_->Play(sound, 1.0f, pitch);
}

void RaceSounds::OnEnable() {
    events_ = &RaceEvents::Of(GetEngine());
    events_->AddListener(*this);
    world_ = GetEngine().FindService<physics::PhysicsWorld>();
    // Hits that nobody can hear are not looked for: the world's step then skips its search.
    if (world_ && board_ && board_->PlaysAloud())
        world_->AddImpactListener(*this, board_->Design().impacts.softestImpulse);
}

void RaceSounds::OnDisable() {
    if (events_) events_->RemoveListener(*this);
    if (world_) world_->RemoveImpactListener(*this);
    events_ = nullptr;
    world_ = nullptr;
    StopRolling();
}

void RaceSounds::RaceStarted(const BallDataList& balls) {
    balls_ = balls;
    finishers_ = 0;
    lastHit_.clear();
    StartRoutine(Countdown());
}

engine::Routine RaceSounds::Countdown() {
    // The balls are released three seconds after the start: a beep at each second before.
    for (int second = 0; second < 3; ++second) {
        if (second > 0) co_await engine::Wait(1.0f);
        Play(GameSound::Countdown);
    }
}

void RaceSounds::BallsReleased(const BallDataList& balls) {
    balls_ = balls;
    Play(GameSound::Release);
    if (!board_ || !board_->CanPlay()) return;
    const auto voices = board_->Voices(GameSound::Rolling);
    rollingBalls_.assign(voices.size(), nullptr);
    for (const engine::Ref<audio::AudioSource>& voice : voices) {
        if (!voice) continue;
        voice->SetVolume(0.0f);
        voice->Play();
    }
    rolling_ = true;
    rollingFading_ = false;
}

void RaceSounds::BallFinished(int ballIndex) {
    ++finishers_;
    // The winner's fanfare is its finish: a chime under it would only crowd it.
    if (finishers_ == 1) {
        Play(GameSound::Winner);
        return;
    }
    // Each later place a semitone lower than the one before.
    Play(GameSound::Finish, std::exp2(-static_cast<float>(finishers_ - 2) / 12.0f));
}

void RaceSounds::BallLostInLava(int ballIndex) { Play(GameSound::Lava); }

void RaceSounds::RaceEnded() {
    balls_.clear();
    StopRolling();
}

void RaceSounds::OnImpact(const physics::Impact& impact) {
    if (!board_) return;
    Ball* first = HeardBall(impact.first);
    Ball* second = HeardBall(impact.second);
    Ball* ball = first ? first : second;
    if (!ball) return;
    const ImpactSound& sound = board_->Design().impacts;
    const int64_t now = Time().Ticks();
    const int64_t gap = engine::SecondsToTicks(sound.perBallGap);
    for (Ball* hit : {first, second}) {
        if (!hit) continue;
        auto last = lastHit_.find(hit->Index());
        if (last != lastHit_.end() && now - last->second < gap) return;
    }
    for (Ball* hit : {first, second})
        if (hit) lastHit_[hit->Index()] = now;
    // Louder the harder the hit, up to the cue's volume for the hardest; by the square root, so
    // the many light taps of a race stay audible under the few hard knocks.
    const float loudness = std::sqrt(std::min(1.0f, impact.impulse / sound.hardestImpulse));
    board_->Play(GameSound::Impact, loudness, BallPitch(ball->Index(), sound.ballPitchSpread));
}

void RaceSounds::OnFrame() {
    if (rollingFading_) {
        rollingFading_ = false;
        if (board_)
            for (const engine::Ref<audio::AudioSource>& voice : board_->Voices(GameSound::Rolling))
                if (voice) voice->Stop();
    }
    // Unheard, the voices are left as they are: the mix of the next frame heard sets them all.
    if (rolling_ && board_ && board_->EffectsHeard()) MixRolling();
}

void RaceSounds::MixRolling() {
    if (!board_ || !world_) return;
    const RollingSound& sound = board_->Design().rolling;
    rollers_.clear();
    for (const std::shared_ptr<BallData>& record : balls_) {
        Ball* ball = record->ball.Get();
        if (!ball || !ball->IsActiveAndEnabled() || !ball->_rb) continue;
        const float speed = glm::length(ball->_rb->Velocity());
        if (speed >= sound.quietestSpeed) rollers_.push_back({ball, speed});
    }
    const size_t voices = rollingBalls_.size();
    const size_t asked = std::min(rollers_.size(), voices * kRollersAskedPerVoice);
    std::partial_sort(rollers_.begin(), rollers_.begin() + static_cast<std::ptrdiff_t>(asked),
                      rollers_.end(), [](const Roller& a, const Roller& b) {
                          return a.speed != b.speed ? a.speed > b.speed
                                                    : a.ball->Index() < b.ball->Index();
                      });
    heard_.clear();
    for (size_t i = 0; i < asked && heard_.size() < voices; ++i)
        if (world_->TouchesSolid(*rollers_[i].ball->_rb)) heard_.push_back(rollers_[i].ball);

    // A voice keeps its ball while that ball is still heard, so a ball's rumble does not jump
    // from voice to voice; the voices left over take the balls left over.
    for (engine::Ref<Ball>& followed : rollingBalls_) {
        auto kept = std::find(heard_.begin(), heard_.end(), followed.Get());
        if (kept == heard_.end()) {
            followed = nullptr;
        } else {
            *kept = nullptr;
        }
    }
    auto next = heard_.begin();
    for (engine::Ref<Ball>& followed : rollingBalls_) {
        if (followed) continue;
        while (next != heard_.end() && !*next) ++next;
        if (next == heard_.end()) break;
        followed = *next++;
    }

    const auto voicesOfCue = board_->Voices(GameSound::Rolling);
    const float cueVolume = board_->Design().Cue(GameSound::Rolling)
                                ? board_->Design().Cue(GameSound::Rolling)->volume
                                : 0.0f;
    const float range = std::max(1e-3f, sound.fullSpeed - sound.quietestSpeed);
    for (size_t v = 0; v < voices && v < voicesOfCue.size(); ++v) {
        audio::AudioSource* voice = voicesOfCue[v].Get();
        if (!voice) continue;
        Ball* ball = rollingBalls_[v].Get();
        if (!ball) {
            voice->SetVolume(0.0f);
            continue;
        }
        const float speed = glm::length(ball->_rb->Velocity());
        const float t = std::clamp((speed - sound.quietestSpeed) / range, 0.0f, 1.0f);
        voice->SetVolume(cueVolume * t);
        voice->SetPitch(sound.lowPitch + (sound.highPitch - sound.lowPitch) * t);
    }
}

void RaceSounds::StopRolling() {
    if (!rolling_) return;
    rolling_ = false;
    rollingBalls_.assign(rollingBalls_.size(), nullptr);
    if (!board_) return;
    for (const engine::Ref<audio::AudioSource>& voice : board_->Voices(GameSound::Rolling))
        if (voice) voice->SetVolume(0.0f);
    rollingFading_ = true;
}
