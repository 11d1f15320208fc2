#pragma once

#include <csignal>

// SIGINT and SIGTERM, caught while this object lives. The handler only records which signal
// came; the headless loop reads it at the end of each frame and stops there, so a stopped run
// leaves every save on disk. One at a time: the process has one set of signal handlers.
class StopSignal {
public:
    StopSignal();
    // Puts back the handlers that were there before.
    ~StopSignal();
    StopSignal(const StopSignal&) = delete;
    StopSignal& operator=(const StopSignal&) = delete;

    // The signal that asked for the stop; 0 while none came.
    [[nodiscard]] int Received() const;

private:
    struct sigaction previousInterrupt_ {};
    struct sigaction previousTerminate_ {};
};
