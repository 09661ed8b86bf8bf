#include "ui/win32/dialog_dpi_change.h"

DialogDpiChangeFunction SystemDialogDpiChangeFunction()
{
    const HMODULE user32 = GetModuleHandleW(L"user32.dll");
    if (user32 == nullptr) return nullptr;
    return reinterpret_cast<DialogDpiChangeFunction>(
        reinterpret_cast<void*>(GetProcAddress(user32, "SetDialogControlDpiChangeBehavior")));
}

bool KeepOwnFontOnDpiChange(HWND control, DialogDpiChangeFunction optOut)
{
    return optOut != nullptr && optOut(control, DCDC_DISABLE_FONT_UPDATE, DCDC_DISABLE_FONT_UPDATE) != FALSE;
}
