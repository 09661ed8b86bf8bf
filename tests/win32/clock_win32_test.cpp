#include "platform/clock.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>

namespace {

// The smallest step between two different readings, within a couple of
// seconds of reading: a clock that moves in 16 ms ticks cannot give less,
// however busy the machine is.
int64_t SmallestStep(Clock& clock)
{
    const int64_t start = clock.NowMilliseconds();
    int64_t last = start;
    int64_t smallest = INT64_MAX;
    for (int changes = 0; changes < 50 && last - start < 2000;) {
        const int64_t now = clock.NowMilliseconds();
        if (now == last) continue;
        smallest = std::min(smallest, now - last);
        last = now;
        ++changes;
    }
    return smallest;
}

TEST(Win32ClockTest, ReadingsMoveInSingleMilliseconds)
{
    EXPECT_EQ(SmallestStep(SystemClock()), 1);
}

} // namespace
