/*
 * Pairs calls with answers by position, under one mutex that guards both lists and the count of
 * returned calls. A worker blocks in CanConnect until Answer wakes it or the wait runs out.
 * Settled compares the shared_ptr owner count with the baseline from CountOwnersNow, so a test
 * with further owners takes that baseline first.
 */
#include "tests/fakes/fake_web.h"

#include <chrono>
#include <thread>

namespace {

constexpr auto kPatience = std::chrono::seconds(5);

} // namespace

void ScriptedConnectionCheck::Answer(int reachable)
{
    std::lock_guard<std::mutex> lock(mutex_);
    answers_.push_back(reachable);
    changed_.notify_all();
}

std::vector<ScriptedConnectionCheck::Call> ScriptedConnectionCheck::Calls() const
{
    std::lock_guard<std::mutex> lock(mutex_);
    return calls_;
}

void ScriptedConnectionCheck::CountOwnersNow()
{
    std::lock_guard<std::mutex> lock(mutex_);
    // The temporary weak_ptr adds no owner itself. With 3 owners and one call still waiting, the
    // baseline is 2.
    baseOwners_ = weak_from_this().use_count() - static_cast<long>(calls_.size() - returned_);
}

int ScriptedConnectionCheck::CanConnect(const char* ipText, uint16_t port, int timeoutMilliseconds)
{
    std::unique_lock<std::mutex> lock(mutex_);
    const size_t index = calls_.size();
    calls_.push_back({ipText, port, timeoutMilliseconds});
    changed_.notify_all();
    // Bounded, so a test that forgets an answer fails instead of hanging.
    changed_.wait_for(lock, kPatience, [&] { return answers_.size() > index; });
    const int answer = answers_.size() > index ? answers_[index] : 0;
    ++returned_;
    changed_.notify_all();
    return answer;
}

bool ScriptedConnectionCheck::Settled(size_t calls)
{
    const auto deadline = std::chrono::steady_clock::now() + kPatience;
    while (std::chrono::steady_clock::now() < deadline) {
        {
            std::lock_guard<std::mutex> lock(mutex_);
            // With 3 calls and 2 answers, 2 calls must have returned and the third worker may
            // still own the check.
            const size_t answered = std::min(calls_.size(), answers_.size());
            const long waiting = static_cast<long>(calls_.size() - returned_);
            // A worker lets go of the check only after it wrote its result.
            if (calls_.size() == calls && returned_ >= answered &&
                weak_from_this().use_count() == baseOwners_ + waiting) {
                return true;
            }
        }
        // Polled, because dropping a shared_ptr signals nothing; the lock is released before the
        // sleep so workers can move on.
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return false;
}
