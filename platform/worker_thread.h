#pragma once

#include <functional>

// Runs `job` on a thread of its own that nobody waits for or joins: the job
// holds what it needs. False when no thread could be started; the job is
// then dropped without running.
bool StartDetachedWorker(std::function<void()> job);
