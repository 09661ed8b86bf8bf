// The guard against a second window, with each copy of the program played
// by a thread of this process: its guard made there, its messages served
// there (or not, while it is busy), as the window's thread serves them.

#include <gtest/gtest.h>

#include <windows.h>

#include <atomic>
#include <future>
#include <string>
#include <thread>

#include "ui/win32/single_instance.h"

namespace {

constexpr int kShortAnswerMilliseconds = 300;

// A name of this test process alone, so that no running copy of the
// program and no other test answers.
std::wstring TestGuardName(const wchar_t* test)
{
    return L"Local\\lumora-test-" + std::to_wstring(GetCurrentProcessId()) + L"-" + test;
}

// A running copy: its guard on a thread of its own, busy (serving no
// messages) until `Serve`, then running its messages until `End`.
class RunningCopy {
public:
    RunningCopy(const std::wstring& name, bool busy)
        : served_(CreateEventW(nullptr, TRUE, busy ? FALSE : TRUE, nullptr))
    {
        std::promise<SingleInstance::Start> started;
        std::future<SingleInstance::Start> start = started.get_future();
        thread_ = std::thread([this, name, &started] {
            SingleInstance guard(name, [this] { ++broughtForward_; });
            // A queue before the start is told, so that the end can be posted.
            MSG message;
            PeekMessageW(&message, nullptr, 0, 0, PM_NOREMOVE);
            threadId_ = GetCurrentThreadId();
            started.set_value(guard.HandOver());
            WaitForSingleObject(served_, INFINITE);
            while (GetMessageW(&message, nullptr, 0, 0) > 0) DispatchMessageW(&message);
        });
        start_ = start.get();
    }
    ~RunningCopy()
    {
        End();
        CloseHandle(served_);
    }
    RunningCopy(const RunningCopy&) = delete;
    RunningCopy& operator=(const RunningCopy&) = delete;

    SingleInstance::Start Start() const { return start_; }
    int BroughtForward() const { return broughtForward_; }
    void Serve() { SetEvent(served_); }
    // The copy ends: its guard goes with its thread.
    void End()
    {
        if (!thread_.joinable()) return;
        Serve();
        PostThreadMessageW(threadId_, WM_QUIT, 0, 0);
        thread_.join();
    }

private:
    HANDLE served_;
    std::atomic<int> broughtForward_{0};
    DWORD threadId_ = 0;
    SingleInstance::Start start_ = SingleInstance::Start::Unguarded;
    std::thread thread_;
};

SingleInstance::Start StartAnother(const std::wstring& name, int answerMilliseconds)
{
    SingleInstance guard(
        name, [] { ADD_FAILURE() << "a later start was asked to come forward"; }, answerMilliseconds);
    return guard.HandOver();
}

TEST(SingleInstanceTest, ALaterStartBringsTheFirstForwardAndEndsAndAfterTheFirstEndsAStartIsFirstAgain)
{
    const std::wstring name = TestGuardName(L"later");
    {
        RunningCopy first(name, false);
        ASSERT_EQ(first.Start(), SingleInstance::Start::First);
        EXPECT_EQ(StartAnother(name, SingleInstance::kAnswerMilliseconds), SingleInstance::Start::Raised);
        EXPECT_EQ(first.BroughtForward(), 1);
        EXPECT_EQ(StartAnother(name, SingleInstance::kAnswerMilliseconds), SingleInstance::Start::Raised);
        EXPECT_EQ(first.BroughtForward(), 2) << "each later start asks once";
    }
    RunningCopy next(name, false);
    EXPECT_EQ(next.Start(), SingleInstance::Start::First);
}

// Another process: the request and its answer cross between the two.
TEST(SingleInstanceTest, ALaterStartInAProcessOfItsOwnBringsTheFirstForward)
{
    const std::wstring name = TestGuardName(L"process");
    RunningCopy first(name, false);
    ASSERT_EQ(first.Start(), SingleInstance::Start::First);
    std::wstring command = L"\"" LUMORA_LATER_START_EXE L"\" \"" + name + L"\"";
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION later{};
    ASSERT_TRUE(CreateProcessW(nullptr, &command[0], nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup, &later))
        << GetLastError();
    const DWORD waited = WaitForSingleObject(later.hProcess, 30000);
    DWORD status = 0;
    GetExitCodeProcess(later.hProcess, &status);
    if (waited != WAIT_OBJECT_0) TerminateProcess(later.hProcess, 101);
    CloseHandle(later.hThread);
    CloseHandle(later.hProcess);
    ASSERT_EQ(waited, WAIT_OBJECT_0);
    EXPECT_EQ(status, static_cast<DWORD>(SingleInstance::Start::Raised));
    EXPECT_EQ(first.BroughtForward(), 1);
}

TEST(SingleInstanceTest, ABusyFirstCopyIsBroughtForwardOnceItIsDone)
{
    const std::wstring name = TestGuardName(L"busy");
    RunningCopy first(name, true);
    ASSERT_EQ(first.Start(), SingleInstance::Start::First);
    EXPECT_EQ(StartAnother(name, kShortAnswerMilliseconds), SingleInstance::Start::Busy);
    EXPECT_EQ(first.BroughtForward(), 0) << "nothing served while busy";
    // Done: the request waiting in its queue is served, though its asker is gone.
    first.Serve();
    for (int i = 0; i < 250 && first.BroughtForward() == 0; ++i) Sleep(20);
    EXPECT_EQ(first.BroughtForward(), 1);
}

TEST(SingleInstanceTest, AFirstCopyThatEndedWithoutLettingGoLeavesTheNextStartFirst)
{
    const std::wstring name = TestGuardName(L"crashed");
    // Its thread ends with the mutex held and the guard never destroyed, as
    // a copy that crashes does.
    SingleInstance* crashed = nullptr;
    std::thread([&] {
        crashed = new SingleInstance(name, [] {});
        EXPECT_EQ(crashed->HandOver(), SingleInstance::Start::First);
    }).join();
    EXPECT_EQ(StartAnother(name, kShortAnswerMilliseconds), SingleInstance::Start::First);
    delete crashed;
}

// What the first copy does when asked: its minimised window back, the box
// over it in front, what it has hidden left hidden.
TEST(SingleInstanceTest, BringingForwardRestoresTheMinimisedWindowWithItsBoxInFrontAndLeavesHiddenOnesHidden)
{
    const HINSTANCE module = GetModuleHandleW(nullptr);
    const HWND window = CreateWindowExW(0, L"Static", L"window", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0, 300, 200,
                                        nullptr, nullptr, module, nullptr);
    const HWND box = CreateWindowExW(0, L"Static", L"box", WS_POPUP | WS_CAPTION | WS_VISIBLE, 20, 20, 100, 80, window,
                                     nullptr, module, nullptr);
    const HWND hidden = CreateWindowExW(0, L"Static", L"hidden", WS_OVERLAPPEDWINDOW, 0, 0, 300, 200, nullptr, nullptr,
                                        module, nullptr);
    ASSERT_NE(window, nullptr);
    ASSERT_NE(box, nullptr);
    ASSERT_NE(hidden, nullptr);
    // The user was at the box, then minimised the window and went elsewhere.
    SetForegroundWindow(box);
    ShowWindow(window, SW_MINIMIZE);
    ASSERT_TRUE(IsIconic(window));
    SetForegroundWindow(hidden);

    BringThreadWindowsForward();

    EXPECT_FALSE(IsIconic(window));
    EXPECT_TRUE(IsWindowVisible(window));
    EXPECT_TRUE(IsWindowVisible(box));
    EXPECT_EQ(GetForegroundWindow(), box);
    EXPECT_FALSE(IsWindowVisible(hidden));
    DestroyWindow(hidden);
    DestroyWindow(window);
}

} // namespace
