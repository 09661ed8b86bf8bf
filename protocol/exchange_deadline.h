#pragma once

#include <cstdint>

#include "platform/clock.h"

// Datagrams that cost no poll, or reads that keep failing, would otherwise
// let a wait run on for ever. Each wait is also held to its nominal length
// (its polls, receive waits and pauses) plus a margin for a busy machine.
class ExchangeDeadline {
public:
    ExchangeDeadline(Clock& clock, int64_t nominalMilliseconds);
    bool Passed() const;

private:
    Clock& clock_;
    int64_t endMilliseconds_;
};

// The nominal length of `polls` receive waits of 10 ms with a pause of
// `pauseMilliseconds` between each two, and `extraMilliseconds` besides.
int64_t NominalWaitMilliseconds(int polls, int pauseMilliseconds, int64_t extraMilliseconds);
