#include "ui/win32/single_instance.h"

#include <sddl.h>

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "platform/translations.h"
#include "platform/win32/wide_text.h"

namespace {

const wchar_t kWindowClass[] = L"LumoraSingleInstance";
// A later start's request, with its own message window in wParam, and the
// answer posted back to that window.
constexpr UINT kRaiseRequest = WM_APP + 1;
constexpr UINT kRaisedAnswer = WM_APP + 2;
// How often a later start looks for the first copy's window and its answer.
constexpr DWORD kLookMilliseconds = 20;

LRESULT CALLBACK GuardWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_NCCREATE) {
        const auto* creation = reinterpret_cast<const CREATESTRUCTW*>(lParam);
        SetWindowLongPtrW(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(creation->lpCreateParams));
    }
    auto* guard = reinterpret_cast<SingleInstance*>(GetWindowLongPtrW(window, GWLP_USERDATA));
    return guard != nullptr ? guard->HandleMessage(window, message, wParam, lParam)
                            : DefWindowProcW(window, message, wParam, lParam);
}

bool IsGuardWindow(HWND window)
{
    wchar_t name[64] = {};
    return IsWindow(window) != FALSE && GetClassNameW(window, name, 64) > 0 && lstrcmpW(name, kWindowClass) == 0;
}

// The user's security identifier as text; the user name where it cannot be read.
std::wstring UserText()
{
    std::wstring text;
    HANDLE token = nullptr;
    if (OpenProcessToken(GetCurrentProcess(), TOKEN_QUERY, &token) != FALSE) {
        DWORD size = 0;
        GetTokenInformation(token, TokenUser, nullptr, 0, &size);
        std::vector<unsigned char> user(size);
        wchar_t* sid = nullptr;
        if (size > 0 && GetTokenInformation(token, TokenUser, user.data(), size, &size) != FALSE &&
            ConvertSidToStringSidW(reinterpret_cast<TOKEN_USER*>(user.data())->User.Sid, &sid) != FALSE) {
            text = sid;
            LocalFree(sid);
        }
        CloseHandle(token);
    }
    if (text.empty()) {
        wchar_t name[257] = {};
        DWORD length = 257;
        if (GetUserNameW(name, &length) != FALSE) text = name;
    }
    return text;
}

BOOL CALLBACK BringForward(HWND window, LPARAM)
{
    // Owned windows (the boxes) come with their owner.
    if (IsWindowVisible(window) == FALSE || GetWindow(window, GW_OWNER) != nullptr) return TRUE;
    // Asked first: restored, the window itself would be the last active.
    const HWND front = GetLastActivePopup(window);
    if (IsIconic(window) != FALSE) ShowWindow(window, SW_RESTORE);
    SetForegroundWindow(front);
    return TRUE;
}

} // namespace

SingleInstance::SingleInstance(std::wstring name, std::function<void()> bringForward, int answerMilliseconds)
    : name_(std::move(name)), bringForward_(std::move(bringForward)), answerMilliseconds_(answerMilliseconds)
{}

SingleInstance::~SingleInstance()
{
    if (window_ != nullptr) DestroyWindow(window_);
    if (mutex_ != nullptr) {
        if (owner_) ReleaseMutex(mutex_);
        CloseHandle(mutex_);
    }
}

std::wstring SingleInstance::NameForUser()
{
    return L"Local\\" + WideText(LUMORA_APP_ID) + L".instance." + UserText();
}

SingleInstance::Start SingleInstance::HandOver()
{
    // Owned while this copy runs: a copy that ends without letting go (it
    // crashed) leaves it abandoned, and the next start is first.
    mutex_ = CreateMutexW(nullptr, TRUE, name_.c_str());
    const DWORD error = GetLastError();
    if (mutex_ == nullptr) {
        std::fprintf(
            stderr, "lumora: %s %s\n",
            TranslateFilled("The check for another window failed (error {1}).", {std::to_string(error)}).c_str(),
            Translate("Another window of yours may run beside this one."));
        return Start::Unguarded;
    }
    owner_ = error != ERROR_ALREADY_EXISTS;
    if (!owner_) {
        const DWORD waited = WaitForSingleObject(mutex_, 0);
        owner_ = waited == WAIT_OBJECT_0 || waited == WAIT_ABANDONED;
    }
    if (owner_) {
        MakeWindow(name_.c_str());
        return Start::First;
    }
    const Start start = AskRunningCopy();
    if (start == Start::Raised) {
        std::fprintf(stderr, "lumora: %s\n",
                     Translate("Varnel Lumora Utility is already running; its window was brought to the front."));
    } else {
        std::fprintf(stderr, "lumora: %s\n",
                     Translate("Varnel Lumora Utility is already running, busy for now; its window comes "
                               "to the front when it is done."));
    }
    return start;
}

bool SingleInstance::MakeWindow(const wchar_t* title)
{
    WNDCLASSEXW windowClass{};
    windowClass.cbSize = sizeof windowClass;
    windowClass.lpfnWndProc = GuardWindowProc;
    windowClass.hInstance = GetModuleHandleW(nullptr);
    windowClass.lpszClassName = kWindowClass;
    // Registered once per process; a second guard finds the class there.
    if (RegisterClassExW(&windowClass) == 0 && GetLastError() != ERROR_CLASS_ALREADY_EXISTS) return false;
    window_ =
        CreateWindowExW(0, kWindowClass, title, 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr, windowClass.hInstance, this);
    return window_ != nullptr;
}

SingleInstance::Start SingleInstance::AskRunningCopy()
{
    const ULONGLONG end = GetTickCount64() + static_cast<ULONGLONG>(answerMilliseconds_);
    if (!MakeWindow(L"")) return Start::Busy;
    // The first copy makes its window just after it takes the mutex.
    HWND first = FindWindowExW(HWND_MESSAGE, nullptr, kWindowClass, name_.c_str());
    while (first == nullptr && GetTickCount64() < end) {
        Sleep(kLookMilliseconds);
        first = FindWindowExW(HWND_MESSAGE, nullptr, kWindowClass, name_.c_str());
    }
    if (first == nullptr) return Start::Busy;
    // Windows lets the first copy take the foreground only by the leave of
    // this one, which the user just started.
    DWORD process = 0;
    GetWindowThreadProcessId(first, &process);
    AllowSetForegroundWindow(process);
    // Posted, the request waits in the first copy's queue while it is busy
    // with a device (its waits take only paint and timers from there), and
    // is served once it is done; its answer is awaited only briefly.
    if (PostMessageW(first, kRaiseRequest, reinterpret_cast<WPARAM>(window_), 0) == FALSE) return Start::Busy;
    return AwaitAnswer(end) ? Start::Raised : Start::Busy;
}

bool SingleInstance::AwaitAnswer(ULONGLONG end)
{
    MSG message;
    for (ULONGLONG now = GetTickCount64();; now = GetTickCount64()) {
        if (PeekMessageW(&message, window_, kRaisedAnswer, kRaisedAnswer, PM_REMOVE) != FALSE) return true;
        if (now >= end) return false;
        MsgWaitForMultipleObjects(
            0, nullptr, FALSE, static_cast<DWORD>(std::min<ULONGLONG>(end - now, kLookMilliseconds)), QS_POSTMESSAGE);
    }
}

LRESULT SingleInstance::HandleMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message != kRaiseRequest || window != window_ || !owner_)
        return DefWindowProcW(window, message, wParam, lParam);
    if (bringForward_) bringForward_();
    // The asker may be gone after a busy while; only a guard's window is answered.
    const auto asker = reinterpret_cast<HWND>(wParam);
    if (IsGuardWindow(asker)) PostMessageW(asker, kRaisedAnswer, 0, 0);
    return 0;
}

void BringThreadWindowsForward()
{
    EnumThreadWindows(GetCurrentThreadId(), BringForward, 0);
}
