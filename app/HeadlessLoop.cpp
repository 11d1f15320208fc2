/*
 * Drives the engine frame by frame without a window until something ends the run. Each turn lets
 * the bot act, checks whether it has finished or given up, steps one frame, looks for a stop
 * signal and now and then redraws the progress line. Every way out goes through one closure that
 * wipes that line and fills in the result.
 */
#include "app/HeadlessLoop.h"

#include <chrono>

#include "app/BotPlayer.h"
#include "app/PlayerStanding.h"
#include "app/RunProgress.h"
#include "app/StopSignal.h"
#include "platform/core/Engine.h"

namespace {

// The progress line is redrawn about five times a second of wall time; the clock is read only
// every so many frames, which costs nothing next to a frame.
constexpr int kFramesBetweenClockReads = 32;
constexpr double kSecondsBetweenRedraws = 0.2;

}  // namespace

HeadlessLoop::HeadlessLoop(engine::Engine& engine, Settings settings, BotPlayer* bot,
                           RunProgress* progress)
    : engine_(engine),
      settings_(settings),
      runner_(engine, settings.speed),
      bot_(bot),
      progress_(progress) {}

HeadlessLoop::Result HeadlessLoop::Run(const StopSignal& stop) {
    using Clock = std::chrono::steady_clock;
    const Clock::time_point wallStart = Clock::now();
    double nextRedraw = 0.0;
    auto finish = [&](Outcome outcome, int exitCode) {
        if (progress_) progress_->Clear();
        return Result{outcome, exitCode, RacesPlayed()};
    };

    for (int frame = 0;; ++frame) {
        if (bot_) {
            bot_->Step();
            // Checked before the frame is stepped, so no further frame is played once the count is
            // reached. It also comes before the check for giving up, so a bot that does both in
            // one step still ends with 0.
            if (settings_.races && bot_->RacesPlayed() >= *settings_.races)
                return finish(Outcome::RacesPlayed, 0);
            if (bot_->GaveUp()) return finish(Outcome::BotGaveUp, kBotGaveUpExitCode);
        }
        runner_.StepFrame();
        if (const int signal = stop.Received()) return finish(Outcome::Stopped, 128 + signal);

        if (progress_ && frame % kFramesBetweenClockReads == 0) {
            const double wallSeconds =
                std::chrono::duration<double>(Clock::now() - wallStart).count();
            // nextRedraw starts at 0, so frame 0 draws at once; a draw at 1.5 s holds the next one
            // back until at least 1.7 s.
            if (wallSeconds >= nextRedraw) {
                ShowProgress(wallSeconds);
                nextRedraw = wallSeconds + kSecondsBetweenRedraws;
            }
        }
    }
}

int HeadlessLoop::RacesPlayed() const { return bot_ ? bot_->RacesPlayed() : 0; }

void HeadlessLoop::ShowProgress(double wallSeconds) {
    const int races = RacesPlayed();
    const double racesPerSecond = wallSeconds > 0.0 ? races / wallSeconds : 0.0;
    progress_->Show(races, settings_.races, racesPerSecond, ReadPlayerStanding(engine_));
}
