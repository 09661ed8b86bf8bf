#pragma once

#include <windows.h>

#include <string>

// The system's clipboard as text, for the window's copies and pastes.
// What the clipboard holds as text; empty when it holds none or cannot be
// opened (another program holds it open).
std::wstring ReadClipboardText(HWND owner);
// Puts `text` on the clipboard in place of what it held; false when the
// clipboard cannot be opened or takes nothing.
bool WriteClipboardText(HWND owner, const std::wstring& text);
