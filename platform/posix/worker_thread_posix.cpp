#include "platform/worker_thread.h"

#include <system_error>
#include <thread>

bool StartDetachedWorker(std::function<void()> job)
{
    try {
        std::thread(std::move(job)).detach();
    } catch (const std::system_error&) {
        return false;
    }
    return true;
}
