#pragma once

#include <windows.h>

#include <functional>
#include <string>

// One window per user and session: the first start holds a named mutex and
// a hidden message window; a later start asks that window to bring the
// program's windows forward instead of opening a second copy beside it on
// the same port, where a device's unicast replies would reach either one.
class SingleInstance final {
public:
    enum class Start {
        First,     // this copy goes on and answers later starts
        Unguarded, // this copy goes on; the mutex could not be had
        Raised,    // another copy runs and brought its windows forward
        Busy,      // another copy runs and does so when it is done
    };
    static constexpr int kAnswerMilliseconds = 2000;

    // `name` names the mutex and the message window. `bringForward` runs in
    // the first copy, on the thread that made it, when a later start asks.
    SingleInstance(std::wstring name, std::function<void()> bringForward, int answerMilliseconds = kAnswerMilliseconds);
    ~SingleInstance();
    SingleInstance(const SingleInstance&) = delete;
    SingleInstance& operator=(const SingleInstance&) = delete;

    // Which copy this is; a copy that ends says why on standard error.
    Start HandOver();

    // In the session's namespace, of the program and the user: a user who
    // runs the program as another in the same session gets a window of each.
    static std::wstring NameForUser();

    // The message window's messages, for its window procedure.
    LRESULT HandleMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

private:
    bool MakeWindow(const wchar_t* title);
    Start AskRunningCopy();
    bool AwaitAnswer(ULONGLONG end);

    std::wstring name_;
    std::function<void()> bringForward_;
    int answerMilliseconds_;
    HANDLE mutex_ = nullptr;
    bool owner_ = false;
    HWND window_ = nullptr;
};

// The calling thread's windows to the front, a modal box on top of its owner.
void BringThreadWindowsForward();
