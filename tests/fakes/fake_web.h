#pragma once

#include <condition_variable>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "platform/connection_check.h"
#include "platform/program_launcher.h"

// A connection check answered by the test: the n-th call waits, on the
// probe's worker thread, until the n-th answer is given (at once when it was
// given before). Hold it in a shared_ptr: the workers share it.
class ScriptedConnectionCheck final : public ConnectionCheck,
                                      public std::enable_shared_from_this<ScriptedConnectionCheck> {
public:
    struct Call {
        std::string host;
        uint16_t port;
        int timeoutMilliseconds;
    };

    // The next call's answer: 1 reachable, 0 not.
    void Answer(int reachable);
    std::vector<Call> Calls() const;
    // Counts who holds this check now besides the workers waiting in a call
    // (every started worker must have called); Settled counts from here.
    void CountOwnersNow();
    // Waits (a few seconds at most) until `calls` calls were made and every
    // worker whose call has its answer has written its result and let go of
    // the check. False when that did not happen in time.
    bool Settled(size_t calls);

    int CanConnect(const char* ipText, uint16_t port, int timeoutMilliseconds) override;

private:
    mutable std::mutex mutex_;
    std::condition_variable changed_;
    std::vector<int> answers_;
    std::vector<Call> calls_;
    size_t returned_ = 0;
    long baseOwners_ = 1;
};

// A launcher that records what it was asked to start, and answers from its
// script.
class RecordingLauncher final : public ProgramLauncher {
public:
    bool hasDefaultBrowser = true;
    bool openerStarts = true;
    std::vector<std::string> starts; // "browser URL", "opener URL", in order

    int StartDefaultBrowser(const char* url) override
    {
        starts.push_back(std::string("browser ") + url);
        return hasDefaultBrowser ? 1 : 0;
    }
    int StartUrlOpener(const char* url) override
    {
        starts.push_back(std::string("opener ") + url);
        return openerStarts ? 1 : 0;
    }
};
