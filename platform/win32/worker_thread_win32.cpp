#include "platform/worker_thread.h"

#include <windows.h>

#include <memory>
#include <new>

namespace {

DWORD WINAPI RunJob(void* parameter)
{
    const std::unique_ptr<std::function<void()>> job(static_cast<std::function<void()>*>(parameter));
    (*job)();
    return 0;
}

} // namespace

// A system thread, not a detached std::thread: the thread library reuses the
// record of a detached thread that is still exiting, and a thread started at
// that moment can end without running its job.
bool StartDetachedWorker(std::function<void()> job)
{
    auto* owned = new (std::nothrow) std::function<void()>(std::move(job));
    if (owned == nullptr) return false;
    const HANDLE thread = CreateThread(nullptr, 0, RunJob, owned, 0, nullptr);
    if (thread == nullptr) {
        delete owned;
        return false;
    }
    CloseHandle(thread);
    return true;
}
