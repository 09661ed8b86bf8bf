/*
 * Finds a window's dots per inch, from user32's per-window function where it exists and otherwise
 * from the screen's device context, and scales 96-dpi pixel sizes by it.
 */
#include "ui/win32/dpi_scale.h"

namespace {

using GetDpiForWindowFunction = UINT(WINAPI*)(HWND);

// Looked up, not linked: Windows 7 and 8 have no such function.
GetDpiForWindowFunction DpiForWindowFunction()
{
    const HMODULE user32 = GetModuleHandleW(L"user32.dll");
    if (user32 == nullptr) return nullptr;
    return reinterpret_cast<GetDpiForWindowFunction>(
        reinterpret_cast<void*>(GetProcAddress(user32, "GetDpiForWindow")));
}

int SystemDpi()
{
    const HDC screen = GetDC(nullptr);
    if (screen == nullptr) return kDefaultDpi;
    const int dpi = GetDeviceCaps(screen, LOGPIXELSY);
    ReleaseDC(nullptr, screen);
    return dpi > 0 ? dpi : kDefaultDpi;
}

} // namespace

int WindowDpi(HWND window)
{
    const GetDpiForWindowFunction dpiForWindow = DpiForWindowFunction();
    if (dpiForWindow != nullptr && window != nullptr) {
        const UINT dpi = dpiForWindow(window);
        // An invalid window gives 0 and falls through to the system's value.
        if (dpi > 0) return static_cast<int>(dpi);
    }
    return SystemDpi();
}

int ScaleForDpi(int pixels, int dpi)
{
    // MulDiv rounds to the nearest: 3 pixels at 120 dpi are 3.75, so 4.
    return MulDiv(pixels, dpi, kDefaultDpi);
}
