#pragma once

#include <windows.h>

// A whole dotted address pasted into any part of the system's address
// control fills all four parts, the focus at the end of the last as if
// typed: by Ctrl+V, Shift+Insert or the part's menu alike. Digits alone go
// into the part as ever, under its own length and range rules; any other
// text is refused, as a typed key that is no digit is.
void TakeWholeAddressPastes(HWND field);
