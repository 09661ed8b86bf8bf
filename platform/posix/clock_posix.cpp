#include "platform/clock.h"

#include <unistd.h>

#include <chrono>
#include <ctime>
#include <thread>

namespace {

class PosixClock final : public Clock {
public:
    void SleepMilliseconds(int milliseconds) override
    {
        std::this_thread::sleep_for(std::chrono::milliseconds(milliseconds));
    }

    int64_t NowMilliseconds() override
    {
        using namespace std::chrono;
        return duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
    }

    // Wall-clock seconds alone would give two copies started in the same
    // second the same identity, and each would take the other's replies.
    uint32_t SeedValue() override
    {
        const auto seconds = static_cast<uint32_t>(std::time(nullptr));
        const auto ticks = static_cast<uint32_t>(std::chrono::steady_clock::now().time_since_epoch().count());
        return seconds ^ (ticks * 2654435761u) ^ (static_cast<uint32_t>(getpid()) << 16);
    }
};

} // namespace

Clock& SystemClock()
{
    static PosixClock clock;
    return clock;
}
