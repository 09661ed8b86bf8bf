/*
 * Runs a blocking job on a detached thread and waits for it up to a limit, keeping a record of an
 * overdue job so that later calls are refused until it ends.
 */
#include "platform/linux/bounded_calls.h"

#include <condition_variable>
#include <mutex>
#include <system_error>
#include <thread>

struct BoundedCalls::Call {
    std::mutex mutex;
    std::condition_variable finished;
    bool done = false;
};

BoundedCalls::BoundedCalls(std::chrono::milliseconds limit) : limit_(limit) {}

bool BoundedCalls::Run(std::function<void()> job)
{
    if (late_ != nullptr) {
        std::lock_guard<std::mutex> lock(late_->mutex);
        if (!late_->done) return false;
    }
    late_.reset();
    auto call = std::make_shared<Call>();
    try {
        // The thread holds its own reference to the call, so the mutex and flag outlive a Run that
        // gave up waiting.
        std::thread([call, job = std::move(job)] {
            job();
            std::lock_guard<std::mutex> lock(call->mutex);
            call->done = true;
            call->finished.notify_all();
        }).detach();
    } catch (const std::system_error&) {
        return false;
    }
    std::unique_lock<std::mutex> lock(call->mutex);
    if (call->finished.wait_for(lock, limit_, [&] { return call->done; })) return true;
    late_ = call;
    return false;
}
