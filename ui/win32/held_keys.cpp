#include "ui/win32/held_keys.h"

namespace {

// Set in a key message when the key was down already.
constexpr LPARAM kWasDown = LPARAM{1} << 30;

// A press of Return (the keypad's Enter too) or Esc repeated by the key's
// being held down.
bool IsHeldEndingKey(const MSG& message)
{
    return message.message == WM_KEYDOWN && (message.wParam == VK_RETURN || message.wParam == VK_ESCAPE) &&
           (message.lParam & kWasDown) != 0;
}

// A message the hook takes goes no further: neither the dialog manager nor
// a window sees it.
LRESULT CALLBACK DropHeldEndingKeys(int code, WPARAM wParam, LPARAM lParam)
{
    if (code >= 0 && IsHeldEndingKey(*reinterpret_cast<const MSG*>(lParam))) return TRUE;
    return CallNextHookEx(nullptr, code, wParam, lParam);
}

} // namespace

HeldKeyHook::HeldKeyHook() : hook_(SetWindowsHookExW(WH_MSGFILTER, DropHeldEndingKeys, nullptr, GetCurrentThreadId()))
{}

HeldKeyHook::~HeldKeyHook()
{
    if (hook_ != nullptr) UnhookWindowsHookEx(hook_);
}
