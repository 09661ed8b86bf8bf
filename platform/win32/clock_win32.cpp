#include "platform/clock.h"

#include <windows.h>

#include <ctime>

#include "platform/win32/fine_timer.h"

namespace {

// The performance counter, converted without overflow.
int64_t CounterMilliseconds(int64_t counter, int64_t frequency)
{
    return counter / frequency * 1000 + counter % frequency * 1000 / frequency;
}

class Win32Clock final : public Clock {
public:
    Win32Clock()
    {
        LARGE_INTEGER frequency{};
        QueryPerformanceFrequency(&frequency);
        frequency_ = frequency.QuadPart;
    }

    void SleepMilliseconds(int milliseconds) override
    {
        const FineTimer fine;
        Sleep(milliseconds > 0 ? static_cast<DWORD>(milliseconds) : 0);
    }

    // The performance counter goes on through changes of the wall clock and
    // counts in far less than a millisecond; the tick count moves in 16 ms
    // steps.
    int64_t NowMilliseconds() override
    {
        LARGE_INTEGER counter{};
        QueryPerformanceCounter(&counter);
        return CounterMilliseconds(counter.QuadPart, frequency_);
    }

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

private:
    int64_t frequency_ = 1;
};

} // namespace

Clock& SystemClock()
{
    static Win32Clock clock;
    return clock;
}
