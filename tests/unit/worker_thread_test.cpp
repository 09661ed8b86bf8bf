// Detached workers started back to back: each starts while the one before is
// still ending, as a second "Configuration" press does after a refused probe.

#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <thread>

#include "platform/worker_thread.h"

namespace {

constexpr int kRounds = 300;
constexpr auto kPatience = std::chrono::seconds(5);

struct Rounds {
    std::mutex mutex;
    std::condition_variable ran;
    int done = 0;
};

TEST(WorkerThreadTest, EveryWorkerStartedWhileTheLastOneEndsRunsItsJobAndLetsGoOfIt)
{
    auto rounds = std::make_shared<Rounds>();
    for (int round = 1; round <= kRounds; ++round) {
        ASSERT_TRUE(StartDetachedWorker([rounds] {
            std::lock_guard<std::mutex> lock(rounds->mutex);
            ++rounds->done;
            rounds->ran.notify_all();
        }));
        std::unique_lock<std::mutex> lock(rounds->mutex);
        ASSERT_TRUE(rounds->ran.wait_for(lock, kPatience, [&] { return rounds->done == round; }))
            << "worker " << round << " never ran its job";
    }
    // Every job, once run, is destroyed with what it holds.
    const auto deadline = std::chrono::steady_clock::now() + kPatience;
    while (rounds.use_count() > 1 && std::chrono::steady_clock::now() < deadline) {
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    EXPECT_EQ(rounds.use_count(), 1);
}

} // namespace
