#pragma once

#include <windows.h>

#include <timeapi.h>

// Asks the system for 1 ms timer resolution while it lives: by default a
// Sleep or a select timeout ends on the next 15.6 ms tick, and the protocol's
// 10 ms waits and 20 ms pauses would round up. Held only for a wait or a
// pause, so the process does not keep the fine timer while it sits idle.
class FineTimer {
public:
    FineTimer() : granted_(timeBeginPeriod(1) == TIMERR_NOERROR) {}
    FineTimer(const FineTimer&) = delete;
    FineTimer& operator=(const FineTimer&) = delete;
    ~FineTimer()
    {
        if (granted_) timeEndPeriod(1);
    }

private:
    bool granted_;
};
