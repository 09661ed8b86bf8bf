#pragma once

#include <chrono>
#include <functional>
#include <memory>

// Blocking calls into a daemon that may hang (GVfs's lookups have no time
// limit a caller can set) run on a worker thread, and the caller waits at
// most a bound. A call that runs out of time is left to end by itself; until
// it has, no further call is started, since the daemon is not answering.
// Used from one thread.
class BoundedCalls {
public:
    explicit BoundedCalls(std::chrono::milliseconds limit);

    // True when `job` ran to its end in time. What it hands back must be
    // reached through what it holds by value (a shared_ptr): a late job
    // outlives this call.
    bool Run(std::function<void()> job);

private:
    struct Call;
    std::chrono::milliseconds limit_;
    std::shared_ptr<Call> late_; // the call that ran out of time, while it runs on
};
