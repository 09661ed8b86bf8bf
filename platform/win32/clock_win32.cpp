#include "platform/clock.h"

#include <windows.h>

#include <ctime>

namespace {

class Win32Clock final : public Clock {
public:
    void SleepMilliseconds(int milliseconds) override
    {
        Sleep(milliseconds > 0 ? static_cast<DWORD>(milliseconds) : 0);
    }

    // The tick count goes on through changes of the wall clock.
    int64_t NowMilliseconds() override { return static_cast<int64_t>(GetTickCount64()); }

    // Seconds alone would give two copies started in the same second the
    // same identity, and each would take the other's replies.
    uint32_t SeedValue() override
    {
        const auto seconds = static_cast<uint32_t>(std::time(nullptr));
        LARGE_INTEGER counter{};
        QueryPerformanceCounter(&counter);
        const auto ticks = static_cast<uint32_t>(counter.QuadPart);
        return seconds ^ (ticks * 2654435761u) ^ (static_cast<uint32_t>(GetCurrentProcessId()) << 16);
    }
};

} // namespace

Clock& SystemClock()
{
    static Win32Clock clock;
    return clock;
}
