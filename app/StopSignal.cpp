#include "app/StopSignal.h"

namespace {

volatile std::sig_atomic_t receivedSignal = 0;

extern "C" void RecordStopSignal(int signal) { receivedSignal = signal; }

}  // namespace

StopSignal::StopSignal() {
    receivedSignal = 0;
    struct sigaction action {};
    action.sa_handler = RecordStopSignal;
    sigemptyset(&action.sa_mask);
    // A write to the disk interrupted by the signal carries on rather than failing.
    action.sa_flags = SA_RESTART;
    sigaction(SIGINT, &action, &previousInterrupt_);
    sigaction(SIGTERM, &action, &previousTerminate_);
}

StopSignal::~StopSignal() {
    sigaction(SIGINT, &previousInterrupt_, nullptr);
    sigaction(SIGTERM, &previousTerminate_, nullptr);
}

int StopSignal::Received() const { return receivedSignal; }
