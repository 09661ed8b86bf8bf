#include "ui/win32/dialog_look.h"

#include <commctrl.h>
#include <uxtheme.h>

#include "app/contrast_ratio.h"

namespace {

// One brush for the life of the process, as the look is the program's.
HBRUSH BackgroundBrush()
{
    static const HBRUSH brush = CreateSolidBrush(kDialogBackground);
    return brush;
}

bool IsClass(HWND window, const wchar_t* className)
{
    wchar_t name[32] = {};
    return GetClassNameW(window, name, 32) > 0 && lstrcmpiW(name, className) == 0;
}

BOOL CALLBACK TakeColoursOfChild(HWND child, LPARAM)
{
    // Static texts and group boxes (the latter are buttons of their own style).
    const LONG_PTR style = GetWindowLongPtrW(child, GWL_STYLE);
    if (IsClass(child, L"Static") || (IsClass(child, L"Button") && (style & BS_TYPEMASK) == BS_GROUPBOX)) {
        SetWindowTheme(child, L"", L"");
    }
    return TRUE;
}

constexpr UINT_PTR kMessageBoxSubclass = 1;

LRESULT CALLBACK MessageBoxProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam, UINT_PTR, DWORD_PTR)
{
    INT_PTR result = 0;
    if (AnswerColourMessage(message, wParam, lParam, result)) return result;
    if (message == WM_NCDESTROY) RemoveWindowSubclass(window, MessageBoxProc, kMessageBoxSubclass);
    return DefSubclassProc(window, message, wParam, lParam);
}

LRESULT CALLBACK MessageBoxHook(int code, WPARAM wParam, LPARAM lParam)
{
    // The box's dialog, once: its children take the colours when they start.
    if (code == HCBT_CREATEWND) {
        const auto window = reinterpret_cast<HWND>(wParam);
        if (IsClass(window, L"#32770")) {
            SetWindowSubclass(window, MessageBoxProc, kMessageBoxSubclass, 0);
        }
    }
    return CallNextHookEx(nullptr, code, wParam, lParam);
}

// As the list itself decides: a selected row shows while the list has the
// focus, or always where it is to show the selection without it.
bool ShowsAsSelected(HWND table, int row)
{
    const auto state =
        static_cast<UINT>(SendMessageW(table, LVM_GETITEMSTATE, static_cast<WPARAM>(row), LVIS_SELECTED));
    if ((state & LVIS_SELECTED) == 0) return false;
    return GetFocus() == table || (GetWindowLongPtrW(table, GWL_STYLE) & LVS_SHOWSELALWAYS) != 0;
}

} // namespace

LRESULT DrawTableSelection(NMLVCUSTOMDRAW& draw)
{
    if (draw.nmcd.dwDrawStage == CDDS_PREPAINT) return CDRF_NOTIFYITEMDRAW;
    if (draw.nmcd.dwDrawStage != CDDS_ITEMPREPAINT) return CDRF_DODEFAULT;
    if (!ShowsAsSelected(draw.nmcd.hdr.hwndFrom, static_cast<int>(draw.nmcd.dwItemSpec))) return CDRF_DODEFAULT;
    // Drawn as a row of its own colours: the list's selected state would
    // draw over them in the system's.
    draw.nmcd.uItemState &= ~static_cast<UINT>(CDIS_SELECTED);
    draw.clrText = kSelectedTextColour;
    draw.clrTextBk = kSelectionColour;
    // The list takes colours changed here only when told of a new font.
    return CDRF_NEWFONT;
}

bool AnswerColourMessage(UINT message, WPARAM wParam, LPARAM lParam, INT_PTR& result)
{
    // A disabled or read-only edit asks as a static text does.
    if (message == WM_CTLCOLORSTATIC && IsClass(reinterpret_cast<HWND>(lParam), L"Edit")) return false;
    switch (message) {
    case WM_CTLCOLORDLG:
    case WM_CTLCOLORSTATIC:
    case WM_CTLCOLORBTN: {
        const auto dc = reinterpret_cast<HDC>(wParam);
        SetTextColor(dc, kDialogText);
        SetBkColor(dc, kDialogBackground);
        result = reinterpret_cast<INT_PTR>(BackgroundBrush());
        return true;
    }
    default: return false;
    }
}

void TakeDialogColours(HWND dialog)
{
    EnumChildWindows(dialog, TakeColoursOfChild, 0);
}

MessageBoxLook::MessageBoxLook() : hook_(SetWindowsHookExW(WH_CBT, MessageBoxHook, nullptr, GetCurrentThreadId())) {}

MessageBoxLook::~MessageBoxLook()
{
    if (hook_ != nullptr) UnhookWindowsHookEx(hook_);
}

namespace {

Rgb RgbOf(COLORREF colour)
{
    return {GetRValue(colour), GetGValue(colour), GetBValue(colour)};
}

} // namespace

double Luminance(COLORREF colour)
{
    return RelativeLuminance(RgbOf(colour));
}

double Contrast(COLORREF a, COLORREF b)
{
    return ContrastRatio(RgbOf(a), RgbOf(b));
}
