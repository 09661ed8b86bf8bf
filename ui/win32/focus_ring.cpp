/*
 * Subclasses a dialog's descendants so that each focus change invalidates the ring's box, and
 * paints the ring as four filled strips when the dialog asks for it. Both steps take the box from
 * FocusRingBox, so the area invalidated is the area drawn. The focused control is not stored:
 * painting asks the system for it afresh.
 */
#include "ui/win32/focus_ring.h"

#include <commctrl.h>

#include "ui/win32/dpi_scale.h"

namespace {

constexpr UINT_PTR kFocusRingSubclass = 7;

// The child of `dialog` that `window` is or lies in.
HWND ControlOf(HWND dialog, HWND window)
{
    while (window != nullptr && GetParent(window) != dialog) window = GetParent(window);
    // Null when the climb runs out of parents without meeting the dialog.
    return window;
}

void RepaintRingOf(HWND dialog, HWND control)
{
    if (control == nullptr) return;
    const RECT box = FocusRingBox(dialog, control);
    // TRUE has the background erased, which removes the ring from a control that lost the focus.
    InvalidateRect(dialog, &box, TRUE);
}

LRESULT CALLBACK FocusRingProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam, UINT_PTR, DWORD_PTR dialog)
{
    // The subclass has to come off before its window is gone; the message still goes down the
    // chain.
    if (message == WM_NCDESTROY) RemoveWindowSubclass(window, FocusRingProc, kFocusRingSubclass);
    const LRESULT result = DefSubclassProc(window, message, wParam, lParam);
    if (message == WM_SETFOCUS || message == WM_KILLFOCUS) {
        RepaintRingOf(reinterpret_cast<HWND>(dialog), ControlOf(reinterpret_cast<HWND>(dialog), window));
    }
    return result;
}

BOOL CALLBACK WatchControl(HWND window, LPARAM dialog)
{
    SetWindowSubclass(window, FocusRingProc, kFocusRingSubclass, static_cast<DWORD_PTR>(dialog));
    return TRUE;
}

} // namespace

void TrackFocusRing(HWND dialog)
{
    EnumChildWindows(dialog, WatchControl, reinterpret_cast<LPARAM>(dialog));
}

HWND FocusedControl(HWND dialog)
{
    const HWND focus = GetFocus();
    if (focus == nullptr || focus == dialog || IsChild(dialog, focus) == FALSE) return nullptr;
    return ControlOf(dialog, focus);
}

int FocusRingWidth(HWND dialog)
{
    return ScaleForDpi(kFocusRingWidth, WindowDpi(dialog));
}

RECT FocusRingBox(HWND dialog, HWND control)
{
    RECT box{};
    GetWindowRect(control, &box);
    MapWindowPoints(nullptr, dialog, reinterpret_cast<POINT*>(&box), 2);
    const int width = FocusRingWidth(dialog);
    InflateRect(&box, width, width);
    return box;
}

void PaintFocusRing(HWND dialog, HDC dc)
{
    const HWND control = FocusedControl(dialog);
    if (control == nullptr || IsWindowVisible(control) == FALSE) return;
    const RECT box = FocusRingBox(dialog, control);
    const HBRUSH brush = CreateSolidBrush(kFocusRingColour);
    if (brush == nullptr) return;
    const int w = FocusRingWidth(dialog);
    // With w = 2 and a box from 0,0 to 104,24, the strips leave 2,2 to 102,22 untouched, which is
    // the control itself. The corners are filled twice, unseen in a solid colour.
    const RECT strips[] = {{box.left, box.top, box.right, box.top + w},
                           {box.left, box.bottom - w, box.right, box.bottom},
                           {box.left, box.top, box.left + w, box.bottom},
                           {box.right - w, box.top, box.right, box.bottom}};
    for (const RECT& strip : strips) FillRect(dc, &strip, brush);
    DeleteObject(brush);
}
