#pragma once

#include <cstdint>

// Pauses and the passing of time. Tests use a virtual clock, so that an
// eleven-second wait costs nothing and every pause can be counted.
class Clock {
public:
    virtual ~Clock() = default;

    virtual void SleepMilliseconds(int milliseconds) = 0;
    // A monotonic reading; only differences between readings mean anything.
    virtual int64_t NowMilliseconds() = 0;
    // A value taken from the clock at start-up to seed the client identity.
    virtual uint32_t SeedValue() = 0;
};

Clock& SystemClock();
