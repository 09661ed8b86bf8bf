#include "protocol/exchange_deadline.h"

#include "protocol/endpoints.h"

namespace {

constexpr int64_t kFixedMarginMilliseconds = 200;

int64_t MarginFor(int64_t nominalMilliseconds)
{
    return kFixedMarginMilliseconds + nominalMilliseconds / 10;
}

} // namespace

ExchangeDeadline::ExchangeDeadline(Clock& clock, int64_t nominalMilliseconds)
    : clock_(clock), endMilliseconds_(clock.NowMilliseconds() + nominalMilliseconds + MarginFor(nominalMilliseconds))
{}

bool ExchangeDeadline::Passed() const
{
    return clock_.NowMilliseconds() >= endMilliseconds_;
}

int64_t NominalWaitMilliseconds(int polls, int pauseMilliseconds, int64_t extraMilliseconds)
{
    const int64_t waitMilliseconds = kReceiveWaitMicroseconds / 1000;
    return polls * waitMilliseconds + (polls - 1) * static_cast<int64_t>(pauseMilliseconds) + extraMilliseconds;
}
