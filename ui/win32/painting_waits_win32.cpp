#include "ui/win32/painting_waits_win32.h"

#include <windows.h>

// Paints and runs the timers that are due. Only WM_PAINT and WM_TIMER are
// taken from the queue (and the messages other threads send, which the
// system delivers in any peek); input waits for the handler's end.
void ServeWhatIsDue()
{
    // Bounded: a window that never validates would be painted for ever.
    constexpr int kMostAtOnce = 64;
    MSG message;
    for (int i = 0; i < kMostAtOnce && PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE | PM_QS_PAINT); ++i) {
        DispatchMessageW(&message);
    }
    for (int i = 0; i < kMostAtOnce && PeekMessageW(&message, nullptr, WM_TIMER, WM_TIMER, PM_REMOVE); ++i) {
        DispatchMessageW(&message);
    }
}

void Win32PaintingClock::SleepMilliseconds(int milliseconds)
{
    if (milliseconds <= 0) return;
    Clock& system = SystemClock();
    const int64_t end = system.NowMilliseconds() + milliseconds;
    for (int64_t left = milliseconds; left > 0; left = end - system.NowMilliseconds()) {
        // Wakes for paint and timers only; the input that comes stays queued.
        MsgWaitForMultipleObjectsEx(0, nullptr, static_cast<DWORD>(left), QS_PAINT | QS_TIMER, 0);
        ServeWhatIsDue();
    }
}

int64_t Win32PaintingClock::NowMilliseconds()
{
    return SystemClock().NowMilliseconds();
}

uint32_t Win32PaintingClock::SeedValue()
{
    return SystemClock().SeedValue();
}
