#include "ui/win32/clipboard_text.h"

#include <cstring>

std::wstring ReadClipboardText(HWND owner)
{
    std::wstring text;
    if (OpenClipboard(owner) == FALSE) return text;
    if (const HANDLE data = GetClipboardData(CF_UNICODETEXT)) {
        if (const auto* chars = static_cast<const wchar_t*>(GlobalLock(data))) {
            text = chars;
            GlobalUnlock(data);
        }
    }
    CloseClipboard();
    return text;
}

bool WriteClipboardText(HWND owner, const std::wstring& text)
{
    if (OpenClipboard(owner) == FALSE) return false;
    EmptyClipboard();
    const size_t bytes = (text.size() + 1) * sizeof(wchar_t);
    const HGLOBAL memory = GlobalAlloc(GMEM_MOVEABLE, bytes);
    void* target = memory != nullptr ? GlobalLock(memory) : nullptr;
    bool taken = false;
    if (target != nullptr) {
        std::memcpy(target, text.c_str(), bytes);
        GlobalUnlock(memory);
        // The clipboard owns the memory it takes.
        taken = SetClipboardData(CF_UNICODETEXT, memory) != nullptr;
        if (!taken) GlobalFree(memory);
    } else if (memory != nullptr) {
        GlobalFree(memory);
    }
    CloseClipboard();
    return taken;
}
